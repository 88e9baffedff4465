#pragma once
// Loaded textures by full path. addImage loads at once; addImageAsync decodes on a worker
// thread and completes on the main thread, during a later Director step. Every async
// request completes exactly once: with the texture, or with null (and one log line) when
// the file is missing or no image. Requests for a file already loaded or already on its
// way complete too, on the next step, with the same texture.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& getInstance();
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a resource name (resolved through FileUtils), loading it if needed;
    // null with a log line when it is missing or unreadable.
    Texture* addImage(const std::string& name);
    // Adds a texture made in memory under a key of one's own.
    void addTexture(const std::string& key, Texture* texture);
    using AsyncCallback = std::function<void(Texture*)>;
    void addImageAsync(const std::string& name, AsyncCallback callback);
    // Requests still waiting for their completion.
    int getPendingAsyncCount() const;

    // The loaded texture of a name (resolved, or a key given to addTexture), or null.
    Texture* getTextureForKey(const std::string& name) const;
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    // Forgets every texture (they live on while something else holds them).
    void removeAllTextures();
    // Forgets the textures that nothing but the cache holds.
    void removeUnusedTextures();
    int getTextureCount() const { return static_cast<int>(m_textures.size()); }

private:
    std::string keyFor(const std::string& name) const;
    void ensureDelivery();
    void deliverCompletions();

    std::map<std::string, RefPtr<Texture>> m_textures;
    struct Async;
    std::unique_ptr<Async> m_async;
};

}  // namespace engine
