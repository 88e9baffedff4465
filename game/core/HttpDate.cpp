#include "core/HttpDate.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Where the first header line "Date:" starts (at the text's start or after a line end).
std::size_t findDateHeader(const std::string& text) {
    for (std::size_t at = 0; at + 5 <= text.size(); ++at) {
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        if (lineStart && strncasecmp(text.c_str() + at, "Date:", 5) == 0) return at;
    }
    return std::string::npos;
}

// A field of 1 to maxDigits decimal digits within [low, high].
bool readNumber(const char* text, std::size_t maxDigits, int low, int high, int& value) {
    const std::size_t n = std::strlen(text);
    if (n == 0 || n > maxDigits) return false;
    int v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (v < low || v > high) return false;
    value = v;
    return true;
}

}  // namespace

bool parseHttpDateLine(const std::string& headers, HttpDateLine& out) {
    const std::size_t at = findDateHeader(headers);
    if (at == std::string::npos) return false;
    // Up to the line's nominal length; a shorter text (or an inner NUL) ends it early.
    std::string line = headers.substr(at, kHttpDateLineLength);
    line.resize(std::strlen(line.c_str()));
    // "Date:" may come in any case; the pattern below wants it as written.
    line.replace(0, 5, "Date:");

    char weekday[10] = {}, day[10] = {}, month[10] = {}, year[10] = {};
    char hour[10] = {}, minute[10] = {}, second[10] = {};
    const int read =
        std::sscanf(line.c_str(), "Date: %9[^,], %9[^ ] %9[^ ] %9[^ ] %9[^:]:%9[^:]:%9[^ \r\n]",
                    weekday, day, month, year, hour, minute, second);
    if (read != 7) return false;

    HttpDateLine parsed;
    parsed.monthValue = 0;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(month, kMonths[i]) == 0) parsed.monthValue = i + 1;
    if (parsed.monthValue == 0) return false;
    // The year stays where a signed 32-bit count of seconds can reach it.
    if (!readNumber(day, 2, 1, 31, parsed.dayValue) ||
        !readNumber(year, 4, 1970, 2037, parsed.yearValue) ||
        !readNumber(hour, 2, 0, 23, parsed.hourValue) ||
        !readNumber(minute, 2, 0, 59, parsed.minuteValue) ||
        !readNumber(second, 2, 0, 60, parsed.secondValue))
        return false;
    parsed.weekday = weekday;
    parsed.day = day;
    parsed.monthName = month;
    parsed.year = year;
    parsed.hour = hour;
    parsed.minute = minute;
    parsed.second = second;
    out = std::move(parsed);
    return true;
}
