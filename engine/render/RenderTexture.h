#pragma once
// A texture one can draw nodes into. Between begin(renderer) and end() everything drawn
// lands in the texture instead of the frame, in the texture's own space: one design unit
// per pixel, origin at its bottom-left. Drawing adds to what is there until clear().
// The node itself shows the texture (through getSprite()), centred on its position.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

class RenderTexture : public Node {
public:
    static RefPtr<RenderTexture> create(int width, int height);
    bool init(int width, int height);

    bool begin(Renderer& renderer);
    bool beginWithClear(Renderer& renderer, const Color4F& color);
    // Copies what was drawn into the texture.
    void end();
    bool isDrawing() const { return m_renderer != nullptr; }
    // Draws the node with its own transform, as if its parent stood at the texture's
    // origin: begin, visit, end.
    bool renderNode(Renderer& renderer, Node* node);

    // Fills the whole texture (also while drawing).
    void clear(const Color4F& color);
    void clear(float r, float g, float b, float a) { clear(Color4F{r, g, b, a}); }

    // Writes a PNG: an absolute path as given, a relative one inside the writable directory.
    bool saveToFile(const std::string& path) const;
    // The full path saveToFile writes for a name.
    static std::string outputPathFor(const std::string& path);
    Texture* getTexture() const { return m_texture.get(); }
    Sprite* getSprite() const { return m_sprite.get(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;

    RenderTexture() = default;
    ~RenderTexture() override;

private:
    RefPtr<Texture> m_texture;
    RefPtr<Sprite> m_sprite;
    Renderer* m_renderer = nullptr;  // while drawing
    int m_depthAtBegin = 0;
};

}  // namespace engine
