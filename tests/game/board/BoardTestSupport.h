#pragma once
// Board tests load levels from tests/fixtures/levels (then the game's own content), with
// an empty settings store, fresh player data, a seeded generator, a running scene to hold
// the board and a host that records what the board tells the level scene. AudioBoardTest
// adds a recording audio backend, for the tests that listen to what the board plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardHost.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/TextCount.h"

class RecordingBoardHost : public BoardHost {
public:
    engine::Node* getItemFlyLayer() override { return flyLayer; }
    void complateByTye(int type, int value) override { achievements.emplace_back(type, value); }

    engine::Node* flyLayer = nullptr;
    std::vector<std::pair<int, int>> achievements;
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fu = engine::FileUtils::getInstance();
        m_roots = fu.getResourceRoots();
        fu.setResourceRoots({std::string(PAVIX_TEST_FIXTURES) + "/levels", PAVIX_GENERATED_ASSETS,
                             PAVIX_SOURCE_ASSETS});
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_dir = std::filesystem::temp_directory_path() /
                ("pavix-board-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::create_directories(m_dir);
        engine::SettingsStore::getInstance().open((m_dir / "settings").string());
        mData::restoreInitialValues();
        mMath::seed(mMath::kDefaultSeed);
        m_logCapture.emplace(logText);
        engine::Director::reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene.get());
        flyLayer = engine::Node::create();
        scene->addChild(flyLayer.get(), 3);
        host.flyLayer = flyLayer.get();
        setBoardHost(&host);
    }

    void TearDown() override {
        setBoardHost(nullptr);
        flyLayer.reset();
        scene.reset();
        engine::Director::reset();
        m_logCapture.reset();
        engine::SettingsStore::getInstance().clear();
        mData::restoreInitialValues();
        engine::FileUtils::getInstance().setResourceRoots(m_roots);
        std::filesystem::remove_all(m_dir);
    }

    // The board of a level in a mode, as the level scene builds it (mode set first).
    engine::RefPtr<mMapBase> load(int level, int mode = Game_Type_Story) {
        mData::m_CurMode = mode;
        return mMapBase::createByID(level, mode);
    }

    // Runs frames of 1/60 s.
    void step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60)
            engine::Director::getInstance().step(1.0f / 60);
    }

    bool logged(const std::string& text) const { return logText.find(text) != std::string::npos; }
    int countLogged(const std::string& text) const { return testsupport::countOf(logText, text); }

    // Where cell (x, y) of a board stands on the screen.
    static engine::Vec2 onScreen(const mMapBase& board, int x, int y) {
        return board.convertToWorldSpace(
            board.cellCentre(engine::Vec2(static_cast<float>(x), static_cast<float>(y))));
    }
    // A tap at a point of the screen, through the engine's dispatcher as a finger makes it.
    void tapAt(engine::Vec2 at) {
        auto& touches = engine::Director::getInstance().getTouchDispatcher();
        touches.touchBegan(++touchId, at);
        touches.touchEnded(touchId, at);
    }

    std::string logText;
    RecordingBoardHost host;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Node> flyLayer;
    int touchId = 0;

private:
    std::vector<std::string> m_roots;
    std::filesystem::path m_dir;
    std::optional<testsupport::LogCapture> m_logCapture;
};

// A hand-built board of columns by rows cells of 68 with nothing on it, every cell playable
// unless asked otherwise; not yet in a scene.
inline engine::RefPtr<mMapBase> makeBlankBoard(int columns, int rows, bool playable = true) {
    auto board = mMapBase::create();
    board->mapSize = engine::Size(static_cast<float>(columns), static_cast<float>(rows));
    board->tileSize = engine::Size(68, 68);
    if (playable)
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) board->addCellBits(x, y, CELL_PLAYABLE);
    return board;
}

// A board test whose sounds go to a recording backend instead of the speakers.
class AudioBoardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().setBackend(nullptr);
        audio = nullptr;
        BoardTest::TearDown();
    }

    // The files of the effects played, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& c : audio->calls)
            if (c.op == "playEffect") out.push_back(c.path);
        return out;
    }
    // How many effects played a file whose path holds name.
    int sounds(const std::string& name) const {
        int n = 0;
        for (const auto& e : effects()) n += e.find(name) != std::string::npos ? 1 : 0;
        return n;
    }
    bool played(const std::string& name) const { return sounds(name) > 0; }

    engine::RecordingAudioBackend* audio = nullptr;  // owned by the audio engine
};

// Whether any row or column holds three equal pieces of ids 1-12 in a row.
inline bool hasRunOfThree(const mMapBase& board) {
    for (int y = 0; y < board.rows(); ++y) {
        for (int x = 0; x < board.columns(); ++x) {
            const CellBits id = board.getCell(x, y) & CELL_ITEM_MASK;
            if (id < 1 || id > 12) continue;
            if ((board.getCell(x + 1, y) & CELL_ITEM_MASK) == id &&
                (board.getCell(x + 2, y) & CELL_ITEM_MASK) == id)
                return true;
            if ((board.getCell(x, y + 1) & CELL_ITEM_MASK) == id &&
                (board.getCell(x, y + 2) & CELL_ITEM_MASK) == id)
                return true;
        }
    }
    return false;
}
