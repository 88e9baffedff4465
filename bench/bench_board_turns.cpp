// The turn cycle's costs: the possible-move search on a full 11 by 11 board (goal: under
// 5 us), and whole moves played headless through the board driver at 1/60 s a frame,
// cascades included, animated and logic-only (reported as moves per second; goal for the
// logic-only board: over 50,000).
#include <benchmark/benchmark.h>

#include "board/BoardDriver.h"
#include "board/BoardHudHeadless.h"
#include "board/mMapBase.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Director.h"

namespace {

void useGameContent() {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    engine::setLogToStderr(false);
}

// A full board of colours in a pattern with no run, every cell playable.
engine::RefPtr<mMapBase> fullBoard(int colours) {
    auto board = mMapBase::create();
    board->mapSize = engine::Size(11, 11);
    board->tileSize = engine::Size(68, 68);
    mMath::seed(3);
    for (int x = 0; x < 11; ++x) {
        for (int y = 0; y < 11; ++y) {
            int id = 0;
            do {
                id = 1 + mMath::random(colours);
            } while ((x >= 2 && static_cast<int>(board->getCell(x - 1, y) & CELL_ID_MASK) == id &&
                      static_cast<int>(board->getCell(x - 2, y) & CELL_ID_MASK) == id) ||
                     (y >= 2 && static_cast<int>(board->getCell(x, y - 1) & CELL_ID_MASK) == id &&
                      static_cast<int>(board->getCell(x, y - 2) & CELL_ID_MASK) == id));
            board->setCell(x, y, CELL_PLAYABLE | CELL_OCCUPIED | static_cast<CellBits>(id));
        }
    }
    return board;
}

void BM_PossibleMoveSearch(benchmark::State& state) {
    engine::setLogToStderr(false);
    auto board = fullBoard(static_cast<int>(state.range(0)));
    std::vector<mMapBase::PointList> lists;
    for (auto _ : state) {
        lists.clear();
        board->check(lists);
        benchmark::DoNotOptimize(lists.data());
    }
    state.counters["moves"] = static_cast<double>(lists.size());
}
BENCHMARK(BM_PossibleMoveSearch)->Arg(4)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_AnyPossibleMove(benchmark::State& state) {
    engine::setLogToStderr(false);
    auto board = fullBoard(6);
    for (auto _ : state) benchmark::DoNotOptimize(board->hasPossibleMove());
}
BENCHMARK(BM_AnyPossibleMove)->Unit(benchmark::kMicrosecond);

// Whole moves through the driver, cascades included: range(0) is the level, range(1) 1 for
// a logic-only board (moves land at once) and 0 for the animated one. A game that ends is
// started again with the next seed, outside the timing.
void BM_HeadlessMoves(benchmark::State& state) {
    useGameContent();
    engine::SettingsStore::getInstance().openInMemory();
    mData::restoreInitialValues();
    mMusic::setEffectOn(false);  // nobody listens to a headless game
    engine::Director::reset();
    const int level = static_cast<int>(state.range(0));
    const int mode = level >= 400 ? Game_Type_Time : Game_Type_Story;
    BoardDriver driver;
    driver.setLogicOnly(state.range(1) != 0);
    std::uint32_t seed = 1;
    if (!driver.load(level, mode, seed)) {
        state.SkipWithError("level cannot be loaded");
        return;
    }
    std::int64_t moves = 0, frames = 0;
    for (auto _ : state) {
        BoardDriver::Move m;
        if (!driver.waitStable() || !driver.pickMove(m)) {
            frames += driver.framesRun();
            state.PauseTiming();
            driver.load(level, mode, ++seed);
            state.ResumeTiming();
            continue;
        }
        driver.play(m);
        ++moves;
    }
    frames += driver.framesRun();
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["frames/move"] =
        moves ? static_cast<double>(frames) / static_cast<double>(moves) : 0;
}
BENCHMARK(BM_HeadlessMoves)
    ->ArgNames({"level", "logic"})
    ->Args({400, 0})
    ->Args({9, 0})
    ->Args({400, 1})
    ->Args({9, 1})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Args({10, 1})
    ->Args({12, 1})
    ->Args({5, 1})
    ->Args({11, 1})
    ->Args({61, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
