// The texture cache and its asynchronous preload.
#include "engine/render/TextureCache.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// Keeps textures under their full path or a chosen key and loads missing ones, either at once or
// through a worker thread. An asynchronous request waits in inFlight while its path goes through
// jobs to the worker, which reads and decodes the file and leaves the pixels in done.
// deliverCompletions, run by the director's scheduler, turns them into textures, stores them and
// calls back. Requests that need no decoding wait in ready and join at that last step.
constexpr const char* kDeliveryKey = "TextureCache.asyncDelivery";

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    // An empty file still counts as read: only the output stream is marked failed, `out` becomes
    // empty, and decodeImage then returns null.
    bytes << in.rdbuf();
    if (in.bad()) return false;
    out = std::move(bytes).str();
    return true;
}

}  // namespace

// The worker decodes files in request order; the main thread turns the pixels into
// textures and calls back. Only `jobs`, `done` and `quit` are shared with the worker.
struct TextureCache::Async {
    struct Decoded {
        std::string key;
        SurfacePtr pixels;  // null: unreadable
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> jobs;
    std::vector<Decoded> done;
    bool quit = false;
    std::thread worker;

    // main thread only
    std::map<std::string, std::vector<AsyncCallback>> inFlight;
    // The reference keeps the texture alive until its callback runs, even if the cache drops it
    // first. It is null when the name was not found.
    std::vector<std::pair<RefPtr<Texture>, AsyncCallback>> ready;

    void run() {
        work();
        SDL_TLSCleanup();  // SDL's per-thread error text, set by a failed decode
    }

    void work() {
        for (;;) {
            std::string key;
            {
                std::unique_lock lock(mutex);
                // The condition is tested before sleeping and after each wake, so a job queued
                // early is not missed and a stray wake does no harm.
                wake.wait(lock, [&] { return quit || !jobs.empty(); });
                // Quitting comes before the queue: jobs not yet started are dropped.
                if (quit) return;
                key = std::move(jobs.front());
                jobs.pop_front();
            }
            // Reading and decoding run without the lock, so the main thread can queue and collect
            // meanwhile.
            std::string bytes;
            SurfacePtr pixels;
            if (readWholeFile(key, bytes)) pixels = decodeImage(bytes);
            std::lock_guard lock(mutex);
            // A failed file is reported too, with null pixels; otherwise its callbacks would wait
            // forever.
            done.push_back(Decoded{std::move(key), std::move(pixels)});
        }
    }

    void enqueue(const std::string& key) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(key);
        }
        // The thread starts with the first job, which is already queued by now, so the new worker
        // finds it even if the notify comes before it waits.
        if (!worker.joinable()) worker = std::thread([this] { run(); });
        wake.notify_one();
    }

    ~Async() {
        {
            std::lock_guard lock(mutex);
            // Set under the lock so that the worker cannot miss it between testing the condition
            // and going to sleep.
            quit = true;
        }
        wake.notify_all();
        // Waits for the file in hand to finish. The worker uses this object's members, and
        // destroying a thread that is still joinable ends the program.
        if (worker.joinable()) worker.join();
    }
};

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : m_async(std::make_unique<Async>()) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// Defined here because the unique_ptr needs the full Async type to delete it.
TextureCache::~TextureCache() = default;

std::string TextureCache::keyFor(const std::string& name) const {
    // A stored key is used as it stands, so textures made in memory are found with no file lookup
    // and win over a file of the same name.
    if (m_textures.count(name)) return name;
    return FileUtils::getInstance().fullPathForFilename(name);
}

