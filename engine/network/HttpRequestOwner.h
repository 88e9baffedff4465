#pragma once
// The lifetime guard every request is sent under. An object that sends requests keeps one
// as a member: when the object (and so the guard) goes away, its requests are cancelled
// and their callbacks are destroyed unrun, so no answer can reach a dead owner.
#include <cstdint>
#include <memory>

namespace engine {

class HttpClient;

class HttpRequestOwner {
public:
    HttpRequestOwner();
    ~HttpRequestOwner();
    HttpRequestOwner(const HttpRequestOwner&) = delete;
    HttpRequestOwner& operator=(const HttpRequestOwner&) = delete;

    // Cancels every request sent under this guard; the guard stays usable.
    void cancelAll();

private:
    friend class HttpClient;
    struct Token {};
    std::shared_ptr<Token> m_token;
};

}  // namespace engine
