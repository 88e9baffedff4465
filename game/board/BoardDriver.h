#pragma once
// Plays a level headless, frame by frame at 1/60 s: loads the board into a scene of its
// own, makes swaps through the board's touch control (two taps), waits for the turn to
// settle and reports the score, the moves used, the targets left and a digest of the
// grid. With a seed and a list of moves it always plays the same game. The level checker,
// the tests and the benchmarks use it; so does the boarddriver program.
#include <cstdint>
#include <string>
#include <vector>

#include "board/mMapBase.h"
#include "engine/scene/Scene.h"

class BoardDriver {
public:
    // One swap: the piece at (x, y) with its neighbour at (x + dx, y + dy).
    struct Move {
        int x = 0, y = 0, dx = 1, dy = 0;
    };
    struct Result {
        int score = 0;
        int movesUsed = 0;
        int targetsLeft = 0;
        bool won = false;
        bool outOfMoves = false;
        std::uint64_t digest = 0;
    };

    static constexpr float kFrame = 1.0f / 60;
    // Frames a turn may take before the driver gives up on it (a board that never settles).
    static constexpr int kMaxFramesPerTurn = 60 * 120;

    BoardDriver();
    ~BoardDriver();

    // Loads a level in a mode with the generator seeded; false when the level is refused.
    // Levels with a story conversation or a tutorial skip them (both need a player).
    bool load(int level, int mode, std::uint32_t seed);
    mMapBase* board() const { return m_board.get(); }

    // Steps frames until the board stands and waits for the player; false when the level
    // ended (won or out of moves) or the turn did not settle within the frame budget.
    bool waitStable();
    // Plays one swap by two taps; false when the swap was refused or the board is not
    // waiting for the player. The turn runs to its settle.
    bool play(const Move& move);
    // A random allowed swap that forms a run (from mMath), or, when none exists or with the
    // given chance in percent, any allowed swap. False when nothing can be swapped.
    bool pickMove(Move& out, int anyChancePercent = 0);
    // Every allowed swap, and those that form a run.
    std::vector<Move> allowedMoves(bool formingRunOnly) const;

    void step(int frames = 1);
    Result result() const;
    // FNV-1a over the grid words, the score and the moves left.
    std::uint64_t digest() const;
    // "" when the board is consistent: every piece on the grid sits in a playable cell of
    // the map under its cell's tag, its cell names its id and is occupied, and no other
    // cell is occupied or names an id. Otherwise the first fault found.
    static std::string consistencyFault(const mMapBase& board);

    int framesRun() const { return m_frames; }
    // Runs consistencyFault after every frame and keeps the first fault.
    void setCheckEveryFrame(bool on) { m_checkEveryFrame = on; }
    const std::string& firstFault() const { return m_fault; }
    // Logic-only play: the board's moves land at once and its waves skip their delay, so
    // a turn takes a few frames instead of seconds of animation. Set before load.
    void setLogicOnly(bool on);
    bool isLogicOnly() const { return m_logicOnly; }

private:
    bool ended() const;
    void dropBoard();
    // A finger down and up at a point of the world.
    void tap(engine::Vec2 world);

    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<mMapBase> m_board;
    int m_startMoves = 0;
    int m_frames = 0;
    int m_touchId = 0;
    bool m_checkEveryFrame = false;
    bool m_logicOnly = false;
    std::string m_fault;
};
