#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the client tests. Routes:
//   /hello  200 with a Date and an X-Test header, body "hello body"
//   /fail   500, body "broken"
//   /stall  reads the request and never answers (until the server stops)
// Every connection is served on its own thread; stop() (or the destructor) ends them all.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool ok() const { return m_listenFd >= 0; }
    std::string url(const std::string& path) const;
    void stop();

    // Raw request texts received so far (request line and headers).
    std::vector<std::string> requests() const;
    int answered() const { return m_answered.load(); }

private:
    void acceptLoop();
    void serve(int fd);

    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_answered{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_connections;
    std::vector<std::string> m_requests;
};
