#pragma once
// Level-play tests run in a fresh director with the 640 x 960 design space and one running
// scene, fresh player data, a seeded generator, captured log lines and an end-menu opener
// that records which menus open, where and with what.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/mData.h"
#include "core/mMath.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "play/EndMenus.h"
#include "play/SceneGame.h"
#include "play/mGameUI.h"
#include "support/LogCapture.h"

namespace playtest {

struct OpenedMenu {
    std::string name;
    int score = 0;
    unsigned star = 0;
};

class RecordingEndMenus : public EndMenus {
public:
    void openStoryWin(mGameUI&, int score, unsigned star, const std::vector<int>&) override {
        opened.push_back({"MenuStoryWin", score, star});
    }
    void openStepOver(mGameUI&) override { opened.push_back({"MenuStepOver"}); }
    void openStoryLose(mGameUI&) override { opened.push_back({"MenuStoryLose"}); }
    void openChallengeWin(mGameUI&, int score, unsigned star, const std::vector<int>&) override {
        opened.push_back({"MenuChallengeWin", score, star});
    }
    void openNoBrainOver(mGameUI&, int score) override {
        opened.push_back({"MenuNoBrainOver", score});
    }
    std::vector<OpenedMenu> opened;
};

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("pavix-play-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::create_directories(m_dir);
        engine::SettingsStore::getInstance().open((m_dir / "settings").string());
        engine::Director::reset();
        mData::restoreInitialValues();
        mMath::seed(7);
        auto& d = engine::Director::getInstance();
        d.setFrameSize(engine::Size(640, 960));
        d.setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        d.runWithScene(scene.get());
        layer = engine::Layer::create();
        scene->addChild(layer.get());
        m_logCapture.emplace(logText);
        setEndMenus(&menus);
    }
    void TearDown() override {
        setEndMenus(nullptr);
        levelScene.reset();
        layer.reset();
        scene.reset();
        engine::Director::reset();
        m_logCapture.reset();
        mData::restoreInitialValues();
        engine::SettingsStore::getInstance().clear();
        std::filesystem::remove_all(m_dir);
    }

    // A display of the mode for a level as the board's loader builds it, standing in the
    // level scene's layer at z 2.
    engine::RefPtr<mGameUI> makeHud(Game_Type mode, int level, int moves = 20,
                                    std::vector<_SingelTarget> targets = {{1, 10}},
                                    _BossData boss = {}) {
        mData::m_CurSelLevel = level;
        auto hud = mGameUI::createByType(mode);
        if (!hud) return nullptr;
        hud->make();
        hud->setData(targets, moves, boss);
        hud->setLevel(level);
        layer->addChild(hud.get(), 2);
        return hud;
    }

    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance().step(dt);
    }

    // The level scene of a mode for a level, running for some frames; its display (null when
    // it made none).
    mGameUI* startLevel(Game_Type mode, int level = 6, int frames = 2) {
        mData::m_CurSelLevel = level;
        levelScene = SceneGame::scene(mode);
        engine::Director::getInstance().replaceScene(levelScene.get());
        step(1 / 60.f, frames);
        return mGameUI::getInstance();
    }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Layer> layer;
    engine::RefPtr<engine::Scene> levelScene;  // the one startLevel runs
    RecordingEndMenus menus;
    std::string logText;
    std::filesystem::path m_dir;

private:
    std::optional<testsupport::LogCapture> m_logCapture;
};

}  // namespace playtest
