// Full-screen colour layers on the offscreen software renderer at the phone's 540 x 960:
// the dimming under every popup (a translucent LayerColor) and a LayerGradient backdrop.
#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kWide = 540, kHigh = 960;

// Expects setUpDirector to have run. The timed loop visits the scene itself and never steps the
// director, so only clearing, traversal and drawing are measured.
void drawLayer(benchmark::State& state, const RefPtr<Layer>& layer) {
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(kWide, kHigh);
    if (!renderer || !layer) {
        state.SkipWithError("no offscreen renderer or layer");
        return;
    }
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(layer);
    Director::getInstance().runWithScene(scene);
    // One untimed step after the scene is handed over, so that entering it is not part of the
    // first measured frame.
    Director::getInstance().step(1.0f / 60);
    for (auto _ : state) {
        renderer->beginFrame();
        scene->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        benchmark::DoNotOptimize(renderer->getDrawCallCount());
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawCallCount());
    renderer.reset();
    scene.reset();
    Director::reset();
}

// The design space of the phone build: 640 wide, scaled down to the frame.
void setUpDirector() {
    Director::reset();
    Director& d = Director::getInstance();
    d.setFrameSize(Size(kWide, kHigh));
    // The two ratios nearly agree, 540 / 640 = 0.8438 and 960 / 1137 = 0.8443, so the design space
    // fills the frame almost exactly.
    d.setDesignResolutionSize(640, 1137, ResolutionPolicy::ShowAll);
}

// The floor under the others: clearing the frame, nothing drawn.
void BM_EmptyFrame(benchmark::State& state) {
    setUpDirector();
    drawLayer(state, Layer::create());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_LayerColorDim(benchmark::State& state) {
    setUpDirector();
    // Alpha 160 of 255 is about 63% cover, so each pixel has to be mixed with what lies beneath.
    drawLayer(state, LayerColor::create(Color4B{0, 0, 0, 160}));
}
BENCHMARK(BM_LayerColorDim)->Unit(benchmark::kMillisecond);

void BM_LayerColorOpaque(benchmark::State& state) {
    setUpDirector();
    // The same area at full alpha; set against the dimming layer, it shows what translucency
    // costs.
    drawLayer(state, LayerColor::create(Color4B{30, 40, 90, 255}));
}
BENCHMARK(BM_LayerColorOpaque)->Unit(benchmark::kMillisecond);

void BM_LayerGradientVertical(benchmark::State& state) {
    setUpDirector();
    // The colour changes along y only, so a row has a single colour. The end alpha of 200 makes
    // part of the layer translucent.
    drawLayer(state, LayerGradient::create(Color4B{24, 38, 82, 255}, Color4B{92, 40, 110, 200},
                                           Vec2(0, -1)));
}
BENCHMARK(BM_LayerGradientVertical)->Unit(benchmark::kMillisecond);

void BM_LayerGradientDiagonal(benchmark::State& state) {
    setUpDirector();
    // With both components set, the colour also changes along each row. Both ends are opaque here,
    // so the two gradients differ in alpha as well as direction.
    drawLayer(state, LayerGradient::create(Color4B{24, 38, 82, 255}, Color4B{92, 40, 110, 255},
                                           Vec2(1, -1)));
}
BENCHMARK(BM_LayerGradientDiagonal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
