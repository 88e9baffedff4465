// Render textures.
#include "engine/render/RenderTexture.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/QuadBuilder.h"

namespace engine {

// Redirects drawing into an offscreen renderer target and copies the result back into a texture's
// surface, which a sprite then shows. begin pushes a target and seeds it with the texture's
// pixels; end pops it, reads it back and overwrites the surface. The surface holds straight alpha
// and the target premultiplied colour, so pixels are converted on the way in and out. m_renderer
// is set just between the two calls and serves as the drawing flag.
RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    RefPtr<RenderTexture> rt(new RenderTexture());
    if (!rt->init(width, height)) return nullptr;
    return rt;
}

bool RenderTexture::init(int width, int height) {
    if (!Node::init()) return false;
    m_texture = Texture::createEmpty(width, height);
    if (!m_texture) return false;
    m_sprite = Sprite::createWithTexture(m_texture);
    if (!m_sprite) return false;
    // With its corner at the node's origin the sprite covers the content rectangle exactly;
    // centring comes from the node's own anchor.
    m_sprite->setAnchorPoint(Vec2(0, 0));
    setContentSize(m_texture->getContentSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

RenderTexture::~RenderTexture() {
    // Gives the renderer its previous target back if the object dies while drawing, so the
    // renderer must still exist then.
    if (m_renderer) end();
}

bool RenderTexture::begin(Renderer& renderer) {
    if (m_renderer) {
        log("RenderTexture: begin while already drawing ignored");
        return false;
    }
    const int w = m_texture->getPixelsWide(), h = m_texture->getPixelsHigh();
    // Flips y: with h = 100, design y 0 maps to pixel row 100 (the bottom edge) and y 100 to row
    // 0.
    AffineTransform view{1, 0, 0, -1, 0, static_cast<float>(h)};
    if (!renderer.pushTarget(w, h, view)) return false;
    // Start from what the texture holds; the target keeps colour multiplied by alpha.
    SurfacePtr seed = toRGBA(m_texture->getSurface());
    if (seed) {
        premultiplyAlpha(seed.get());
        // None copies the pixels as they are; blending would multiply the colour by alpha a second
        // time.
        renderer.drawPixels(seed.get(), 0, 0, BlendMode::None);
    }
    // Set after the push succeeded, so a failed begin leaves nothing for end to close. The depth
    // includes this object's own target.
    m_renderer = &renderer;
    m_depthAtBegin = renderer.getTargetDepth();
    return true;
}

bool RenderTexture::beginWithClear(Renderer& renderer, const Color4F& color) {
    clear(color);
    return begin(renderer);
}

void RenderTexture::end() {
    if (!m_renderer) {
        log("RenderTexture: end without begin ignored");
        return;
    }
    Renderer& renderer = *m_renderer;
    // Reset before the early returns below, so each way out leaves the object ready for another
    // begin.
    m_renderer = nullptr;
    // At another depth the top target is not this object's, and popping would read and close the
    // wrong one.
    if (renderer.getTargetDepth() != m_depthAtBegin) {
        log("RenderTexture: targets left open inside begin/end; contents dropped");
        return;
    }
    SurfacePtr pixels = renderer.popTarget(true);
    SDL_Surface* dst = m_texture->getSurface();
    if (!pixels || pixels->w != dst->w || pixels->h != dst->h) return;
    unpremultiplyAlpha(pixels.get());
    // Copied row by row because the two surfaces may have different pitches.
    for (int y = 0; y < dst->h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(dst->pixels) + y * dst->pitch,
                    static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch,
                    static_cast<std::size_t>(dst->w) * 4);
    m_texture->markPixelsChanged();
}

bool RenderTexture::renderNode(Renderer& renderer, Node* node) {
    if (!node) return false;
    if (!begin(renderer)) return false;
    node->visit(renderer, AffineTransform::identity());
    end();
    return true;
}

void RenderTexture::clear(const Color4F& color) {
    Color4B c = toColor4B(color);
    fillSurface(m_texture->getSurface(), c);
    m_texture->markPixelsChanged();
    // end overwrites the surface with the target, so a clear made while drawing has to reach the
    // target too.
    if (m_renderer) {
        SDL_Renderer* sdl = m_renderer->getSDLRenderer();
        auto pre = [&](std::uint8_t v) {
            return static_cast<std::uint8_t>((static_cast<unsigned>(v) * c.a + 127) / 255);
        };
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, pre(c.r), pre(c.g), pre(c.b), c.a);
        SDL_RenderClear(sdl);
    }
}

std::string RenderTexture::outputPathFor(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return FileUtils::getInstance().getWritablePath() + path;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    if (m_renderer) log("RenderTexture: saving while drawing writes the texture before begin");
    return m_texture->saveToFile(outputPathFor(path));
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_renderer == &renderer) return;  // never draw a texture into itself
    // init does not add the sprite as a child, so it is visited from here.
    m_sprite->visit(renderer, world);
}

}  // namespace engine
