/*
 * Shows one tutorial step and decides when it is complete. The setters translate script data,
 * given relative to the top panel, the screen or board cells, into world coordinates, and makeIt
 * builds the mask, text box and finger from them. Touches come from the driver: each is let
 * through, handed to the board's controls or swallowed, depending on the rectangle it hits. Board
 * events are compared with the step's target and can set isDone, which the driver reads to remove
 * the step.
 */
#include "board/mMapHelpNode.h"

#include "board/mMapBase.h"
#include "board/mMapProps.h"
#include "board/mMapTouchControl.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mTools.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/ClipNode.h"
#include "engine/render/DrawNode.h"
#include "engine/scene/Director.h"

namespace {

bool inRect(const std::vector<engine::Vec2>& rects, std::size_t pair, engine::Vec2 p) {
    // Rectangles lie in a flat list as corner, size, corner, size, so pair 1 is found at indexes 2
    // and 3. Nothing is checked here: the caller must make sure that both entries exist.
    const engine::Vec2 corner = rects[2 * pair], size = rects[2 * pair + 1];
    return engine::Rect(corner.x, corner.y, size.x, size.y).containsPoint(p);
}

}  // namespace

engine::RefPtr<mMapHelpNode> mMapHelpNode::create() {
    return engine::makeRef<mMapHelpNode>();
}

bool mMapHelpNode::init() {
    const engine::Size screen = engine::Director::getInstance().getWinSize();
    // The layer's own colour is fully transparent. The darkness comes from the clipped layer in
    // makeIt, which can have holes.
    if (!engine::LayerColor::initWithColor(engine::Color4B{0, 0, 0, 0}, screen.width,
                                           screen.height))
        return false;
    // The driver hands the touches over; the step registers nothing itself.
    setTouchEnabled(false);
    isDone = false;
    // Cleared here, so setMap has to come after creation and before any setter that needs the
    // board's place or size.
    board = nullptr;
    finger.reset();
    dialogText.clear();
    dialogPos = engine::Vec2();
    maskRects.clear();
    passRects.clear();
    boardRects.clear();
    fingerPoints.clear();
    targetKind = HELP_TARGET_DEL;
    targetValue.clear();
    delCell = changeCell = freezeCell = addCell = engine::Vec2();
    return true;
}

void mMapHelpNode::setDialog(const std::string& text, const std::string& word) {
    // Empty text leaves both the old text and the old position. An unknown position word further
    // down stores the text but does not move the box.
    if (text.empty()) return;
    dialogText = text;
    const float w = static_cast<float>(mData::m_WIDTH / 2);
    const float h = static_cast<float>(mData::m_HEIGHT / 2);
    if (word == "up")
        dialogPos = engine::Vec2(w, h + 200);
    else if (word == "down")
        dialogPos = engine::Vec2(w, 200);
    else if (word == "mid")
        dialogPos = engine::Vec2(w, h);
}

engine::Vec2 mMapHelpNode::boardOrigin() const {
    // World position of the board's local (0, 0), or the screen's origin when there is no board.
    return board ? board->convertToWorldSpace(engine::Vec2()) : engine::Vec2();
}

float mMapHelpNode::boardScale() const {
    if (!board) return 1;
    // Measures how long one board unit is on screen by converting the point (1, 0) and taking off
    // the origin. If the origin lands at x 40 and that point at 40.8, the scale is 0.8. Only x is
    // read, so the result fits a board that is scaled evenly and not rotated.
    return (board->convertToWorldSpace(engine::Vec2(1, 0)) - boardOrigin()).x;
}

engine::Vec2 mMapHelpNode::panelOrigin() const {
    // Panel points are relative to the top part of the game display. Without a board, display or
    // top node the offset is zero and they act as plain screen points.
    engine::Node* top = board && board->gameUI ? board->gameUI->getTop() : nullptr;
    return top ? top->convertToWorldSpace(engine::Vec2()) : engine::Vec2();
}

void mMapHelpNode::cellArea(engine::Vec2 cell, engine::Vec2& corner, engine::Vec2& size) const {
    const engine::Vec2 b = boardOrigin();
    const float s = boardScale();
    const float tw = board ? board->tileSize.width : 0, th = board ? board->tileSize.height : 0;
    const float rows = board ? static_cast<float>(board->rows()) : 0;
    // Cell rows count downwards while world y grows upwards, hence the flip. With 9 rows, a cell
    // of y 0 starts 8 tiles above the board's origin and one of y 8 starts right at it.
    corner = engine::Vec2(b.x + cell.x * tw * s, b.y + (rows - cell.y - 1) * th * s);
    size = engine::Vec2(tw * s, th * s);
}

