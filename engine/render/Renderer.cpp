// The SDL2 renderer behind the scene graph.
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/SoftwareGeometry.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Maps world-space triangles through the current view and sends them to SDL, by SDL_RenderGeometry
// on hardware or through the software drawing helpers. Textures are uploaded on first use and
// refreshed when their version differs. The view, the clip stack and the current target belong
// together: pushTarget saves all three and popTarget restores them, so pushes and pops must
// balance. beginFrame and endFrame close targets left open, and clips are kept in pixels of the
// target they were pushed on.
SDL_BlendMode sdlBlendOf(BlendMode mode) {
    switch (mode) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Modulate:
            return SDL_BLENDMODE_MOD;
        // Leaves the switch, so Normal and a value outside the enum both end in straight-alpha
        // blending.
        case BlendMode::Normal:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

// Rectangles that do not overlap give size 0, not a negative one: x spans 0..10 and 20..30 yield
// x0 = 20, x1 = 10, width 0.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

// --- creation --------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
    SurfacePtr surface = createRGBASurface(width, height);
    if (!surface) {
        log("Renderer: cannot make an offscreen frame of %d x %d", width, height);
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
    if (!sdl) {
        log("Renderer: no software renderer: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    // The SDL renderer draws straight into this surface, so the surface must live as long as it
    // does. The destructor body destroys the SDL renderer before members are released.
    r->m_offscreenSurface = std::move(surface);
    if (!r->initWith(sdl, true)) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool vsync) {
    if (!window) {
        log("Renderer: no window to draw into");
        return nullptr;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    bool software = false;
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, flags);
    if (!sdl) {
        log("Renderer: no hardware renderer (%s), using software", SDL_GetError());
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!sdl) {
        log("Renderer: cannot make a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    if (!software) {
        // m_software selects the drawing path, so it is taken from the renderer SDL actually made,
        // not from the flags asked for.
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(sdl, &info) == 0)
            software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    std::unique_ptr<Renderer> r(new Renderer());
    if (!r->initWith(sdl, software)) return nullptr;
    return r;
}

bool Renderer::initWith(SDL_Renderer* renderer, bool software) {
    m_renderer = renderer;
    m_software = software;
    // Needs m_renderer set first, because the pixel size is asked from it.
    m_view = directorView(getPixelsWide(), getPixelsHigh());
    return true;
}

Renderer::~Renderer() {
    // Each texture keeps its own list of GPU copies. Those made here are destroyed and the texture
    // is told to forget this renderer while both still exist. The set holds plain pointers, so a
    // dying texture must leave it through releaseTextureCopy.
    for (Texture* t : m_uploaded) {
        for (auto& copy : t->m_gpu)
            if (copy.renderer == this) SDL_DestroyTexture(copy.texture);
        t->forgetRenderer(this);
    }
    // SDL textures belong to their renderer and must be destroyed before it.
    for (auto& target : m_pool) SDL_DestroyTexture(target->texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
}

int Renderer::getPixelsWide() const {
    if (m_currentTarget) return m_currentTarget->width;
    // Both stay 0 if SDL cannot tell the size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int Renderer::getPixelsHigh() const {
    if (m_currentTarget) return m_currentTarget->height;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

// --- frame -----------------------------------------------------------------------------

AffineTransform Renderer::directorView(int pixelsWide, int pixelsHigh) {
    Director* director = Director::peekInstance();
    if (!director) return AffineTransform{1, 0, 0, -1, 0, static_cast<float>(pixelsHigh)};
    Size frame = director->getFrameSize();
    Vec2 scale = director->getContentScale();
    Vec2 offset = director->getViewportOffset();
    // The output may have more pixels than the frame (a high-density window).
    float kx = frame.width > 0 ? pixelsWide / frame.width : 1.0f;
    float ky = frame.height > 0 ? pixelsHigh / frame.height : 1.0f;
    // y is measured from the top of the output. With frame height 600, offset.y 50, scale 1 and ky
    // 2, design y 0 lands on row (600 - 50) * 2 = 1100 of 1200, and y 100 on row 900.
    return AffineTransform{
        scale.x * kx, 0, 0, -scale.y * ky, offset.x * kx, (frame.height - offset.y) * ky};
}

void Renderer::beginFrame() {
    while (!m_targets.empty()) popTarget(false);
    // Comes after the pops, since each popTarget brings back the clips saved with its target.
    m_clips.clear();
    applyClip();
    m_drawCalls = 0;
    // The size is the frame's own only once no offscreen target is current.
    m_view = directorView(getPixelsWide(), getPixelsHigh());
    SDL_SetRenderDrawColor(m_renderer, m_clearColor.r, m_clearColor.g, m_clearColor.b,
                           m_clearColor.a);
    SDL_RenderClear(m_renderer);
}

void Renderer::endFrame() {
    if (!m_targets.empty()) {
        log("Renderer: %d offscreen target(s) left open at the end of the frame",
            static_cast<int>(m_targets.size()));
        while (!m_targets.empty()) popTarget(false);
    }
    // SDL queues draw commands. The flush carries them out, so the offscreen surface holds the
    // finished frame; a window needs the present to show it.
    if (m_offscreenSurface)
        SDL_RenderFlush(m_renderer);
    else
        SDL_RenderPresent(m_renderer);
}

// --- textures --------------------------------------------------------------------------

bool Renderer::upload(SDL_Texture* gpu, SDL_Surface* pixels) {
    // Replaces the whole texture, so the surface must have the size and RGBA32 layout the texture
    // was created with.
    return SDL_UpdateTexture(gpu, nullptr, pixels->pixels, pixels->pitch) == 0;
}

SDL_Texture* Renderer::textureCopy(Texture* texture) {
    SDL_Surface* pixels = texture->getSurface();
    for (auto& copy : texture->m_gpu) {
        if (copy.renderer != this) continue;
        // The filter is set again along with the pixels, so one version number covers both.
        if (copy.version != texture->m_version) {
            upload(copy.texture, pixels);
            SDL_SetTextureScaleMode(copy.texture,
                                    texture->m_linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            copy.version = texture->m_version;
        }
        return copy.texture;
    }
    SDL_Texture* gpu = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, pixels->w, pixels->h);
    if (!gpu) {
        log("Renderer: cannot upload texture \"%s\" (%d x %d): %s", texture->getPath().c_str(),
            pixels->w, pixels->h, SDL_GetError());
        return nullptr;
    }
    upload(gpu, pixels);
    SDL_SetTextureScaleMode(gpu, texture->m_linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // Recorded on both sides: the texture finds its copy here on the next draw, and the renderer
    // knows which textures to visit when it is destroyed.
    texture->m_gpu.push_back({this, gpu, texture->m_version});
    m_uploaded.insert(texture);
    return gpu;
}

void Renderer::releaseTextureCopy(Texture* texture, SDL_Texture* copy) {
    SDL_DestroyTexture(copy);
    // Dropping the whole entry is right because textureCopy keeps at most one copy of a texture
    // per renderer.
    m_uploaded.erase(texture);
}

// --- drawing ---------------------------------------------------------------------------

void Renderer::drawTriangles(Texture* texture, const Vertex* vertices, std::size_t count,
                             BlendFunc blend) {
    // An incomplete last triangle is dropped: 7 vertices draw as 6, and 2 draw nothing.
    count -= count % 3;
    if (count == 0 || isClippedAway()) return;
    SDL_Texture* gpu = nullptr;
    if (texture) {
        gpu = textureCopy(texture);
        if (!gpu) return;
    }
    // Sized in bytes and kept between draws to save allocations. submit reads the same buffer, so
    // nothing may change it before then.
    m_scratch.resize(count * sizeof(SDL_Vertex));
    auto* out = reinterpret_cast<SDL_Vertex*>(m_scratch.data());
    const AffineTransform& v = m_view;
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& in = vertices[i];
        // The world transform is already in the vertex; the view alone is left to turn design
        // units into target pixels.
        Vec2 p = v.apply(in.position);
        out[i].position = SDL_FPoint{p.x, p.y};
        out[i].color = SDL_Color{in.color.r, in.color.g, in.color.b, in.color.a};
        out[i].tex_coord = SDL_FPoint{in.texCoord.x, in.texCoord.y};
    }
    SDL_BlendMode mode = sdlBlendOf(blendModeOf(blend));
    // The software path also gets the texture's surface and the clip. It works in
    // m_softwareScratch, because out still points into m_scratch.
    if (gpu && m_software) {
        SoftwareDraw d{
            m_renderer,         gpu, texture->getSurface(), texture->isAntiAliased(), mode,
            getClipRectPixels()};
        // The helper may split a batch, so its return value is added instead of one.
        m_drawCalls +=
            static_cast<std::uint64_t>(drawSoftwareTextured(d, out, count, m_softwareScratch));
        return;
    }
    if (!gpu && m_software) {
        SoftwareFrame frame;
        // Direct pixel access is offered only while drawing goes to the offscreen frame. With a
        // pushed target or a window the frame stays at its defaults, as m_offscreenSurface is not
        // what is being drawn on.
        if (m_offscreenSurface && !m_currentTarget) {
            frame.pixels = m_offscreenSurface.get();
            frame.clip = getClipRectPixels();
        }
        m_drawCalls += static_cast<std::uint64_t>(
            drawSoftwareUntextured(m_renderer, mode, out, count, m_softwareScratch, frame));
        return;
    }
    // Reached by the hardware backend alone, as both software cases have returned.
    submit(gpu, mode, count);
}

void Renderer::submit(SDL_Texture* texture, int sdlBlend, std::size_t count) {
    auto mode = static_cast<SDL_BlendMode>(sdlBlend);
    // SDL takes the blend mode of textured geometry from the texture and that of plain geometry
    // from the renderer's draw state, so it is set before each submission.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(m_renderer, mode);
    SDL_RenderGeometry(m_renderer, texture, reinterpret_cast<SDL_Vertex*>(m_scratch.data()),
                       static_cast<int>(count), nullptr, 0);
    ++m_drawCalls;
}

void Renderer::drawPixels(SDL_Surface* pixels, int x, int y, BlendMode mode) {
    if (!pixels || isClippedAway()) return;
    // The texture lasts for this one call and bypasses the upload cache, so each call pays for a
    // new upload. Position and size are target pixels; the view is not applied.
    SDL_Texture* tex = SDL_CreateTextureFromSurface(m_renderer, pixels);
    if (!tex) {
        log("Renderer: cannot upload %d x %d pixels: %s", pixels->w, pixels->h, SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(tex, sdlBlendOf(mode));
    SDL_Rect dst{x, y, pixels->w, pixels->h};
    SDL_RenderCopy(m_renderer, tex, nullptr, &dst);
    ++m_drawCalls;
    SDL_DestroyTexture(tex);
}

// --- clipping --------------------------------------------------------------------------

SDL_Rect Renderer::getClipRectPixels() const {
    // The top entry alone is enough, since each push stores its rectangle already cut by the one
    // below.
    if (!m_clips.empty()) return m_clips.back();
    return SDL_Rect{0, 0, getPixelsWide(), getPixelsHigh()};
}

bool Renderer::isClippedAway() const {
    // An empty stack means no clipping, which differs from a top entry of zero size.
    return !m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0);
}

void Renderer::pushClipRect(const Rect& worldRect) {
    Rect px = m_view.applyToRect(worldRect);
    // Edges are rounded, not sizes, so neighbours meet without a gap: spans 0..10.4 and 10.4..20.8
    // become 0..10 and 10..21.
    int x0 = static_cast<int>(std::lround(px.getMinX()));
    int y0 = static_cast<int>(std::lround(px.getMinY()));
    int x1 = static_cast<int>(std::lround(px.getMaxX()));
    int y1 = static_cast<int>(std::lround(px.getMaxY()));
    pushClipRectPixels(x0, y0, x1 - x0, y1 - y0);
}

void Renderer::pushClipRectPixels(int x, int y, int w, int h) {
    SDL_Rect r{x, y, std::max(0, w), std::max(0, h)};
    // The current clip is read before the push, so a nested clip can only shrink. An empty result
    // is stored as well, which keeps pushes and pops paired.
    m_clips.push_back(intersect(r, getClipRectPixels()));
    applyClip();
}

void Renderer::popClipRect() {
    if (m_clips.empty()) {
        log("Renderer: popClipRect without a clip");
        return;
    }
    m_clips.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (m_clips.empty() || isClippedAway()) {
        // An empty clip draws nothing anyway (drawTriangles checks), so SDL needs none.
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    SDL_RenderSetClipRect(m_renderer, &m_clips.back());
}

// --- offscreen targets -----------------------------------------------------------------

Renderer::PooledTarget* Renderer::acquireTarget(int width, int height) {
    // A target is reused only at exactly the same size. Pooled targets are kept until the renderer
    // is destroyed, so each new size adds one.
    for (auto& t : m_pool)
        if (!t->inUse && t->width == width && t->height == height) {
            t->inUse = true;
            return t.get();
        }
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Held by pointer so that its address stays put when the pool grows; m_currentTarget and the
    // saved states refer to it directly.
    m_pool.push_back(std::make_unique<PooledTarget>(PooledTarget{tex, width, height, true}));
    return m_pool.back().get();
}

bool Renderer::pushTarget(int width, int height, const AffineTransform& view) {
    if (width <= 0 || height <= 0) {
        log("Renderer: offscreen target of %d x %d refused", width, height);
        return false;
    }
    PooledTarget* target = acquireTarget(width, height);
    if (!target || SDL_SetRenderTarget(m_renderer, target->texture) != 0) {
        log("Renderer: cannot make an offscreen target of %d x %d: %s", width, height,
            SDL_GetError());
        // The target returns to the pool and SDL goes back to the previous one. No member state
        // has changed yet, so reapplying the clip completes the recovery.
        if (target) target->inUse = false;
        SDL_SetRenderTarget(m_renderer, m_currentTarget ? m_currentTarget->texture : nullptr);
        applyClip();
        return false;
    }
    // Saves the state under the new target. The moved-from clip list is cleared below before it is
    // used again.
    m_targets.push_back(TargetState{m_currentTarget, m_view, std::move(m_clips)});
    m_currentTarget = target;
    m_view = view;
    m_clips.clear();
    applyClip();
    // A pooled target may still hold its last user's drawing, so it is wiped to transparent.
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
    SDL_RenderClear(m_renderer);
    return true;
}

SurfacePtr Renderer::popTarget(bool readBack, const SDL_Rect* area) {
    if (m_targets.empty()) {
        log("Renderer: popTarget without a target");
        return nullptr;
    }
    SurfacePtr pixels;
    // Must happen before the switch, because readPixels reads whichever target is current.
    if (readBack) pixels = readPixels(area);
    // From here another pushTarget may take this target and wipe it, so its pixels have to be read
    // by now.
    m_currentTarget->inUse = false;
    TargetState saved = std::move(m_targets.back());
    m_targets.pop_back();
    m_currentTarget = saved.target;
    m_view = saved.view;
    m_clips = std::move(saved.clips);
    SDL_SetRenderTarget(m_renderer, m_currentTarget ? m_currentTarget->texture : nullptr);
    // The clip is set after the target switch, so that it applies to the target drawing returns
    // to.
    applyClip();
    return pixels;
}

// --- reading back ----------------------------------------------------------------------

SurfacePtr Renderer::readPixels(const SDL_Rect* area) {
    SDL_Rect full{0, 0, getPixelsWide(), getPixelsHigh()};
    // The area is cut to the target, so the result can be smaller than asked: x = -5 with width 20
    // gives 15 columns, and column 0 of the result is then target column 0, not -5.
    SDL_Rect r = area ? intersect(*area, full) : full;
    SurfacePtr out = createRGBASurface(r.w, r.h);
    if (!out) return nullptr;
    // Reading must see the whole target, whatever clips the drawing.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    int rc = SDL_RenderReadPixels(m_renderer, &r, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch);
    // Restored before the result is checked, so a failed read leaves the clipping intact too.
    applyClip();
    if (rc != 0) {
        log("Renderer: cannot read pixels back: %s", SDL_GetError());
        return nullptr;
    }
    return out;
}

Color4B Renderer::readPixel(int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    SurfacePtr px = readPixels(&r);
    // Transparent black also stands for a failed read, so it cannot be told from a truly empty
    // pixel.
    return px ? getSurfacePixel(px.get(), 0, 0) : Color4B{0, 0, 0, 0};
}

bool Renderer::saveToPNG(const std::string& path) {
    // Saves the target that is current at the call, which is the frame only when no offscreen
    // target is pushed.
    SurfacePtr frame = readPixels();
    if (!frame) return false;
    return savePNG(frame.get(), path);
}

}  // namespace engine
