// Main-thread side of the HTTP client: the table of callbacks due, and their delivery from
// the scheduler. Callbacks live only here, so the worker never runs or destroys one.
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/network/HttpWorker.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

// The client while it exists: a guard that outlives it (static destruction) must not
// reach back into it.
HttpClient* g_liveClient = nullptr;

}  // namespace

struct HttpClient::Impl {
    struct Pending {
        std::weak_ptr<HttpRequestOwner::Token> owner;
        const void* ownerKey = nullptr;
        Callback callback;
    };
    std::unique_ptr<HttpWorker> worker;
    std::map<std::uint64_t, Pending> pending;
    std::uint64_t nextId = 0;
};

HttpRequestOwner::HttpRequestOwner() : m_token(std::make_shared<Token>()) {}

HttpRequestOwner::~HttpRequestOwner() {
    if (g_liveClient) g_liveClient->cancelOwner(m_token.get());
}

void HttpRequestOwner::cancelAll() {
    if (g_liveClient) g_liveClient->cancelOwner(m_token.get());
}

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {
    g_liveClient = this;
}

HttpClient::~HttpClient() {
    g_liveClient = nullptr;
    // No scheduler work here: at exit the director may already be gone.
    stopWorker();
}

void HttpClient::start() {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_impl->worker = std::make_unique<HttpWorker>();
    if (!m_impl->worker->ok()) {
        log("HttpClient: cannot start the HTTP worker");
        m_impl->worker.reset();
    }
}

void HttpClient::stopWorker() {
    m_impl->worker.reset();  // joins
    // Destroy the callbacks only once the table is consistent: a callback may hold the
    // last reference to an owner whose destructor calls back into us.
    std::map<std::uint64_t, Impl::Pending> dropped;
    dropped.swap(m_impl->pending);
}

std::uint64_t HttpClient::send(const HttpRequest& request, HttpRequestOwner& owner,
                               Callback callback) {
    if (request.url.empty() || !callback) {
        log("HttpClient: request \"%s\" refused: %s", request.tag.c_str(),
            request.url.empty() ? "no URL" : "no callback");
        return 0;
    }
    if (!m_impl->worker) start();
    if (!m_impl->worker) return 0;
    std::uint64_t id = ++m_impl->nextId;
    m_impl->pending[id] = Impl::Pending{owner.m_token, owner.m_token.get(), std::move(callback)};
    m_impl->worker->submit(id, request);
    // A target outside the scene graph; scheduling it again changes nothing.
    Director::getInstance().getScheduler().scheduleUpdate(this, 0, false,
                                                          [this](float) { deliver(); });
    return id;
}

void HttpClient::cancel(std::uint64_t id) {
    auto it = m_impl->pending.find(id);
    if (it == m_impl->pending.end()) return;
    Impl::Pending dropped = std::move(it->second);
    m_impl->pending.erase(it);
    if (m_impl->worker) m_impl->worker->cancel(id);
}

void HttpClient::cancelOwner(const void* token) {
    std::vector<Impl::Pending> dropped;
    for (auto it = m_impl->pending.begin(); it != m_impl->pending.end();) {
        if (it->second.ownerKey == token) {
            if (m_impl->worker) m_impl->worker->cancel(it->first);
            dropped.push_back(std::move(it->second));
            it = m_impl->pending.erase(it);
        } else {
            ++it;
        }
    }
}

void HttpClient::shutdown() {
    if (m_impl->worker || !m_impl->pending.empty())
        Director::getInstance().getScheduler().unscheduleUpdate(this);
    stopWorker();
}

bool HttpClient::isRunning() const {
    return m_impl->worker != nullptr;
}

std::size_t HttpClient::pendingCount() const {
    return m_impl->pending.size();
}

void HttpClient::deliver() {
    if (!m_impl->worker) return;
    std::vector<HttpWorker::Finished> finished = m_impl->worker->takeFinished();
    for (auto& f : finished) {
        // Looked up one by one: an earlier callback may have cancelled or shut down.
        auto it = m_impl->pending.find(f.id);
        if (it == m_impl->pending.end()) continue;
        Impl::Pending due = std::move(it->second);
        m_impl->pending.erase(it);
        if (due.owner.expired()) continue;
        due.callback(*this, f.response);
    }
    if (m_impl->pending.empty()) Director::getInstance().getScheduler().unscheduleUpdate(this);
}

}  // namespace engine
