#pragma once
// printf-style logging to stderr and, once a writable directory is set, to "pavix.log" in it.
#include <atomic>
#include <string>

namespace engine {

namespace detail {
// Whether stderr, the log file or the capture would take a line.
inline std::atomic<bool> logListening{true};
}  // namespace detail

// Whether a line would go anywhere: a caller whose arguments cost something to gather (a
// line per piece of a removal) asks first. log() itself drops a line nobody takes.
inline bool logListening() {
    return detail::logListening.load(std::memory_order_relaxed);
}

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Opens (appends to) the log file; called by the shell once the data directory is known.
void setLogFile(const std::string& path);
// Tests can silence stderr; the log file and the capture still get every line.
void setLogToStderr(bool on);
// Test hook: when set, every line is also appended here, each ended by one '\n'.
void setLogCapture(std::string* capture);

}  // namespace engine
