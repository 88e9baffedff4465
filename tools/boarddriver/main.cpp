// pavix_boarddriver: plays one level headless at 1/60 s a frame.
//   pavix_boarddriver <level> [--mode N] [--seed S] [--random N] [--moves x,y,dx,dy;...]
//                     [--check] [--logic-only] [--moves-per-second] [--games G]
// Given moves are played first, then N random moves (swaps that form a run). Prints one
// line a game: level, score, moves used, targets left, won, out of moves, frames and the
// digest. --games plays G games with the seeds S, S+1, ... in one process, each as a run of
// its own seed would play it. --logic-only lands every move at once (a turn takes a few
// frames); --moves-per-second adds a last line with the moves played by all games, their
// time and the moves per second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardDriver.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: pavix_boarddriver <level> [--mode 0|1|2] [--seed S] [--random N]\n"
                 "                         [--moves x,y,dx,dy;...] [--check] [--logic-only]\n"
                 "                         [--moves-per-second] [--games G]\n");
    return 2;
}

bool parseMoves(const std::string& text, std::vector<BoardDriver::Move>& out) {
    std::stringstream all(text);
    std::string one;
    while (std::getline(all, one, ';')) {
        if (one.empty()) continue;
        BoardDriver::Move m;
        if (std::sscanf(one.c_str(), "%d,%d,%d,%d", &m.x, &m.y, &m.dx, &m.dy) != 4) return false;
        out.push_back(m);
    }
    return true;
}

struct GameOptions {
    int level;
    int mode;
    const std::vector<BoardDriver::Move>& moves;
    int randomMoves;
};

// What the games played so far add up to.
struct Tally {
    int played = 0;
    long long frames = 0;
    double seconds = 0;
    double cpuSeconds = 0;
};

// Plays one game with the seed and prints its line; false when the level cannot be loaded.
bool playGame(BoardDriver& driver, const GameOptions& o, unsigned seed, Tally& total) {
    if (!driver.load(o.level, o.mode, seed)) return false;
    int refused = 0, played = 0;
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuStarted = std::clock();
    for (const BoardDriver::Move& m : o.moves) {
        if (driver.play(m))
            ++played;
        else
            ++refused;
    }
    for (int i = 0; i < o.randomMoves; ++i) {
        BoardDriver::Move m;
        if (!driver.waitStable() || !driver.pickMove(m)) break;
        if (driver.play(m)) ++played;
    }
    driver.waitStable();
    total.seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    total.cpuSeconds += static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
    total.played += played;
    total.frames += driver.framesRun();
    const BoardDriver::Result r = driver.result();
    std::printf(
        "level %d score %d moves %d targets_left %d won %d out_of_moves %d frames %d refused %d "
        "digest %016llx\n",
        o.level, r.score, r.movesUsed, r.targetsLeft, r.won ? 1 : 0, r.outOfMoves ? 1 : 0,
        driver.framesRun(), refused, static_cast<unsigned long long>(r.digest));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // The level is a number; "--help" or a typo would otherwise quietly play level 0.
    char* end = nullptr;
    const long parsed = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || parsed < 0 || parsed > 100000) return usage();
    const int level = static_cast<int>(parsed);
    int mode = level >= 400 ? 2 : 0;
    unsigned seed = 1;
    int randomMoves = 0;
    bool check = false;
    bool logicOnly = false;
    bool timing = false;
    int games = 1;
    std::vector<BoardDriver::Move> moves;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--mode" && hasValue)
            mode = std::atoi(argv[++i]);
        else if (arg == "--seed" && hasValue)
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--random" && hasValue)
            randomMoves = std::atoi(argv[++i]);
        else if (arg == "--moves" && hasValue) {
            if (!parseMoves(argv[++i], moves)) return usage();
        } else if (arg == "--check")
            check = true;
        else if (arg == "--logic-only")
            logicOnly = true;
        else if (arg == "--moves-per-second")
            timing = true;
        else if (arg == "--games" && hasValue)
            games = std::atoi(argv[++i]);
        else
            return usage();
    }
    if (games < 1 || games > 100000) return usage();

    engine::setLogToStderr(false);
    engine::FileUtils::getInstance().setResourceRoots(
        {PAVIX_GENERATED_ASSETS, PAVIX_SOURCE_ASSETS});
    // A settings store in memory only: the driver never touches the player's save, nor
    // the disk (a key collected mid-game saves at once in the real game).
    engine::SettingsStore::getInstance().openInMemory();
    mData::restoreInitialValues();
    // Nobody listens to a headless game.
    mMusic::setEffectOn(false);

    BoardDriver driver;
    driver.setLogicOnly(logicOnly);
    driver.setCheckEveryFrame(check);
    GameOptions options{level, mode, moves, randomMoves};
    Tally total;
    for (int g = 0; g < games; ++g) {
        // Every game starts from a fresh save, as a run of its own seed would.
        if (g > 0) {
            engine::SettingsStore::getInstance().clear();
            mData::restoreInitialValues();
        }
        if (!playGame(driver, options, seed + static_cast<unsigned>(g), total)) {
            std::fprintf(stderr, "level %d could not be loaded\n", level);
            return 1;
        }
        if (!driver.firstFault().empty()) break;
    }
    // The processor time is the figure to compare on a busy machine.
    if (timing)
        std::printf(
            "played %d seconds %.6f cpu_seconds %.6f moves_per_second %.0f cpu_moves_per_second "
            "%.0f frames_per_move %.1f\n",
            total.played, total.seconds, total.cpuSeconds,
            total.seconds > 0 ? total.played / total.seconds : 0.0,
            total.cpuSeconds > 0 ? total.played / total.cpuSeconds : 0.0,
            total.played > 0 ? static_cast<double>(total.frames) / total.played : 0.0);
    if (!driver.firstFault().empty()) {
        std::fprintf(stderr, "inconsistent board: %s\n", driver.firstFault().c_str());
        return 3;
    }
    return 0;
}
