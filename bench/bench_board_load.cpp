// Cost of building boards: loading every level file the game ships (tile map, rules,
// pieces, start fill, specials), and one full 11 by 11 board's start fill alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "board/ShippedLevels.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace {

// Called before any board is made, as level files are found through these roots. Logging is off so
// that its writes stay out of the timings.
void useGameContent() {
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    engine::setLogToStderr(false);
}

std::vector<int> shippedLevels() {
    return shippedLevelNumbers(std::string(PAVIX_SOURCE_ASSETS) + "/image/stage");
}

void BM_LoadEveryLevel(benchmark::State& state) {
    useGameContent();
    engine::Director::reset();
    const std::vector<int> levels = shippedLevels();
    if (levels.empty()) {
        state.SkipWithError("no level files in assets/image/stage");
        return;
    }
    int loaded = 0;
    for (auto _ : state) {
        for (int level : levels) {
            // Set before the call because the mode is shared static state. Level 399 gives mode 0
            // and level 400 gives mode 2.
            mData::m_CurMode = level >= 400 ? 2 : 0;
            auto board = mMapBase::createByID(level, mData::m_CurMode);
            // A null board adds nothing, so "loaded" falling below "levels" shows that some files
            // failed. The board goes out of scope here, so letting go of it is timed too.
            loaded += board ? 1 : 0;
            benchmark::DoNotOptimize(board.get());
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    // The total is divided by the iterations: 50 levels loaded in each of 10 passes give 500 / 10
    // = 50.
    state.counters["loaded"] = benchmark::Counter(loaded, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadEveryLevel)->Unit(benchmark::kMillisecond);

// A full board of six colours: every cell is drawn and checked against its neighbours.
void BM_StartFill(benchmark::State& state) {
    useGameContent();
    engine::Director::reset();
    mData::m_CurMode = 0;
    auto board = mMapBase::create();
    board->mapSize = engine::Size(11, 11);
    board->tileSize = engine::Size(68, 68);
    for (int id = 1; id <= 6; ++id) board->addItemPool(id, 1.0f / 6);
    engine::TileLayer empty;
    empty.width = empty.height = 11;
    empty.tiles.assign(121, 0);
    // Seeded once, outside the loop: successive fills go on through one random sequence, which
    // starts the same in every run.
    mMath::seed(42);
    for (auto _ : state) {
        state.PauseTiming();
        // Undoes the last fill, untimed: the pieces go, and each cell is set back to its playable
        // bit alone.
        board->itemBox->removeAllChildren();
        for (int x = 0; x < 11; ++x)
            for (int y = 0; y < 11; ++y) board->setCell(x, y, CELL_PLAYABLE);
        state.ResumeTiming();
        benchmark::DoNotOptimize(board->fillFromPool(empty));
    }
}
BENCHMARK(BM_StartFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
