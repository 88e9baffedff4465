#pragma once
// The story dialogue driver of a level: it exists while the level's conversation runs. The
// board keeps it and asks it for one line after another ("dialog1", "dialog2", ...); the
// driver reads each, makes the overlay with the first one and says when a tap asked for
// the next line. Broken lines (fewer than four fields) are skipped with a log line.
#include <string>

#include "board/mMapDialogNode.h"
#include "engine/scene/Node.h"

class mMapBase;

class mMapDialog : public engine::Node {
public:
    static engine::RefPtr<mMapDialog> create();
    bool init() override;

    // Whether the board's level file has a conversation ("dialog1" not empty).
    static bool isHaveDialog(mMapBase* board);
    void setMap(mMapBase* board) { map = board; }

    // Reads the line of the number (or, past broken ones, the next good line, `step` moving
    // on with it); false at the first empty number: the conversation is over.
    bool makeDialogByStep(int step);
    // Takes a line apart; false (and a log line) when it has fewer than four fields.
    bool makeDialogByString(const std::string& line);
    // A tap asked for the next line: the driver is ready again.
    void check();
    // Ends the conversation at once, as if its last line had been read.
    void finish();

    // The overlay stands above everything of the level scene.
    static constexpr int kOverlayZ = 99999;

    int face = 0;
    int side = 0;
    std::string text;
    int step = 0;
    bool ready = true;
    mMapBase* map = nullptr;
    engine::RefPtr<mMapDialogNode> node;
};
