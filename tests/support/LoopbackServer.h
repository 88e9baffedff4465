#pragma once
// A TCP server on 127.0.0.1 (a free port) for tests that talk HTTP to something local. Each
// connection gets its own thread, which reads the request up to its blank line and hands it
// to the handler; the handler writes the answer (or holds on), and the connection is closed
// when it returns. stop() (or the destructor) ends them all. It never leaves the loopback
// interface.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    using Handler = std::function<void(int fd, const std::string& request)>;

    explicit LoopbackServer(Handler handler);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return m_listenFd >= 0; }
    int port() const { return m_port; }
    // True once stop() has begun: a handler that waits must give up then.
    bool stopping() const { return m_stop.load(); }
    void stop();

    // Writes all of text, giving up quietly if the peer has gone.
    static void sendAll(int fd, const std::string& text);
    // A complete HTTP/1.1 answer that closes the connection; headers are whole lines.
    static std::string answer(int status, const std::string& reason, const std::string& headers,
                              const std::string& body);

private:
    void acceptLoop();
    void serve(int fd);

    Handler m_handler;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_connections;
};
