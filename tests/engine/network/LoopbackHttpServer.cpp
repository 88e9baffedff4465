/*
 * Serves fixed HTTP replies chosen by path, so that client tests need no outside server. The
 * constructor gives LoopbackServer a callback into serve(), which records the request, picks a
 * route and sends its answer. Tests read the record through requests(), which copies it under the
 * same mutex.
 */
#include "tests/engine/network/LoopbackHttpServer.h"

#include <unistd.h>

LoopbackHttpServer::LoopbackHttpServer()
    : m_server([this](int fd, const std::string& request) { serve(fd, request); }) {}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_server.port()) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

void LoopbackHttpServer::serve(int fd, const std::string& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
    }
    std::string path;
    // In "GET /hello HTTP/1.1" the second space is at index 10, so substr(4, 6) gives "/hello".
    // Any other method leaves path empty and ends in the 404 branch.
    if (request.rfind("GET ", 0) == 0) path = request.substr(4, request.find(' ', 4) - 4);
    if (path == "/hello") {
        LoopbackServer::sendAll(
            fd,
            LoopbackServer::answer(
                200, "OK", "Date: Wed, 10 Dec 2014 08:42:25 GMT\r\nX-Test: yes\r\n", "hello body"));
    } else if (path == "/fail") {
        LoopbackServer::sendAll(fd,
                                LoopbackServer::answer(500, "Internal Server Error", "", "broken"));
    } else if (path == "/stall") {
        // Hold the connection open without a byte of answer until the test ends.
        while (!m_server.stopping()) ::usleep(10000);
    } else {
        LoopbackServer::sendAll(fd, LoopbackServer::answer(404, "Not Found", "", ""));
    }
    // Counted after the route is done, so a stalled request adds to it only once the server is
    // stopping.
    m_answered.fetch_add(1);
}
