#pragma once
// Sends log lines to a string instead of stderr from construction until stop() or the
// end of scope. The text stays readable after stopping.
#include <string>

#include "engine/base/Log.h"

namespace testsupport {

class LogCapture {
public:
    // Captures into a string of its own, read with text().
    LogCapture() : m_target(&m_own) { start(); }
    // Captures into `target`, for a fixture whose tests read and clear a string member.
    explicit LogCapture(std::string& target) : m_target(&target) { start(); }
    ~LogCapture() { stop(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void stop() {
        if (!m_capturing) return;
        m_capturing = false;
        engine::setLogCapture(nullptr);
        engine::setLogToStderr(true);
    }
    const std::string& text() const { return *m_target; }

private:
    void start() {
        m_capturing = true;
        engine::setLogToStderr(false);
        engine::setLogCapture(m_target);
    }

    std::string m_own;
    std::string* m_target;
    bool m_capturing = false;
};

}  // namespace testsupport
