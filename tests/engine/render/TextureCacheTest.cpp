// The texture cache: synchronous loads, purging and the asynchronous preload, whose every
// request completes exactly once on a later Director step.
#include "engine/render/TextureCache.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include "RenderTestSupport.h"
#include "engine/scene/Director.h"
#include "support/LogCapture.h"

using namespace engine;
using namespace rendertest;

namespace {

class TextureCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        std::filesystem::path root = makeTempRoot();
        SurfacePtr png = createRGBASurface(3, 2);
        fillSurface(png.get(), kGreen);
        ASSERT_TRUE(savePNG(png.get(), (root / "a.png").string()));
        ASSERT_TRUE(savePNG(png.get(), (root / "b.png").string()));
        std::ofstream(root / "garbage.png") << "this is not a picture";
        cache().removeAllTextures();
        m_logCapture.emplace(logText);
    }
    void TearDown() override {
        m_logCapture.reset();
        // Nothing may stay pending into the next test.
        pump();
        cache().removeAllTextures();
        RenderTest::TearDown();
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }

    // Steps the director until every request completed (bounded, so a lost completion fails
    // instead of hanging).
    void pump() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (cache().getPendingAsyncCount() > 0 && std::chrono::steady_clock::now() < deadline) {
            Director::getInstance().step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int i = 0; i < 3; ++i) Director::getInstance().step(1.0f / 60);
    }

    std::string logText;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};

TEST_F(TextureCacheTest, AddImageLoadsOnceAndPurgesKeepHeldTextures) {
    Texture* a = cache().addImage("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getContentSize(), Size(3, 2));
    EXPECT_TRUE(near(a->getPixel(2, 1), kGreen));
    EXPECT_EQ(cache().addImage("a.png"), a);
    EXPECT_EQ(cache().getTextureForKey("a.png"), a);

    RefPtr<Texture> held = cache().addImage("b.png");
    cache().removeUnusedTextures();  // "a.png" goes, the held "b.png" stays
    EXPECT_EQ(cache().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache().getTextureForKey("b.png"), held.get());
    cache().removeTexture(held);
    EXPECT_EQ(cache().getTextureCount(), 0);
    EXPECT_EQ(held->getPixelsWide(), 3);  // still alive for its holder

    EXPECT_EQ(cache().addImage("missing.png"), nullptr);
    EXPECT_NE(logText.find("missing.png"), std::string::npos);
    EXPECT_EQ(cache().addImage("garbage.png"), nullptr);
    EXPECT_NE(logText.find("garbage.png"), std::string::npos);
}

TEST_F(TextureCacheTest, EveryAsyncRequestCompletesExactlyOnce) {
    Texture* loaded = cache().addImage("b.png");
    struct Request {
        const char* name;
        bool expectTexture;
        int calls = 0;
        Texture* got = nullptr;
    } requests[] = {
        {"a.png", true},         // first of two for the same file
        {"a.png", true},         // ... the second one
        {"missing.png", false},  // no such file
        {"garbage.png", false},  // not an image
        {"b.png", true},         // already loaded
    };
    for (Request& r : requests)
        cache().addImageAsync(r.name, [&r](Texture* t) {
            ++r.calls;
            r.got = t;
        });
    // Nothing completes inside the call, even for a texture already there.
    for (const Request& r : requests) EXPECT_EQ(r.calls, 0) << r.name;
    EXPECT_EQ(cache().getPendingAsyncCount(), 5);

    pump();
    for (const Request& r : requests) {
        EXPECT_EQ(r.calls, 1) << r.name;
        EXPECT_EQ(r.got != nullptr, r.expectTexture) << r.name;
    }
    EXPECT_EQ(requests[0].got, requests[1].got);
    EXPECT_EQ(requests[0].got, cache().getTextureForKey("a.png"));
    EXPECT_EQ(requests[4].got, loaded);
    EXPECT_TRUE(near(requests[0].got->getPixel(0, 0), kGreen));
    EXPECT_NE(logText.find("missing.png"), std::string::npos);
    EXPECT_NE(logText.find("garbage.png"), std::string::npos);
    EXPECT_EQ(cache().getPendingAsyncCount(), 0);
}

TEST_F(TextureCacheTest, CallbackMayAskAgainAndIsAnsweredOnALaterStep) {
    int inner = 0;
    Texture* innerGot = nullptr;
    cache().addImageAsync("a.png", [&](Texture*) {
        cache().addImageAsync("a.png", [&](Texture* t) {
            ++inner;
            innerGot = t;
        });
    });
    pump();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(innerGot, cache().getTextureForKey("a.png"));
}

TEST_F(TextureCacheTest, RequestsSurviveADirectorReset) {
    int calls = 0;
    cache().addImageAsync("a.png", [&](Texture*) { ++calls; });
    Director::reset();  // its scheduler, and the delivery on it, are gone
    int second = 0;
    cache().addImageAsync("b.png", [&](Texture*) { ++second; });
    pump();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
