#pragma once
// The tutorial driver of a level: a child of the board while the level's tutorial runs. It
// reads the steps ("help1", "help2", ...) one after another, shows each over the level
// scene, hands it every touch (it sits above every other handler) and tells it what happens
// on the board: a piece removed, frozen, replaced or counted up, the boss hurt, a booster
// pressed. A step whose event came is removed at the end of that frame; the board asks for
// the next one on its next idle frame, and the first missing number ends the tutorial.
#include <string>
#include <vector>

#include "board/mMapHelpNode.h"
#include "engine/scene/Layer.h"

class mMapBase;

class mMapHelp : public engine::Layer {
public:
    static engine::RefPtr<mMapHelp> create();
    bool init() override;
    void registerWithTouchDispatcher() override;
    void onExit() override;

    // Whether the board's level file has a tutorial ("help1" not empty).
    static bool isHaveHelp(mMapBase* board);
    // The step of a number, built, or none when the level has no text for it.
    static engine::RefPtr<mMapHelpNode> makeHelpByStep(int step, mMapBase* board);
    static engine::RefPtr<mMapHelpNode> makeHelpByString(const std::string& text, mMapBase* board);
    static engine::RefPtr<mMapHelpNode> makeHelpByScript(const HelpScript& script, mMapBase* board);
    // Whether a step's script can ever complete: a kind that watches a cell needs one.
    static bool isUsable(const HelpScript& script);

    // The board's idle frame: asks for the next step when ready and none shows. Broken
    // steps are skipped with a log line. False when the tutorial is over (no next step).
    bool nextStep(mMapBase* board);
    // End of every board frame: a finished step goes and the driver is ready again.
    void check();
    // Ends the tutorial at once: the step goes, the driver leaves the board and the board
    // drops it, so touches reach the game again. For headless players and level ends.
    void finish();

    void onDelItem(engine::Vec2 cell);
    void onFreezeItem(engine::Vec2 cell);
    void onItemAdd(engine::Vec2 cell);
    void onChangeItem(engine::Vec2 cell);
    void onBossHurt();
    void onClickItem();
    void onClick();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    static constexpr int kTouchPriority = -1000;
    // The step stands over the board and the display, below the menus.
    static constexpr int kStepZ = 100;

    int stepIndex = 0;
    bool isReady = true;
    engine::RefPtr<mMapHelpNode> helpNode;

    // The board's events seen so far, in order, as (kind, cell): 0 removed, 1 frozen,
    // 2 counted up, 3 replaced, 4 boss hurt, 5 booster pressed.
    struct Event {
        int kind;
        engine::Vec2 cell;
    };
    const std::vector<Event>& getEvents() const { return m_events; }

    // Ends the tutorial once the level is won or out of moves: the end menus need the touches.
    void update(float dt) override;

private:
    mMapBase* board() const;

    std::vector<Event> m_events;
};
