// The settings file (see docs/formats/settings-store.md): a version line, one escaped
// "key=value" line per entry, and an "end <count> <crc32>" line that proves the file is whole.
#include "engine/platform/SettingsStore.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// parse() demands this exact line, so changing it makes existing files count as corrupt and get
// moved aside.
constexpr const char* kHeader = "pavix-settings 1\n";

// A raw '=' would split the entry in the wrong place and a raw newline would end it early, so both
// are escaped, as is the backslash itself. Other control bytes become two hex digits, a tab giving
// "\x09". Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
void appendEscaped(std::string& out, const std::string& text) {
    static const char* hex = "0123456789abcdef";
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '=':
                out += "\\=";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

// Accepts lower case only, the form appendEscaped writes; -1 marks anything else.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Undoes appendEscaped on text[from, to); nullopt on a malformed escape.
std::optional<std::string> unescape(const std::string& text, size_t from, size_t to) {
    std::string out;
    out.reserve(to - from);
    for (size_t i = from; i < to; ++i) {
        char c = text[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character of the range has nothing to escape.
        if (++i >= to) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case '=':
                out += '=';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // `i` stands on the 'x', so both digits lie inside the range only when at least
                // three characters remain. For "\x1b" the digits 1 and 11 give 27.
                if (to - i < 3) return std::nullopt;
                int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

unsigned long checksum(const std::string& bytes, size_t length) {
    return crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                 static_cast<uInt>(length));
}

// The writer and the parser both build the line here, so they agree byte for byte, down to the
// zero-padded lower-case checksum.
std::string endLine(size_t count, unsigned long crc) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "end %zu %08lx\n", count, crc);
    return buf;
}

// Parses a whole file; nullopt (with the reason) when any part of it is not as written.
std::optional<std::map<std::string, std::string>> parse(const std::string& bytes,
                                                        std::string& why) {
    const std::string header = kHeader;
    if (bytes.compare(0, header.size(), header) != 0) {
        why = "bad header";
        return std::nullopt;
    }
    if (bytes.empty() || bytes.back() != '\n') {
        why = "file ends mid-line";
        return std::nullopt;
    }
    // Searching from size - 2 skips the final newline and finds the one before the last line. A
    // file holding only the 17-byte header finds none, so lastStart becomes 0 and the check below
    // reports the missing end line.
    size_t lastStart = bytes.rfind('\n', bytes.size() - 2);
    lastStart = lastStart == std::string::npos ? 0 : lastStart + 1;
    if (lastStart < header.size()) {
        why = "no end line";
        return std::nullopt;
    }

    std::map<std::string, std::string> values;
    size_t pos = header.size();
    while (pos < lastStart) {
        // Always found, because the byte just before lastStart is itself a newline.
        size_t eol = bytes.find('\n', pos);
        size_t eq = std::string::npos;
        for (size_t i = pos; i < eol; ++i) {
            if (bytes[i] == '\\') {
                // Steps over the escaped character so that "\=" does not count as the separator:
                // the line "a\=b=c" splits at its second '=' into key "a=b" and value "c".
                ++i;
            } else if (bytes[i] == '=') {
                eq = i;
                break;
            }
        }
        if (eq == std::string::npos) {
            why = "entry without '='";
            return std::nullopt;
        }
        auto key = unescape(bytes, pos, eq);
        auto value = unescape(bytes, eq + 1, eol);
        if (!key || !value) {
            why = "bad escape";
            return std::nullopt;
        }
        if (!values.emplace(std::move(*key), std::move(*value)).second) {
            why = "duplicate key";
            return std::nullopt;
        }
        pos = eol + 1;
    }

    // Rebuilding the end line from what was parsed and comparing the text checks count, checksum
    // and layout at once. The checksum covers everything before that line, header included, just
    // as serialize() computes it.
    std::string expected = endLine(values.size(), checksum(bytes, lastStart));
    if (bytes.compare(lastStart, std::string::npos, expected) != 0) {
        why = "count or checksum does not match";
        return std::nullopt;
    }
    return values;
}

// Keeps the bad file for inspection under the first free "<file>.corrupt-<n>".
void moveAside(const std::string& path, const std::string& why) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        // Looks at the name itself without following links, so a dangling symlink also counts as
        // taken. Renaming onto an existing copy would replace it.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        fs::rename(path, aside, ec);
        if (ec) {
            log("SettingsStore: %s is unreadable (%s) and could not be moved aside: %s",
                path.c_str(), why.c_str(), ec.message().c_str());
        } else {
            log("SettingsStore: %s is unreadable (%s); moved to %s, starting empty", path.c_str(),
                why.c_str(), aside.c_str());
        }
        return;
    }
    // Reached when all 999 names are taken. The bad file stays where it is, and the next
    // successful flush replaces it.
    log("SettingsStore: %s is unreadable (%s); too many corrupt copies to keep it", path.c_str(),
        why.c_str());
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

void SettingsStore::open(const std::string& path) {
    m_path = path;
    m_inMemory = false;
    m_values.clear();
    if (path.empty()) return;
    FileUtils::removeStaleTemporaries(path);

    std::error_code ec;
    // Does not follow links, so a dangling symlink is not mistaken for a first run; it is reported
    // below as not a regular file.
    auto status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) return;  // first run: nothing saved yet

    std::string why;
    std::optional<std::map<std::string, std::string>> loaded;
    if (!fs::is_regular_file(fs::status(path, ec))) {
        why = "not a regular file";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        if (in) bytes << in.rdbuf();
        if (!in || in.bad()) {
            why = "cannot read it";
        } else {
            loaded = parse(bytes.str(), why);
        }
    }
    if (!loaded) {
        // m_values was cleared above and m_path is kept, so the store carries on empty and the
        // next flush writes a new file at the same path.
        moveAside(path, why);
        return;
    }
    m_values = std::move(*loaded);
}

void SettingsStore::openInMemory() {
    m_path.clear();
    m_inMemory = true;
    m_values.clear();
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) const {
    auto it = m_values.find(key);
    // The default stands in only for a missing key; a stored empty string is returned as it is.
    return it == m_values.end() ? def : it->second;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    m_values[key] = value;
}

bool SettingsStore::hasKey(const std::string& key) const {
    return m_values.count(key) != 0;
}

void SettingsStore::removeKey(const std::string& key) {
    m_values.erase(key);
}

void SettingsStore::clear() {
    m_values.clear();
}

std::string SettingsStore::serialize() const {
    std::string out = kHeader;
    // The map iterates in key order, so equal contents give identical bytes whatever order the
    // keys were set in.
    for (const auto& [key, value] : m_values) {
        appendEscaped(out, key);
        out += '=';
        appendEscaped(out, value);
        out += '\n';
    }
    out += endLine(m_values.size(), checksum(out, out.size()));
    return out;
}

bool SettingsStore::flush() {
    // Must come before the path check: an in-memory store has an empty path too and would
    // otherwise report failure.
    if (m_inMemory) return true;
    if (m_path.empty()) {
        log("SettingsStore: flush without an open file");
        return false;
    }
    if (!FileUtils::writeFileAtomically(m_path, serialize())) {
        log("SettingsStore: could not save %s", m_path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