void mMapHelpNode::cellHole(engine::Vec2 cell, engine::Vec2& corner, engine::Vec2& size) const {
    const engine::Vec2 b = boardOrigin();
    const float s = boardScale();
    const float tw = board ? board->tileSize.width : 0, th = board ? board->tileSize.height : 0;
    const float rows = board ? static_cast<float>(board->rows()) : 0;
    // Same flip as in cellArea, but drawn in by one board unit on every side. A tile 70 wide gives
    // a hole 68 wide, so a thin dark line of 2 units remains between the holes of neighbouring
    // cells. Touches use the full cell instead, which leaves no dead strip between them.
    corner = engine::Vec2(b.x + (cell.x * tw + 1) * s, b.y + ((rows - cell.y - 1) * th + 1) * s);
    size = engine::Vec2((tw - 2) * s, (th - 2) * s);
}

engine::Vec2 mMapHelpNode::cellMiddle(engine::Vec2 cell) const {
    const engine::Vec2 b = boardOrigin();
    const float s = boardScale();
    const float tw = board ? board->tileSize.width : 0, th = board ? board->tileSize.height : 0;
    const float rows = board ? static_cast<float>(board->rows()) : 0;
    // Half a tile is added before scaling, so the point stays in the middle of the cell at any
    // board scale.
    return engine::Vec2(b.x + (cell.x * tw + tw / 2) * s,
                        b.y + ((rows - cell.y - 1) * th + th / 2) * s);
}

void mMapHelpNode::addRects(const std::vector<engine::Vec2>& points, engine::Vec2 offset,
                            std::vector<engine::Vec2>& out) const {
    // Entries are taken as corner and size pairs, and a last one without a partner is dropped:
    // five points give two rectangles. Writing the test as i + 1 also keeps an empty list from
    // wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        // Only the corner is moved by the offset; the size that follows is a length, not a place.
        out.push_back(points[i] + offset);
        out.push_back(points[i + 1]);
    }
}

void mMapHelpNode::setPointRects(const std::vector<engine::Vec2>& panel,
                                 const std::vector<engine::Vec2>& screen,
                                 const std::vector<engine::Vec2>& cells) {
    // The list is rebuilt in world coordinates as they are at this moment. If the board or panel
    // moves later, the holes do not follow.
    maskRects.clear();
    addRects(panel, panelOrigin(), maskRects);
    addRects(screen, engine::Vec2(), maskRects);
    for (const engine::Vec2& cell : cells) {
        engine::Vec2 corner, size;
        cellHole(cell, corner, size);
        maskRects.push_back(corner);
        maskRects.push_back(size);
    }
}

void mMapHelpNode::setTouchRects(const std::vector<engine::Vec2>& panel,
                                 const std::vector<engine::Vec2>& screen,
                                 const std::vector<engine::Vec2>& cells) {
    // Two lists, because mTouchBegan treats them differently: a hit in passRects leaves the touch
    // to other handlers, while a hit in boardRects is forwarded by hand.
    passRects.clear();
    boardRects.clear();
    addRects(panel, panelOrigin(), passRects);
    addRects(screen, engine::Vec2(), passRects);
    for (const engine::Vec2& cell : cells) {
        engine::Vec2 corner, size;
        cellArea(cell, corner, size);
        boardRects.push_back(corner);
        boardRects.push_back(size);
    }
}

void mMapHelpNode::setTarget(int kind, const std::string& value) {
    targetKind = kind;
    targetValue = value;
    // Targets that watch no cell, such as a click, need nothing but the kind.
    if (!TutorialScript::targetWatchesCell(kind)) return;
    // A value of "3,5" becomes the cell (3, 5), which completeOnCell later compares with the cell
    // of each event.
    std::vector<std::string> numbers;
    mTools::StringSplit(value, ',', numbers);
    // A cell kind without a whole cell is refused by the driver before it gets here; a
    // half one watches (0, 0) rather than reading past what was written.
    engine::Vec2 cell;
    if (numbers.size() >= 2)
        cell = engine::Vec2(static_cast<float>(mMath::charToInt(numbers[0].c_str())),
                            static_cast<float>(mMath::charToInt(numbers[1].c_str())));
    if (kind == HELP_TARGET_DEL)
        delCell = cell;
    else if (kind == HELP_TARGET_FREEZE)
        freezeCell = cell;
    else if (kind == HELP_TARGET_CHANGE)
        changeCell = cell;
    else
        addCell = cell;
}