Texture* TextureCache::addImage(const std::string& name) {
    std::string key = keyFor(name);
    if (key.empty()) {
        log("TextureCache: cannot find image \"%s\"", name.c_str());
        return nullptr;
    }
    if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
    std::string bytes;
    if (!readWholeFile(key, bytes)) {
        log("TextureCache: cannot read image \"%s\"", key.c_str());
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createWithImageData(bytes, key);
    if (!texture) return nullptr;  // createWithImageData wrote the log line
    m_textures[key] = texture;
    return texture.get();
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (key.empty() || !texture) {
        log("TextureCache: addTexture needs a key and a texture");
        return;
    }
    // Replaces a texture already under this key; whoever holds the old one keeps it.
    m_textures[key] = texture;
}

void TextureCache::addImageAsync(const std::string& name, AsyncCallback callback) {
    std::string key = keyFor(name);
    if (key.empty()) {
        log("TextureCache: cannot find image \"%s\"", name.c_str());
        m_async->ready.emplace_back(nullptr, std::move(callback));
    } else if (auto it = m_textures.find(key); it != m_textures.end()) {
        m_async->ready.emplace_back(it->second, std::move(callback));
    } else {
        // One entry per file: three requests for the same path before delivery make one job and
        // three callbacks.
        auto [slot, fresh] = m_async->inFlight.try_emplace(key);
        slot->second.push_back(std::move(callback));
        if (fresh) m_async->enqueue(key);
    }
    ensureDelivery();
}

int TextureCache::getPendingAsyncCount() const {
    int n = static_cast<int>(m_async->ready.size());
    for (const auto& [key, callbacks] : m_async->inFlight) n += static_cast<int>(callbacks.size());
    return n;
}

void TextureCache::ensureDelivery() {
    Scheduler& scheduler = Director::getInstance().getScheduler();
    // One scheduled callback serves all requests. While the director is paused its step does not
    // reach the scheduler, so completions wait for resume.
    if (scheduler.isScheduled(kDeliveryKey, this)) return;
    scheduler.schedule([this](float) { deliverCompletions(); }, this, kDeliveryKey, 0, -1, 0,
                       false);
}

void TextureCache::deliverCompletions() {
    Async& a = *m_async;
    std::vector<Async::Decoded> decoded;
    {
        std::lock_guard lock(a.mutex);
        // The swap keeps the lock short. Callbacks run after it is released, since one that calls
        // addImageAsync may lock the same mutex in enqueue.
        decoded.swap(a.done);
    }
    // Callbacks may ask for more; what they add waits for the next step.
    std::vector<std::pair<RefPtr<Texture>, AsyncCallback>> calls;
    calls.swap(a.ready);
    for (auto& d : decoded) {
        RefPtr<Texture> texture;
        if (auto it = m_textures.find(d.key); it != m_textures.end()) {
            texture = it->second;  // loaded meanwhile by addImage
        } else if (d.pixels) {
            texture = Texture::createWithSurface(std::move(d.pixels), d.key);
            if (texture) m_textures[d.key] = texture;
        }
        if (!texture) log("TextureCache: cannot load image \"%s\"", d.key.c_str());
        auto waiting = a.inFlight.find(d.key);
        if (waiting == a.inFlight.end()) continue;
        for (auto& cb : waiting->second) calls.emplace_back(texture, std::move(cb));
        // Erased before the callbacks run, so one that asks again for a failed file starts a new
        // job rather than joining a finished one.
        a.inFlight.erase(waiting);
    }
    // `calls` holds its own references, so a callback that empties the cache does not free
    // textures still to be handed out.
    for (auto& [texture, cb] : calls)
        if (cb) cb(texture.get());
    // Tested after the callbacks, because they may have added requests that still need this
    // delivery.
    if (a.ready.empty() && a.inFlight.empty())
        Director::getInstance().getScheduler().unschedule(kDeliveryKey, this);
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    std::string key = keyFor(name);
    // A name that cannot be resolved gives an empty key, which is never stored, so the result is
    // null.
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    if (!texture) return;
    // The same texture may be stored under several keys; this removes them all.
    std::erase_if(m_textures, [texture](const auto& kv) { return kv.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& name) {
    std::string key = keyFor(name);
    if (!key.empty()) m_textures.erase(key);
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
}

void TextureCache::removeUnusedTextures() {
    // A count of 1 is the cache's own reference. A texture waiting in `ready` has a second one and
    // stays.
    std::erase_if(m_textures, [](const auto& kv) { return kv.second->getReferenceCount() == 1; });
}

}  // namespace engine
