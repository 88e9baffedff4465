// One frame of a busy screen: 2,000 sprites, each running an action, updated by the
// director and drawn by the offscreen software renderer at the game's 640 x 960.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;
constexpr float kFrame = 1.0f / 60;

RefPtr<Texture> pieceTexture() {
    SurfacePtr s = createRGBASurface(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int dx = x - 16, dy = y - 16;
            std::uint8_t a = dx * dx + dy * dy < 15 * 15 ? 255 : 0;
            setSurfacePixel(s.get(), x, y,
                            Color4B{static_cast<std::uint8_t>(x * 8), 120,
                                    static_cast<std::uint8_t>(y * 8), a});
        }
    return Texture::createWithSurface(std::move(s));
}

// A running scene of sprites spread over the screen; `turning` ones spin, the others bob
// up and down (which keeps them axis-aligned).
RefPtr<Scene> busyScene(bool turning) {
    Director::reset();
    Director& d = Director::getInstance();
    d.setFrameSize(Size(640, 960));
    d.setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    RefPtr<Texture> texture = pieceTexture();
    RefPtr<Scene> scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        RefPtr<Sprite> s = Sprite::createWithTexture(texture);
        s->setPosition(static_cast<float>(16 + (i * 37) % 608),
                       static_cast<float>(16 + (i * 53) % 928));
        if (turning)
            s->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        else
            s->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(0.5f, {0, 8}), MoveBy::create(0.5f, {0, -8}))));
        scene->addChild(s);
    }
    d.runWithScene(scene);
    d.step(kFrame);  // the scene enters and its actions start
    return scene;
}

void BM_SpritesUpdate(benchmark::State& state) {
    RefPtr<Scene> scene = busyScene(false);
    for (auto _ : state) Director::getInstance().step(kFrame);
    state.SetItemsProcessed(state.iterations() * kSprites);
    scene.reset();
    Director::reset();
}
BENCHMARK(BM_SpritesUpdate)->Unit(benchmark::kMicrosecond);

void drawBench(benchmark::State& state, bool turning) {
    RefPtr<Scene> scene = busyScene(turning);
    if (turning)
        for (int i = 0; i < 10; ++i) Director::getInstance().step(kFrame);  // off upright
    std::unique_ptr<Renderer> renderer = Renderer::createOffscreen(640, 960);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (auto _ : state) {
        Director::getInstance().drawScene(*renderer);
        benchmark::DoNotOptimize(renderer->getDrawCallCount());
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawCallCount());
    state.SetItemsProcessed(state.iterations() * kSprites);
    renderer.reset();
    scene.reset();
    Director::reset();
}

// Upright sprites: each one is a scaled copy.
void BM_SpritesDraw(benchmark::State& state) {
    drawBench(state, false);
}
BENCHMARK(BM_SpritesDraw)->Unit(benchmark::kMillisecond);

// Turned sprites: each one is filled triangle by triangle.
void BM_SpritesDrawTurned(benchmark::State& state) {
    drawBench(state, true);
}
BENCHMARK(BM_SpritesDrawTurned)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
