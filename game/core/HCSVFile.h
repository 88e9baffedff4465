#pragma once
// A comma-separated table read whole into rows of text cells. Records end at CR, LF or
// CRLF; a double-quoted field may hold separators, line ends and doubled quotes. Made for
// one use: open, copy out what is needed, delete.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

class HCSVFile {
public:
    // Every character of the separator text separates fields (the game uses ",").
    explicit HCSVFile(const std::string& separator = ",");
    // The stream is accepted for callers that pass one and not used.
    HCSVFile(std::istream& ignored, const std::string& separator);

    // Reads a resource file; false (with a log line naming it) when it cannot be read.
    bool openFile(const std::string& path);
    // Reads the table from text already in memory.
    void parse(const std::string& text);

    int getRows() const { return static_cast<int>(m_rows.size()); }
    int getCols(int row) const;
    // The cell, or "" when the row or the column is out of range. Valid until the next
    // openFile or parse, or until the reader is deleted.
    const char* getData(int row, int column) const;
    // The first row whose cell in the column equals the text, or -1.
    int findColsData(int column, const std::string& text) const;

    // The steps of reading one record.
    void split(std::vector<std::string>& cells, const std::string& record) const;
    std::size_t advquoted(const std::string& record, std::string& field, std::size_t pos) const;
    std::size_t advplain(const std::string& record, std::string& field, std::size_t pos) const;

private:
    void splitRecords(const std::string& text, std::vector<std::string>& records) const;
    bool isSeparator(char c) const { return m_separator.find(c) != std::string::npos; }

    std::string m_separator;
    std::vector<std::vector<std::string>> m_rows;
};
