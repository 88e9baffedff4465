#pragma once
// A picture: the decoded RGBA pixels stay on the CPU (so sizes and pixels are known with
// no renderer), and each renderer that draws it makes its own GPU copy on first use.
// Changing the pixels (a render texture does) makes every GPU copy upload again.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Surface.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class Texture : public Ref {
public:
    // Takes the surface (converted to RGBA32 when it is not). Null for a null surface.
    static RefPtr<Texture> createWithSurface(SurfacePtr surface, const std::string& path = "");
    // Decodes PNG or JPG bytes; null (and a log line naming `path`) when they are no image.
    static RefPtr<Texture> createWithImageData(const std::string& bytes,
                                               const std::string& path = "");
    // A transparent texture of the given pixel size.
    static RefPtr<Texture> createEmpty(int width, int height);
    ~Texture() override;

    int getPixelsWide() const { return m_surface->w; }
    int getPixelsHigh() const { return m_surface->h; }
    // One texel is one design unit.
    Size getContentSize() const {
        return Size(static_cast<float>(m_surface->w), static_cast<float>(m_surface->h));
    }
    // The full path it was loaded from ("" when made in memory).
    const std::string& getPath() const { return m_path; }

    // Pixel (x, y), origin top-left; transparent outside.
    Color4B getPixel(int x, int y) const { return getSurfacePixel(m_surface.get(), x, y); }
    SDL_Surface* getSurface() const { return m_surface.get(); }
    // Call after writing into getSurface(): GPU copies are refreshed on their next draw.
    void markPixelsChanged() { ++m_version; }

    bool isAntiAliased() const { return m_linear; }
    void setAntiAliasTexParameters() { setLinear(true); }
    void setAliasTexParameters() { setLinear(false); }

    bool saveToFile(const std::string& path) const { return savePNG(m_surface.get(), path); }

    Texture() = default;
    bool init(SurfacePtr surface, const std::string& path);

private:
    friend class Renderer;
    struct GpuCopy {
        Renderer* renderer;
        SDL_Texture* texture;
        std::uint64_t version;
    };
    void setLinear(bool on);
    // Called by a renderer that is going away: its copies are already gone.
    void forgetRenderer(Renderer* renderer);

    SurfacePtr m_surface;
    std::string m_path;
    std::uint64_t m_version = 0;
    bool m_linear = true;
    std::vector<GpuCopy> m_gpu;
};

}  // namespace engine
