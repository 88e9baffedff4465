#pragma once
// A one-route HTTP server on 127.0.0.1 (a free port) that sends a fixed raw answer to
// every request, after an optional delay, or holds the connection without answering.
// For the network-time tests; it never leaves the loopback interface.
#include <atomic>
#include <chrono>
#include <string>

#include "support/LoopbackServer.h"

class ScriptedHttpServer {
public:
    struct Script {
        std::string rawAnswer;  // status line, headers and body exactly as sent
        std::chrono::milliseconds delay{0};
        bool stall = false;  // never answer
    };

    explicit ScriptedHttpServer(Script script);

    bool ok() const { return m_server.ok(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_server.port()) + "/"; }
    int received() const { return m_received.load(); }
    int answered() const { return m_answered.load(); }
    void stop() { m_server.stop(); }

    // A complete answer with this status and extra header lines (each ending "\r\n").
    static std::string answer(int status, const std::string& headers,
                              const std::string& body = "ok");

private:
    void serve(int fd);

    Script m_script;
    std::atomic<int> m_received{0};
    std::atomic<int> m_answered{0};
    LoopbackServer m_server;  // last: its threads use the members above
};
