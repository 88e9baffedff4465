// Textures: CPU pixels plus per-renderer GPU copies.
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// Builds textures from a surface, from encoded bytes or as a blank picture, and looks after the
// list of GPU copies. Each creator ends in createWithSurface, and init makes sure that the surface
// kept is RGBA32 and not null, which the size getters rely on.
RefPtr<Texture> Texture::createWithSurface(SurfacePtr surface, const std::string& path) {
    return makeRef<Texture>(std::move(surface), path);
}

RefPtr<Texture> Texture::createWithImageData(const std::string& bytes, const std::string& path) {
    SurfacePtr decoded = decodeImage(bytes);
    if (!decoded) {
        log("Texture: \"%s\" is not a readable PNG or JPG image", path.c_str());
        return nullptr;
    }
    return createWithSurface(std::move(decoded), path);
}

RefPtr<Texture> Texture::createEmpty(int width, int height) {
    SurfacePtr s = createRGBASurface(width, height);
    if (!s) {
        log("Texture: cannot make an empty texture of %d x %d", width, height);
        return nullptr;
    }
    return createWithSurface(std::move(s));
}

bool Texture::init(SurfacePtr surface, const std::string& path) {
    if (!surface) return false;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The assignment frees the surface that was passed in, once its converted copy exists.
        surface = toRGBA(surface.get());
        if (!surface) return false;
    }
    m_surface = std::move(surface);
    m_path = path;
    return true;
}

Texture::~Texture() {
    // Calls through the stored renderer pointers, so a renderer must have been dropped with
    // forgetRenderer before it dies.
    for (GpuCopy& copy : m_gpu) copy.renderer->releaseTextureCopy(this, copy.texture);
}

void Texture::setLinear(bool on) {
    // Setting the same filter again must not raise the version, or the copies would refresh for
    // nothing.
    if (m_linear == on) return;
    m_linear = on;
    ++m_version;  // the copies take the new filter when they refresh
}

void Texture::forgetRenderer(Renderer* renderer) {
    std::erase_if(m_gpu, [renderer](const GpuCopy& c) { return c.renderer == renderer; });
}

}  // namespace engine
