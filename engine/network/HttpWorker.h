#pragma once
// The HTTP client's worker thread: runs the queued GETs side by side over one libcurl
// multi handle and keeps the finished ones until the main thread takes them. It touches
// nothing but its own queues (guarded by one mutex); callbacks never reach it.
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

class HttpWorker {
public:
    struct Finished {
        std::uint64_t id = 0;
        HttpResponse response;
    };

    // Starts the thread; check ok() afterwards.
    HttpWorker();
    // Stops the thread (transfers in flight are dropped) and waits for it.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    bool ok() const { return m_multi != nullptr && m_thread.joinable(); }
    void submit(std::uint64_t id, const HttpRequest& request);
    void cancel(std::uint64_t id);
    std::vector<Finished> takeFinished();

private:
    struct Job {
        std::uint64_t id;
        HttpRequest request;
    };
    void run();
    void wake();

    std::mutex m_mutex;
    std::deque<Job> m_queued;
    std::vector<std::uint64_t> m_cancelled;
    std::vector<Finished> m_finished;
    bool m_stopping = false;

    void* m_multi = nullptr;  // CURLM*, made before the thread starts and freed after it ends
    std::thread m_thread;
};

}  // namespace engine
