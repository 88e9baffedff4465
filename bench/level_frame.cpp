// The cost of one frame of a busy level: the level scene of a story level with its board,
// heads-up display and the projectiles of the end-of-level bonus in flight (each move left
// flies from the move counter to a cell and the power-ups it leaves fire their own), as
// the game steps it at 1/60 s in a 720 x 1280 window. Measured without the draw, and with
// the software renderer drawing the frame. Only frames with projectiles in flight are
// timed; when the bonus is over the level is built again, untimed.
#include <benchmark/benchmark.h>

#include <memory>

#include "board/BoardHost.h"
#include "board/mMapBase.h"
#include "core/AppDelegate.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mSave.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "play/EndMenus.h"
#include "play/LevelMousePlayer.h"
#include "play/SceneGame.h"
#include "play/mGameUI.h"

namespace {

constexpr int kFrameWidth = 720;
constexpr int kFrameHeight = 1280;
constexpr float kFrame = 1.0f / 60;
constexpr int kSwapsBeforeTheWin = 3;

// The end screens would stop the level; here the bonus just runs out.
class NoEndMenus : public EndMenus {
public:
    void openStoryWin(mGameUI&, int, unsigned, const std::vector<int>&) override {}
    void openStepOver(mGameUI&) override {}
    void openStoryLose(mGameUI&) override {}
    void openChallengeWin(mGameUI&, int, unsigned, const std::vector<int>&) override {}
    void openNoBrainOver(mGameUI&, int) override {}
};

class BusyLevel {
public:
    explicit BusyLevel(int level) : m_level(level) {
        engine::FileUtils::getInstance().setResourceRoots(
            {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
        engine::setLogToStderr(false);
        engine::SettingsStore::getInstance().openInMemory();
        setEndMenus(&m_menus);
    }
    ~BusyLevel() {
        engine::Director::reset();
        setEndMenus(nullptr);
        engine::SettingsStore::getInstance().clear();
    }

    // A level scene on its way through the bonus, with projectiles flying. The first one
    // sets up the frame; later ones replace the scene, as the loading scene does.
    bool start() {
        m_board = nullptr;
        mData::restoreInitialValues();
        mData::m_WIDTH = AppDelegate::kDesignWidth;
        mData::m_HEIGHT = AppDelegate::designHeightForFrame(kFrameWidth, kFrameHeight);
        if (!m_scene) {
            engine::Director::reset();
            engine::Director& director = engine::Director::getInstance();
            director.setFrameSize(engine::Size(kFrameWidth, kFrameHeight));
            director.setDesignResolutionSize(static_cast<float>(mData::m_WIDTH),
                                             static_cast<float>(mData::m_HEIGHT),
                                             engine::ResolutionPolicy::ShowAll);
        }
        mMath::seed(5);
        mData::m_CurSelLevel = m_level;
        // The story conversation waits for taps; this measures the play after it.
        mSave::setIntForKey("USERDATA_StageDialog", m_level);
        m_scene = SceneGame::scene(Game_Type_Story);
        engine::Director& director = engine::Director::getInstance();
        if (director.getRunningScene())
            director.replaceScene(m_scene.get());
        else
            director.runWithScene(m_scene.get());
        director.step(0);
        SceneGame* game = dynamic_cast<SceneGame*>(m_scene->getChildren().front().get());
        m_board = game ? game->getBoard() : nullptr;
        if (!m_board || !m_board->gameUI) return false;
        // A few swaps first, so pieces fall and the display counts.
        LevelMousePlayer mouse;
        for (int swaps = 0; swaps < kSwapsBeforeTheWin;) {
            if (!settle()) return false;
            auto swap = LevelMousePlayer::pickSwap(*m_board);
            if (!swap || !mouse.play(*m_board, *swap, true)) return false;
            ++swaps;
        }
        if (!settle()) return false;
        // Every target met: the board starts its bonus with the moves left.
        for (BoardTargetCounter* target : m_board->gameUI->getTargetNodes())
            target->addNum(target->getRequired() - target->getCollected());
        for (int i = 0; i < 60 * 30 && !busy(); ++i) step();
        return busy();
    }

    bool busy() const {
        if (!m_board || m_board->getBullets().empty()) {
            engine::Node* fly = SceneGame::getItemFlyLayer();
            return fly && fly->getChildrenCount() > 0;
        }
        return true;
    }
    bool over() const {
        auto* hud = mGameUI::getInstance();
        return !hud || hud->getShowOver();
    }
    int inFlight() const {
        engine::Node* fly = SceneGame::getItemFlyLayer();
        return static_cast<int>(m_board ? m_board->getBullets().size() : 0) +
               (fly ? fly->getChildrenCount() : 0);
    }
    static void step() { engine::Director::getInstance().step(kFrame); }

    // Steps, untimed, to the next frame worth timing, rebuilding the level when its bonus
    // has run out. False when no busy frame can be reached.
    bool toNextBusyFrame() {
        for (int i = 0; i < 60 * 60; ++i) {
            if (busy()) return true;
            if (over() && !start()) return false;
            if (!busy()) step();
        }
        return busy();
    }

private:
    bool settle() {
        for (int i = 0; i < 60 * 60; ++i) {
            if (LevelMousePlayer::isWaiting(*m_board)) return true;
            step();
        }
        return false;
    }

    int m_level;
    NoEndMenus m_menus;
    engine::RefPtr<engine::Scene> m_scene;
    mMapBase* m_board = nullptr;
};

void runBusyFrames(benchmark::State& state, bool draw) {
    BusyLevel level(static_cast<int>(state.range(0)));
    if (!level.start()) {
        state.SkipWithError("the level never got busy");
        return;
    }
    std::unique_ptr<engine::Renderer> renderer;
    if (draw) {
        renderer = engine::Renderer::createOffscreen(kFrameWidth, kFrameHeight);
        if (!renderer) {
            state.SkipWithError("no software renderer");
            return;
        }
    }
    long projectiles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ok = level.toNextBusyFrame();
        projectiles += level.inFlight();
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the level stopped getting busy");
            break;
        }
        engine::Director& director = engine::Director::getInstance();
        director.step(kFrame);
        if (renderer) director.drawScene(*renderer);
    }
    state.counters["in_flight"] =
        benchmark::Counter(static_cast<double>(projectiles), benchmark::Counter::kAvgIterations);
}

void BM_LevelFrame(benchmark::State& state) {
    runBusyFrames(state, false);
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameWithSoftwareDraw(benchmark::State& state) {
    runBusyFrames(state, true);
}
BENCHMARK(BM_LevelFrameWithSoftwareDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
