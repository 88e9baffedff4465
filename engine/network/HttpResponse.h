#pragma once
// The answer to an HttpRequest, handed to its callback on the main thread.
#include <string>

namespace engine {

struct HttpResponse {
    std::string url;
    std::string tag;
    long statusCode = 0;  // 0 when no HTTP answer arrived (no network, timeout, refused)
    // Header bytes exactly as received, status line included ("HTTP/1.1 200 OK\r\n...").
    std::string headers;
    std::string body;
    std::string errorText;   // empty when succeeded
    bool succeeded = false;  // the transfer completed with a 2xx status
};

}  // namespace engine