void mMapHelpNode::setFinger(const std::vector<engine::Vec2>& panel,
                             const std::vector<engine::Vec2>& screen,
                             const std::vector<engine::Vec2>& cells) {
    // The order of panel, screen and cells matters, because makeIt uses no more than the first two
    // points.
    fingerPoints.clear();
    const engine::Vec2 top = panelOrigin();
    for (std::size_t i = 0; i < panel.size() / 2; ++i) fingerPoints.push_back(panel[i] + top);
    for (std::size_t i = 0; i < screen.size() / 2; ++i) fingerPoints.push_back(screen[i]);
    for (const engine::Vec2& cell : cells) fingerPoints.push_back(cellMiddle(cell));
}

void mMapHelpNode::makeIt() {
    const engine::Size screen = engine::Director::getInstance().getWinSize();

    // The mask: dark everywhere but in its holes.
    auto stencil = engine::Node::create();
    // Each pair becomes a filled rectangle in the stencil, its corners listed in order around the
    // edge so that the polygon does not cross itself.
    for (std::size_t i = 0; i + 1 < maskRects.size(); i += 2) {
        const engine::Vec2 p = maskRects[i], s = maskRects[i + 1];
        auto hole = engine::DrawNode::create();
        const std::vector<engine::Vec2> corners = {
            p, {p.x, p.y + s.y}, {p.x + s.x, p.y + s.y}, {p.x + s.x, p.y}};
        hole->drawPolygon(corners, engine::Color4F{1, 1, 1, 1}, 0, engine::Color4F{0, 0, 0, 0});
        stencil->addChild(hole.get());
    }
    auto clip = engine::ClipNode::create(stencil.get());
    // Inverted, the clip draws its content where the stencil is empty. The dark layer therefore
    // covers the whole screen except the rectangles; without this, only the rectangles would be
    // dark.
    clip->setInverted(true);
    clip->setAnchorPoint(engine::Vec2());
    clip->setPosition(0, 0);
    clip->addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, kMaskOpacity}, screen.width,
                                              screen.height)
                       .get());
    // The depths 0, 1 and 2 put the mask lowest, the text box over it and the finger on top.
    addChild(clip.get(), 0);
    mask = clip;

    // The text box, shown whole at once.
    dialogBox = BaseDialog::create();
    dialogBox->setDialogBG("image/help_bg.png", engine::Rect(36, 28, 1, 1), engine::Size(600, 190));
    dialogBox->setDialogEdge(30, 17, 20, 20);
    dialogBox->setDialogFace(0, BaseDialog::FACE_INSIDE_LEFT);
    dialogBox->setDialogText(dialogText, false);
    const engine::Size box = dialogBox->getContentSize();
    engine::log("size %f,%f", box.width, box.height);
    dialogBox->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    dialogBox->setPosition(dialogPos);
    // Starts at a tenth of its size, and the action below grows it to full size within kPopTime.
    dialogBox->setScale(0.1f);
    addChild(dialogBox.get(), 1);
    dialogBox->runAction(engine::ScaleTo::create(kPopTime, 1).get());

    // The finger taps one place, or walks from the first point to the second and back.
    if (fingerPoints.empty()) return;
    finger = engine::Sprite::create("image/finger.png");
    if (!finger) {
        engine::log("mMapHelpNode: no finger picture");
        return;
    }
    // The top left corner of the picture is what lies on the point, and the rest hangs below and
    // to the right of it.
    finger->setAnchorPoint(engine::Vec2(0, 1));
    finger->setPosition(fingerPoints[0]);
    engine::RefPtr<engine::ActionInterval> loop;
    if (fingerPoints.size() == 1) {
        // The two moves cancel out, (20, -20) and then (-20, 20), so the finger does not drift
        // however often the loop repeats. One round takes 1.6 seconds.
        loop = engine::Sequence::create(engine::DelayTime::create(1).get(),
                                        engine::MoveBy::create(0.3f, {20, -20}).get(),
                                        engine::MoveBy::create(0.3f, {-20, 20}).get());
    } else {
        // The last move ends at the first point, where the next round begins, so the finger never
        // jumps. One round takes 2 seconds.
        loop = engine::Sequence::create(engine::DelayTime::create(0.5f).get(),
                                        engine::MoveTo::create(0.5f, fingerPoints[1]).get(),
                                        engine::DelayTime::create(0.5f).get(),
                                        engine::MoveTo::create(0.5f, fingerPoints[0]).get());
    }
    finger->runAction(engine::RepeatForever::create(loop.get()).get());
    addChild(finger.get(), 2);
}

