#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 (a free port) for the client tests. Routes:
//   /hello  200 with a Date and an X-Test header, body "hello body"
//   /fail   500, body "broken"
//   /stall  reads the request and never answers (until the server stops)
// Every connection is served on its own thread; stop() (or the destructor) ends them all.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

class LoopbackHttpServer {
public:
    LoopbackHttpServer();

    bool ok() const { return m_server.ok(); }
    std::string url(const std::string& path) const;
    void stop() { m_server.stop(); }

    // Raw request texts received so far (request line and headers).
    std::vector<std::string> requests() const;
    int answered() const { return m_answered.load(); }

private:
    void serve(int fd, const std::string& request);

    std::atomic<int> m_answered{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_requests;
    LoopbackServer m_server;  // last: its threads use the members above
};
