#pragma once
// Draws one node into a fresh offscreen frame (one pixel per design unit, y up) and
// counts the pixels that came out in a colour.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace labeltest {

inline std::unique_ptr<engine::Renderer> drawAlone(engine::Node* node, int w, int h) {
    auto renderer = engine::Renderer::createOffscreen(w, h);
    if (!renderer) return nullptr;
    renderer->setClearColor({0, 0, 0, 255});
    renderer->beginFrame();
    renderer->setViewTransform({1, 0, 0, -1, 0, static_cast<float>(h)});
    node->visit(*renderer, engine::AffineTransform::identity());
    renderer->endFrame();
    return renderer;
}

// Pixels in [x0, x1) x [y0, y1) (pixel rows, top-left origin) whose colour matches the
// test: strong in the channels the colour has, dark in the others.
inline int countPixels(engine::Renderer& r, int x0, int y0, int x1, int y1, engine::Color3B color) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            engine::Color4B p = r.readPixel(x, y);
            auto near = [](int got, int want) { return want ? got > 120 : got < 60; };
            if (near(p.r, color.r) && near(p.g, color.g) && near(p.b, color.b)) ++n;
        }
    }
    return n;
}

}  // namespace labeltest
