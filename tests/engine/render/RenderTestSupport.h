#pragma once
// Shared by the render tests: a 64 x 64 offscreen frame with the design space mapped 1:1
// (design (x, y) is pixel (x, 63 - y) counted from the top), pictures made in memory, and
// a temporary resource root for files the tests write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace rendertest {

inline constexpr int kFrame = 64;

// A texture whose pixel (x, y) (origin top-left) is paint(x, y).
inline engine::RefPtr<engine::Texture> paintedTexture(
    int w, int h, const std::function<engine::Color4B(int, int)>& paint) {
    engine::SurfacePtr s = engine::createRGBASurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) engine::setSurfacePixel(s.get(), x, y, paint(x, y));
    return engine::Texture::createWithSurface(std::move(s));
}

inline engine::RefPtr<engine::Texture> solidTexture(int w, int h, engine::Color4B c) {
    return paintedTexture(w, h, [c](int, int) { return c; });
}

// Colours compare channel by channel within a tolerance (blending rounds).
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected,
                                       int tolerance = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance &&
        d(actual.b, expected.b) <= tolerance && d(actual.a, expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << ","
           << int(actual.a) << ") want (" << int(expected.r) << "," << int(expected.g) << ","
           << int(expected.b) << "," << int(expected.a) << ")";
}

inline constexpr engine::Color4B kBlack{0, 0, 0, 255};
inline constexpr engine::Color4B kRed{255, 0, 0, 255};
inline constexpr engine::Color4B kGreen{0, 255, 0, 255};
inline constexpr engine::Color4B kBlue{0, 0, 255, 255};
inline constexpr engine::Color4B kYellow{255, 255, 0, 255};
inline constexpr engine::Color4B kWhite{255, 255, 255, 255};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        auto& d = engine::Director::getInstance();
        d.setFrameSize(engine::Size(kFrame, kFrame));
        d.setDesignResolutionSize(kFrame, kFrame, engine::ResolutionPolicy::ShowAll);
        renderer = engine::Renderer::createOffscreen(kFrame, kFrame);
        ASSERT_TRUE(renderer);
        root = engine::Node::create();
    }
    void TearDown() override {
        root.reset();
        renderer.reset();
        engine::Director::reset();
        if (!tempDir.empty()) {
            engine::FileUtils::getInstance().setResourceRoots(savedRoots);
            std::filesystem::remove_all(tempDir);
        }
    }

    // Draws `root` as one frame on black.
    void drawFrame() {
        renderer->beginFrame();
        root->visit(*renderer, engine::AffineTransform::identity());
        renderer->endFrame();
    }
    // The frame's pixel under design point (x, y).
    engine::Color4B at(float x, float y) {
        return renderer->readPixel(static_cast<int>(x), static_cast<int>(kFrame - y));
    }

    // A fresh folder that is the first resource root (the usual roots follow it).
    std::filesystem::path makeTempRoot() {
        tempDir = std::filesystem::temp_directory_path() /
                  ("pavix-render-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(tempDir);
        std::filesystem::create_directories(tempDir);
        savedRoots = engine::FileUtils::getInstance().getResourceRoots();
        std::vector<std::string> roots{tempDir.string()};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        roots.push_back(PAVIX_TEST_FIXTURES);
        engine::FileUtils::getInstance().setResourceRoots(roots);
        return tempDir;
    }

    std::unique_ptr<engine::Renderer> renderer;
    engine::RefPtr<engine::Node> root;
    std::filesystem::path tempDir;
    std::vector<std::string> savedRoots;
};

}  // namespace rendertest
