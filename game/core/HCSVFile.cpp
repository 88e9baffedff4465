/*
 * Cuts a text into records, then each record into cells, and hands the cells out by row and
 * column. splitRecords looks only for line ends outside quotes and leaves the quotes in place;
 * split then removes them through advquoted and advplain. Both passes must agree that a quoted
 * field starts only at a field's first character, or a record could break in the middle of a
 * field. Old rows are dropped before anything is read, so a failed open leaves an empty table.
 */
#include "core/HCSVFile.h"

#include "core/mTools.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

HCSVFile::HCSVFile(const std::string& separator) : m_separator(separator) {}

HCSVFile::HCSVFile(std::istream& /*ignored*/, const std::string& separator)
    : m_separator(separator) {}

bool HCSVFile::openFile(const std::string& path) {
    m_rows.clear();
    const auto bytes = engine::FileUtils::getInstance().getFileData(path);
    if (!bytes) {
        engine::log("HCSVFile: cannot open table %s", path.c_str());
        return false;
    }
    parse(*bytes);
    return true;
}

void HCSVFile::parse(const std::string& text) {
    m_rows.clear();
    std::vector<std::string> records;
    splitRecords(text, records);
    m_rows.reserve(records.size());
    for (const std::string& record : records) {
        std::vector<std::string> cells;
        split(cells, record);
        m_rows.push_back(std::move(cells));
    }
}

void HCSVFile::splitRecords(const std::string& text, std::vector<std::string>& records) const {
    records.clear();
    std::size_t i = 0;
    // A UTF-8 byte order mark written by some editors is not part of the first cell.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    // One line end at the very start is skipped, as a leading separator is.
    if (i < text.size() && (text[i] == '\r' || text[i] == '\n')) {
        // Only one line end is skipped, with CRLF counted as one; a second one gives an empty
        // first row.
        i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    }
    std::size_t start = i;
    bool fieldStart = true;
    bool quoted = false;
    while (i < text.size()) {
        const char c = text[i];
        // Moves on by a whole character, so the later bytes of a multi-byte one are not tested.
        // The loop needs this to be at least 1 to come to an end.
        std::size_t step = static_cast<std::size_t>(mTools::getUtfBytes(text, i));
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"')
                    step = 2;  // a doubled quote stays inside the quotes
                else
                    quoted = false;
            }
        } else if (c == '"' && fieldStart) {
            // A quote further into a field is plain text: in ab"c it opens nothing, and a line end
            // after it still ends the record.
            quoted = true;
            fieldStart = false;
        } else if (isSeparator(c)) {
            fieldStart = true;
        } else if (c == '\r' || c == '\n') {
            records.push_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') step = 2;
            start = i + step;
            fieldStart = true;
        } else {
            fieldStart = false;
        }
        i += step;
    }
    // Keeps a last line that has no line end, while a text that does end with one gains no empty
    // row. A quote left open runs to here and makes the rest one record.
    if (start < text.size()) records.push_back(text.substr(start));
}

void HCSVFile::split(std::vector<std::string>& cells, const std::string& record) const {
    cells.clear();
    // An empty line gives a row with no cells, yet it still counts as a row and keeps its place in
    // the numbering.
    if (record.empty()) return;
    std::size_t pos = 0;
    while (true) {
        std::string field;
        const std::size_t end = (pos < record.size() && record[pos] == '"')
                                    ? advquoted(record, field, pos + 1)
                                    : advplain(record, field, pos);
        cells.push_back(std::move(field));
        if (end >= record.size()) break;
        // After a trailing separator pos equals the record's size: for "a," it is 2, advplain then
        // gives an empty field, and the row has two cells.
        pos = end + 1;
    }
}

// Returns the index of the separator that ends the field, or the record's size, which tells split
// to stop.
std::size_t HCSVFile::advplain(const std::string& record, std::string& field,
                               std::size_t pos) const {
    field.clear();
    if (pos >= record.size()) return record.size();
    std::size_t end = record.find_first_of(m_separator, pos);
    if (end == std::string::npos) end = record.size();
    field.assign(record, pos, end - pos);
    return end;
}

// Starts just after the opening quote. For the record "a""b"c,d the field becomes a"bc and the
// result is 7, the index of the comma.
std::size_t HCSVFile::advquoted(const std::string& record, std::string& field,
                                std::size_t pos) const {
    field.clear();
    std::size_t i = pos;
    while (i < record.size()) {
        const char c = record[i];
        if (c == '"') {
            if (i + 1 < record.size() && record[i + 1] == '"') {
                field += '"';
                i += 2;
                continue;
            }
            // The quotes close; the rest up to the separator is taken as it stands.
            std::size_t end = record.find_first_of(m_separator, i + 1);
            if (end == std::string::npos) end = record.size();
            field.append(record, i + 1, end - (i + 1));
            return end;
        }
        field += c;
        ++i;
    }
    // The quote was never closed: the field keeps all that was read, and split ends with this
    // cell.
    return record.size();
}

int HCSVFile::getCols(int row) const {
    if (row < 0 || row >= getRows()) return 0;
    return static_cast<int>(m_rows[static_cast<std::size_t>(row)].size());
}

const char* HCSVFile::getData(int row, int column) const {
    if (row < 0 || row >= getRows()) return "";
    const auto& cells = m_rows[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(cells.size())) return "";
    return cells[static_cast<std::size_t>(column)].c_str();
}

int HCSVFile::findColsData(int column, const std::string& text) const {
    for (int row = 0; row < getRows(); ++row) {
        const auto& cells = m_rows[static_cast<std::size_t>(row)];
        // Rows may differ in length, so the column is checked for each one, and a row too short
        // for it is passed over.
        if (column >= 0 && column < static_cast<int>(cells.size()) &&
            cells[static_cast<std::size_t>(column)] == text)
            return row;
    }
    return -1;
}