engine::TargetedTouchDelegate* mMapHelpNode::openPicker() const {
    mMapProps* bar = mMapProps::getInstance();
    // Null both when there is no booster bar and when its picker is not there; touches then go to
    // the board.
    return bar ? bar->getPicker() : nullptr;
}

bool mMapHelpNode::mTouchBegan(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    // Checked first, so these win where the two kinds of rectangle overlap. The false travels back
    // through the driver's onTouchBegan, which leaves the touch unclaimed, and it does not count
    // as a click for this step.
    for (std::size_t i = 0; i + 1 < passRects.size(); i += 2) {
        const engine::Vec2 p = passRects[i], s = passRects[i + 1];
        engine::log("touchRect %f %f %f %f", p.x, p.y, p.x + s.x, p.y + s.y);
        if (inRect(passRects, i / 2, at)) {
            engine::log("touchRects");
            return false;
        }
    }
    const bool hasBoardRects = boardRects.size() >= 2;
    for (std::size_t i = 0; i + 1 < boardRects.size(); i += 2) {
        const engine::Vec2 p = boardRects[i], s = boardRects[i + 1];
        engine::log("touchmap");
        engine::log("rect %f %f %f %f", p.x, p.y, s.x, s.y);
        if (!inRect(boardRects, i / 2, at)) continue;
        // The driver claims this touch, so the step has to hand it on itself. A picker goes before
        // the board's own touch control, so the board does not get a touch meant for the picker.
        if (engine::TargetedTouchDelegate* picker = openPicker())
            picker->onTouchBegan(touch);
        else if (board && board->touchControl)
            board->touchControl->onTouchBegan(touch);
        // Called after the forwarding, so the board or picker has already had the touch when a
        // click step becomes done.
        onClick();
        return true;
    }
    // When the step names no board cells, a tap anywhere outside the pass rectangles counts as the
    // click. When it does name some, a tap beside them is swallowed and completes nothing.
    if (!hasBoardRects) onClick();
    engine::log("not touch");
    return true;
}

void mMapHelpNode::mTouchMoved(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    for (std::size_t i = 0; i + 1 < boardRects.size(); i += 2) {
        // Moves outside the allowed cells are dropped, so a drag reaches the board's touch control
        // only while it is over one of them.
        if (!inRect(boardRects, i / 2, at)) continue;
        engine::log("touchRects_map");
        if (board && board->touchControl) board->touchControl->onTouchMoved(touch);
        return;
    }
}

void mMapHelpNode::mTouchEnded(engine::Touch*) {}

void mMapHelpNode::completeOnCell(int kind, engine::Vec2 watched, engine::Vec2 cell) {
    // An event of another kind is ignored even if its cell matches, and a step that is done stays
    // done.
    if (isDone || targetKind != kind) return;
    // Exact comparison works because setTarget builds the watched cell from whole numbers. Both
    // coordinates must match.
    if (watched.x == cell.x && watched.y == cell.y) isDone = true;
}

void mMapHelpNode::onDelItem(engine::Vec2 cell) {
    completeOnCell(HELP_TARGET_DEL, delCell, cell);
}
void mMapHelpNode::onFreezeItem(engine::Vec2 cell) {
    completeOnCell(HELP_TARGET_FREEZE, freezeCell, cell);
}
void mMapHelpNode::onChangeItem(engine::Vec2 cell) {
    completeOnCell(HELP_TARGET_CHANGE, changeCell, cell);
}
void mMapHelpNode::onItemAdd(engine::Vec2 cell) {
    completeOnCell(HELP_TARGET_ADD, addCell, cell);
}
void mMapHelpNode::onBossHurt() {
    // There is no cell to compare: a single hurt is enough, whatever its strength.
    if (targetKind == HELP_TARGET_HURT) isDone = true;
}
void mMapHelpNode::onClick() {
    // Reached from mTouchBegan and also from the driver's onClick, so a click reported from
    // elsewhere completes the step too.
    if (targetKind == HELP_TARGET_CLICK) isDone = true;
}
void mMapHelpNode::onClickItem() {
    // A separate kind from the plain click: tapping the screen does not complete a step that waits
    // for a booster.
    if (targetKind == HELP_TARGET_CLICKITEM) isDone = true;
}
