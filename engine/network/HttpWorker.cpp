// libcurl transfers on the worker thread.
#include "engine/network/HttpWorker.h"

#include <curl/curl.h>

#include <map>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Far above anything the game fetches; stops a runaway server from filling memory.
constexpr std::size_t kMaxBodyBytes = 16u << 20;
constexpr std::size_t kMaxHeaderBytes = 1u << 20;

// One request in progress. libcurl keeps raw pointers to this object and its errorBuffer, so it
// lives behind a unique_ptr and its address never changes while the handle exists.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first, since it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

// Returning a count other than n makes libcurl fail the transfer. A body of exactly 16 MiB passes;
// one byte more is refused, and what was stored before stays in the response.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response.body.size() + n > kMaxBodyBytes) return 0;  // aborts the transfer
    t->response.body.append(data, n);
    return n;
}

size_t appendHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->response.headers.size() + n > kMaxHeaderBytes) return 0;
    t->response.headers.append(data, n);
    return n;
}

// Without an easy handle the transfer is still returned, carrying URL and tag, so run() can report
// the failure under the right request.
std::unique_ptr<Transfer> makeTransfer(std::uint64_t id, const HttpRequest& request) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->response.url = request.url;
    t->response.tag = request.tag;
    t->easy = curl_easy_init();
    if (!t->easy) return t;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Never a signal: we are not on the main thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Content never makes us read local files or speak other protocols.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pavix/1.0");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (request.timeoutSeconds > 0) {
        long ms = static_cast<long>(request.timeoutSeconds * 1000.0f);
        // To libcurl 0 means no limit, so a tiny timeout such as 0.0005 s, which truncates to 0
        // ms, is raised to 1 ms.
        if (ms < 1) ms = 1;
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    }
    for (const auto& h : request.headers) {
        curl_slist* grown = curl_slist_append(t->headerList, h.c_str());
        // A failed append returns null and leaves the old list intact; that header is skipped and
        // the list is not lost.
        if (grown) t->headerList = grown;
    }
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    return t;
}

// A status can arrive with a failed transfer: a 200 whose body passes the size limit keeps
// statusCode 200 but succeeded is false. A 404 is a completed transfer, reported as "HTTP status
// 404".
void finish(Transfer& t, CURLcode result) {
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    HttpResponse& r = t.response;
    r.statusCode = code;
    if (result == CURLE_OK) {
        r.succeeded = code >= 200 && code < 300;
        if (!r.succeeded) r.errorText = "HTTP status " + std::to_string(code);
    } else {
        r.succeeded = false;
        // The buffer holds the more detailed text but may be empty; then the generic text for the
        // code is used.
        r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    }
}

}  // namespace

HttpWorker::HttpWorker() {
    m_multi = curl_multi_init();
    if (!m_multi) return;
    try {
        // The multi handle must exist by now, because run() reads it at once. If the thread cannot
        // start, it is freed and nulled so that ok() reports false.
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        log("HttpClient: cannot start the worker thread: %s", e.what());
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
        m_multi = nullptr;
    }
}

// The order matters: set the flag, wake the thread out of its poll, join, and only then free the
// multi handle run() was using.
HttpWorker::~HttpWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    wake();
    if (m_thread.joinable()) m_thread.join();
    if (m_multi) curl_multi_cleanup(static_cast<CURLM*>(m_multi));
}

void HttpWorker::wake() {
    // One of the few multi calls libcurl allows from another thread. A wakeup sent while no poll
    // is running makes the next poll return at once, so it is not lost.
    if (m_multi) curl_multi_wakeup(static_cast<CURLM*>(m_multi));
}

void HttpWorker::submit(std::uint64_t id, const HttpRequest& request) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued.push_back(Job{id, request});
    }
    wake();
}

// Only takes effect in run()'s next pass. An answer already in m_finished stays there; HttpClient
// ignores it because its pending entry is gone.
void HttpWorker::cancel(std::uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled.push_back(id);
    }
    wake();
}

std::vector<HttpWorker::Finished> HttpWorker::takeFinished() {
    std::vector<Finished> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    out.swap(m_finished);
    return out;
}

// Each pass takes the queued work, applies cancels, starts new transfers, moves data, stores the
// finished answers and sleeps. The active map belongs to this thread alone and needs no lock.
void HttpWorker::run() {
    auto* multi = static_cast<CURLM*>(m_multi);
    std::map<std::uint64_t, std::unique_ptr<Transfer>> active;
    auto drop = [&](std::uint64_t id) {
        auto it = active.find(id);
        if (it == active.end()) return;
        // Detached before the erase, whose destructor cleans up the easy handle.
        curl_multi_remove_handle(multi, it->second->easy);
        active.erase(it);
    };
    while (true) {
        std::deque<Job> fresh;
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) break;
            // Swapped out under the lock, so submit() and cancel() never wait for network work.
            fresh.swap(m_queued);
            cancels.swap(m_cancelled);
        }
        // Cancels run before the new jobs start, so a request sent and cancelled within one pass
        // never reaches the network.
        for (std::uint64_t id : cancels) {
            drop(id);
            std::erase_if(fresh, [id](const Job& j) { return j.id == id; });
        }
        for (const Job& job : fresh) {
            auto t = makeTransfer(job.id, job.request);
            if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                // Reported like any other answer, with status 0, so the callback still runs.
                t->response.errorText = "cannot start the request";
                std::lock_guard<std::mutex> lock(m_mutex);
                m_finished.push_back(Finished{job.id, std::move(t->response)});
                continue;
            }
            active[job.id] = std::move(t);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (!t) continue;
            finish(*t, msg->data.result);
            // Copied out because drop() destroys the Transfer. msg must not be read after that
            // either, as removing the handle invalidates it.
            std::uint64_t id = t->id;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_finished.push_back(Finished{id, std::move(t->response)});
            }
            drop(id);
        }
        // Sleeps until a socket is ready, a timeout is due or the main thread wakes us.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Handles must leave the multi before the map destroys them; the destructor frees the multi
    // itself after the join.
    for (auto& entry : active) curl_multi_remove_handle(multi, entry.second->easy);
}

}  // namespace engine
