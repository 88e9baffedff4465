// One formatted line per call, to stderr, the log file and the test capture.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

// The three outputs and the mutex that guards them. Whoever changes an output calls
// updateListening() before unlocking, so the flag log() tests first keeps matching them.
struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool toStderr = true;
    std::string* capture = nullptr;

    // Read without the lock, so a silenced log costs no formatting.
    void updateListening() {
        detail::logListening.store(toStderr || file || capture, std::memory_order_relaxed);
    }

    ~LogState() {
        if (file) std::fclose(file);
    }
};

// Built on first use, so a line logged from another file's static initialiser already finds it
// ready.
LogState& state() {
    static LogState s;
    return s;
}

// Measures first, then writes into a string of that size. "id %d\n" with 42 measures 6, and
// trimming leaves "id 42".
std::string formatLine(const char* format, va_list args) {
    va_list copy;
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative count is a formatting error; the raw format text is logged instead.
    if (needed < 0) return format;
    std::string line(static_cast<size_t>(needed), '\0');
    std::vsnprintf(line.data(), line.size() + 1, format, args);
    // A line ends where the log adds its own newline.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

void log(const char* format, ...) {
    if (!logListening()) return;
    va_list args;
    va_start(args, format);
    std::string line = formatLine(format, args);
    va_end(args);

    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file) {
        std::fprintf(s.file, "%s\n", line.c_str());
        // Flushed per line, so a crash does not lose lines still in the stdio buffer.
        std::fflush(s.file);
    }
    if (s.capture) {
        s.capture->append(line);
        s.capture->push_back('\n');
    }
}

// An empty path just closes the current file. If opening fails, file stays null and the other
// outputs carry on.
void setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (!path.empty()) {
        s.file = std::fopen(path.c_str(), "a");
        if (!s.file && s.toStderr)
            std::fprintf(stderr, "log: cannot open log file %s\n", path.c_str());
    }
    s.updateListening();
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
    s.updateListening();
}

// The string is not owned: it must outlive its use here, until another pointer or null replaces
// it.
void setLogCapture(std::string* capture) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.capture = capture;
    s.updateListening();
}

}  // namespace engine
