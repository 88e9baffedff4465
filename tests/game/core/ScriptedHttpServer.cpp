/*
 * Each request is counted on arrival, then waits out the scripted delay or stall, and gets the raw
 * answer unless the server is stopping.
 */
#include "ScriptedHttpServer.h"

#include <unistd.h>

ScriptedHttpServer::ScriptedHttpServer(Script script)
    : m_script(std::move(script)), m_server([this](int fd, const std::string&) { serve(fd); }) {}

std::string ScriptedHttpServer::answer(int status, const std::string& headers,
                                       const std::string& body) {
    return LoopbackServer::answer(status, "Scripted", headers, body);
}

void ScriptedHttpServer::serve(int fd) {
    m_received.fetch_add(1);
    const auto until = std::chrono::steady_clock::now() + m_script.delay;
    // Polling every 5 ms lets stop() end a long delay or an endless stall.
    while ((m_script.stall || std::chrono::steady_clock::now() < until) && !m_server.stopping())
        ::usleep(5000);
    if (!m_script.stall && !m_server.stopping()) {
        LoopbackServer::sendAll(fd, m_script.rawAnswer);
        m_answered.fetch_add(1);
    }
}
