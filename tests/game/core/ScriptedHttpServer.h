#pragma once
// A one-route HTTP server on 127.0.0.1 (a free port) that sends a fixed raw answer to
// every request, after an optional delay, or holds the connection without answering.
// For the network-time tests; it never leaves the loopback interface.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ScriptedHttpServer {
public:
    struct Script {
        std::string rawAnswer;  // status line, headers and body exactly as sent
        std::chrono::milliseconds delay{0};
        bool stall = false;  // never answer
    };

    explicit ScriptedHttpServer(Script script);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    bool ok() const { return m_listenFd >= 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
    int received() const { return m_received.load(); }
    int answered() const { return m_answered.load(); }
    void stop();

    // A complete answer with this status and extra header lines (each ending "\r\n").
    static std::string answer(int status, const std::string& headers,
                              const std::string& body = "ok");

private:
    void acceptLoop();
    void serve(int fd);

    Script m_script;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_received{0};
    std::atomic<int> m_answered{0};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
};
