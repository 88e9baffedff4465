#pragma once
// Draws the scene graph through SDL2's renderer as textured triangles, so every affine
// transform (rotation, skew) is exact. Two backends: a window renderer (hardware, falling
// back to software) and an offscreen software renderer on a surface of a given pixel size,
// for headless runs, tests and screenshots.
//
// Nodes hand over vertices in world (design) space; the renderer applies the view: design
// units -> pixels of the current target, y flipped (design origin bottom-left, pixels
// top-left). beginFrame() takes the view from the director's resolution policy.
//
// Offscreen targets (render textures, clip nodes) nest: pushTarget switches to a fresh
// transparent target with its own view and clip stack, popTarget returns to the previous
// one and can hand back what was drawn. Everything runs on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Surface.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Texture;

// One corner of a triangle: world position, colour (straight alpha), normalised texture
// coordinate (origin at the texture's top-left; ignored when drawing without a texture).
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

class Renderer {
public:
    // Software renderer drawing into its own RGBA surface of width x height pixels.
    static std::unique_ptr<Renderer> createOffscreen(int width, int height);
    // Renderer for a window made by the shell: hardware if possible, else software.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, bool vsync = true);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool isSoftware() const { return m_software; }
    // Pixel size of the current target (the frame when no offscreen target is pushed).
    int getPixelsWide() const;
    int getPixelsHigh() const;

    // --- frame ------------------------------------------------------------------------
    void setClearColor(Color4B c) { m_clearColor = c; }
    Color4B getClearColor() const { return m_clearColor; }
    // Drops leftover targets and clips, sets the director's view and clears the frame.
    void beginFrame();
    // Presents a window renderer; an offscreen one keeps the frame for reading.
    void endFrame();
    // Draw calls submitted since beginFrame (for benchmarks and tests).
    std::uint64_t getDrawCallCount() const { return m_drawCalls; }

    // --- view -------------------------------------------------------------------------
    // Design -> pixel transform of the current target.
    void setViewTransform(const AffineTransform& designToPixel) { m_view = designToPixel; }
    const AffineTransform& getViewTransform() const { return m_view; }
    // The director's ShowAll mapping onto an output of the given pixel size (identity with
    // y flipped when there is no director).
    static AffineTransform directorView(int pixelsWide, int pixelsHigh);

    // --- drawing ----------------------------------------------------------------------
    // A triangle list (count a multiple of 3) in world space; texture may be null.
    void drawTriangles(Texture* texture, const Vertex* vertices, std::size_t count,
                       BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED);
    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                       BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        drawTriangles(texture, vertices.data(), vertices.size(), blend);
    }
    // Draws an RGBA surface 1:1 at pixel (x, y) (top-left) of the current target.
    void drawPixels(SDL_Surface* pixels, int x, int y, BlendMode mode);

    // --- clipping ---------------------------------------------------------------------
    // Limits drawing to the pixel bounds of a world rectangle, within the current clip.
    void pushClipRect(const Rect& worldRect);
    void pushClipRectPixels(int x, int y, int w, int h);
    void popClipRect();
    // The current clip in pixels (the whole target when nothing clips); w or h may be 0.
    SDL_Rect getClipRectPixels() const;
    bool isClippedAway() const;

    // --- offscreen targets --------------------------------------------------------------
    // Switches drawing to a transparent target of the given pixel size with its own view
    // and an empty clip stack. False (and a log line) when the backend cannot make one;
    // drawing then goes on into the previous target.
    bool pushTarget(int width, int height, const AffineTransform& view);
    // Leaves the current target. With readBack, returns its pixels (all, or the area) as
    // RGBA32 with colour multiplied by alpha (what blending into transparency leaves).
    SurfacePtr popTarget(bool readBack, const SDL_Rect* area = nullptr);
    int getTargetDepth() const { return static_cast<int>(m_targets.size()); }

    // --- reading back ------------------------------------------------------------------
    // Pixels of the current target as RGBA32 (a part when area is given), or null.
    SurfacePtr readPixels(const SDL_Rect* area = nullptr);
    // One pixel, origin top-left.
    Color4B readPixel(int x, int y);
    bool saveToPNG(const std::string& path);

    SDL_Renderer* getSDLRenderer() const { return m_renderer; }

    // Used by Texture's destructor.
    void releaseTextureCopy(Texture* texture, SDL_Texture* copy);

private:
    Renderer() = default;
    bool initWith(SDL_Renderer* renderer, bool software);
    SDL_Texture* textureCopy(Texture* texture);
    void applyClip();
    void submit(SDL_Texture* texture, int sdlBlend, std::size_t count);
    bool upload(SDL_Texture* gpu, SDL_Surface* pixels);

    struct PooledTarget {
        SDL_Texture* texture;
        int width, height;
        bool inUse;
    };
    struct TargetState {
        PooledTarget* target;  // null: the frame
        AffineTransform view;
        std::vector<SDL_Rect> clips;
    };
    PooledTarget* acquireTarget(int width, int height);

    SDL_Renderer* m_renderer = nullptr;
    SurfacePtr m_offscreenSurface;  // the frame of an offscreen renderer
    bool m_software = false;
    Color4B m_clearColor{0, 0, 0, 255};
    AffineTransform m_view;
    std::vector<SDL_Rect> m_clips;
    PooledTarget* m_currentTarget = nullptr;
    std::vector<TargetState> m_targets;  // saved states under the current one
    std::vector<std::unique_ptr<PooledTarget>> m_pool;
    std::unordered_set<Texture*> m_uploaded;
    std::vector<unsigned char> m_scratch;  // SDL_Vertex storage, reused between draws
    std::vector<SDL_Vertex> m_softwareScratch;
    std::uint64_t m_drawCalls = 0;
};

}  // namespace engine
