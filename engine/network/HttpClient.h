#pragma once
// Asynchronous HTTP GET. Requests run on one worker thread (libcurl); every answer is
// handed to its callback on the main thread, from the scheduler, on a step after the one
// that sent it. The worker starts with the first request and stops with shutdown(); the
// next request starts it again.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpRequestOwner.h"
#include "engine/network/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    using Callback = std::function<void(HttpClient& client, const HttpResponse& response)>;

    static HttpClient& getInstance();

    // Queues a GET. The callback runs on the main thread unless the owner has gone, the
    // request was cancelled or the client was shut down first. Returns the request's id,
    // or 0 when the request is refused (empty URL, no callback); a refusal is logged.
    std::uint64_t send(const HttpRequest& request, HttpRequestOwner& owner, Callback callback);
    // Drops one request; its callback is destroyed unrun. Unknown ids are ignored.
    void cancel(std::uint64_t id);
    // Stops the worker and waits for it, dropping every request still in flight.
    void shutdown();

    bool isRunning() const;
    // Requests whose callback is still due.
    std::size_t pendingCount() const;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    friend class HttpRequestOwner;
    struct Impl;

    void start();
    void stopWorker();
    void cancelOwner(const void* token);
    void deliver();

    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
