#pragma once
// The "Date:" line of an HTTP response header, as the network time reads it:
// "Date: Wed, 10 Dec 2014 08:42:25 GMT" (the RFC 7231 form). Every field is read into a
// bounded buffer and checked, so a missing, cut or odd line is refused, never half-read.
#include <string>

struct HttpDateLine {
    // The seven pieces as they stand in the line (each at most 9 characters).
    std::string weekday, day, monthName, year, hour, minute, second;
    // The same as numbers; month 1-12.
    int yearValue = 0, monthValue = 0, dayValue = 0;
    int hourValue = 0, minuteValue = 0, secondValue = 0;
};

// Length of a well-formed line, from "Date:" to the end of "GMT".
inline constexpr std::size_t kHttpDateLineLength = 35;

// Finds the first header line named "Date" (any letter case) and reads it. False when
// there is none or it does not have the form above.
bool parseHttpDateLine(const std::string& headers, HttpDateLine& out);
