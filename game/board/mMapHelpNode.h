#pragma once
// One step of a story tutorial on the screen: a dark mask with holes over what the step is
// about, the step's text in a box, a finger that taps one place or walks between two, and
// the rule for every touch: passed on to the game, given to the board (or the booster
// picker), or swallowed. It records when the event it waits for has come; the tutorial
// driver removes it then. It takes no touches of its own: the driver hands them over.
#include <cstdint>
#include <string>
#include <vector>

#include "board/TutorialScript.h"
#include "engine/base/Types.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/touch/Touch.h"
#include "toolkit/BaseDialog.h"

class mMapBase;

class mMapHelpNode : public engine::LayerColor {
public:
    static engine::RefPtr<mMapHelpNode> create();
    bool init() override;

    void setMap(mMapBase* board) { this->board = board; }
    void setDialog(const std::string& text, const std::string& word);
    // Rectangle lists come as point pairs (x, y), (w, h); the cell list as one point a cell.
    void setPointRects(const std::vector<engine::Vec2>& panel,
                       const std::vector<engine::Vec2>& screen,
                       const std::vector<engine::Vec2>& cells);
    void setTouchRects(const std::vector<engine::Vec2>& panel,
                       const std::vector<engine::Vec2>& screen,
                       const std::vector<engine::Vec2>& cells);
    void setTarget(int kind, const std::string& value);
    // One point an entry: the corners of the first half of the panel and screen entries,
    // then the centre of every cell.
    void setFinger(const std::vector<engine::Vec2>& panel, const std::vector<engine::Vec2>& screen,
                   const std::vector<engine::Vec2>& cells);
    void makeIt();

    // True when the touch is swallowed (given to the board, a click, or nothing).
    bool mTouchBegan(engine::Touch* touch);
    void mTouchMoved(engine::Touch* touch);
    void mTouchEnded(engine::Touch* touch);

    void onDelItem(engine::Vec2 cell);
    void onFreezeItem(engine::Vec2 cell);
    void onChangeItem(engine::Vec2 cell);
    void onItemAdd(engine::Vec2 cell);
    void onBossHurt();
    void onClick();
    void onClickItem();

    // Screen quantities of the board and the display's top panel.
    engine::Vec2 boardOrigin() const;
    float boardScale() const;
    engine::Vec2 panelOrigin() const;
    // A cell's hole in the mask (one board unit inside the cell) and its whole area, as
    // (corner, size) in screen coordinates.
    void cellHole(engine::Vec2 cell, engine::Vec2& corner, engine::Vec2& size) const;
    void cellArea(engine::Vec2 cell, engine::Vec2& corner, engine::Vec2& size) const;
    engine::Vec2 cellMiddle(engine::Vec2 cell) const;

    BaseDialog* getDialogBox() const { return dialogBox.get(); }
    engine::Node* getMask() const { return mask.get(); }

    static constexpr std::uint8_t kMaskOpacity = 200;
    static constexpr float kPopTime = 0.1f;

    bool isDone = false;
    mMapBase* board = nullptr;
    engine::RefPtr<engine::Sprite> finger;
    std::string dialogText;
    engine::Vec2 dialogPos;
    std::vector<engine::Vec2> maskRects;
    std::vector<engine::Vec2> passRects;
    std::vector<engine::Vec2> boardRects;
    std::vector<engine::Vec2> fingerPoints;
    int targetKind = HELP_TARGET_DEL;
    std::string targetValue;
    engine::Vec2 delCell, changeCell, freezeCell, addCell;

    mMapHelpNode() = default;

private:
    // Panel and screen rectangles, in screen coordinates, appended as pairs to out.
    void addRects(const std::vector<engine::Vec2>& points, engine::Vec2 offset,
                  std::vector<engine::Vec2>& out) const;
    // Whether the watched cell is the cell of the event.
    void completeOnCell(int kind, engine::Vec2 watched, engine::Vec2 cell);
    // The booster bar's open target picker, or none: while one is open, a touch on an
    // allowed cell picks the booster's target instead of touching the board.
    engine::TargetedTouchDelegate* openPicker() const;

    engine::RefPtr<engine::Node> mask;
    engine::RefPtr<BaseDialog> dialogBox;
};
