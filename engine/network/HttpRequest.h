#pragma once
// One HTTP GET: where, how long to wait, and the tag the answer carries back.
#include <string>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;  // http:// or https:// only
    std::string tag;
    // Whole-request limit in seconds (connecting included); 0 or less: no limit.
    float timeoutSeconds = 30.0f;
    std::vector<std::string> headers;  // extra request headers, each "Name: value"
};

}  // namespace engine
