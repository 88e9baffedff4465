#pragma once
// printf-style logging to stderr and, once a writable directory is set, to "pavix.log" in it.
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens (appends to) the log file; called by the shell once the data directory is known.
void setLogFile(const std::string& path);
// Tests can silence stderr; the log file and the capture still get every line.
void setLogToStderr(bool on);
// Test hook: when set, every line is also appended here, each ended by one '\n'.
void setLogCapture(std::string* capture);

}  // namespace engine
