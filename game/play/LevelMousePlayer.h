#pragma once
// Plays a level the way a person does with a mouse: it finds a swap that completes a run
// (the level's targets first) and drags one piece into its neighbour, or clicks both, with
// the left button at the window pixels over the two cells. The presses go through the
// engine's mouse-as-touch path, so the board hears exactly what a player's mouse gives it.
// The level-play tests, the frame benchmark and demonstrations use it.
#include <optional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/MouseTouch.h"

class mMapBase;

class LevelMousePlayer {
public:
    // The piece at (x, y) with its neighbour at (x + dx, y + dy).
    struct Swap {
        int x = 0, y = 0, dx = 1, dy = 0;
        int formsId = 0;  // the piece id of the run it completes
    };

    // The board waits for a move: settled, nothing falling or swapping, the level not over.
    static bool isWaiting(const mMapBase& board);
    // The level's story conversation is on screen; a tap anywhere moves it on.
    static bool isTalking(const mMapBase& board);
    // Every allowed swap that completes a run, in cell order.
    static std::vector<Swap> runSwaps(mMapBase& board);
    // One of them, preferring runs of a target piece still wanted; none when no swap forms
    // a run.
    static std::optional<Swap> pickSwap(mMapBase& board);

    // The window pixel (origin top-left) over a point of design space, and over a cell's
    // centre.
    static engine::Vec2 pixelOfDesign(engine::Vec2 design);
    static engine::Vec2 pixelOfCell(const mMapBase& board, int x, int y);

    // Plays the swap by a drag (press, move across, release) or by two clicks. True when
    // the board took it.
    bool play(mMapBase& board, const Swap& swap, bool drag);
    // A click with the left button at a window pixel.
    void click(engine::Vec2 pixel);

private:
    engine::MouseTouch m_mouse;
};
