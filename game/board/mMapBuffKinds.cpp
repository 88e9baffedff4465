// What each power-up marks when it is started and does when it is fired.
#include <array>

#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapItem.h"
#include "engine/actions/Actions.h"

namespace {

// The board's pieces of one id, held: firing may change the box. A piece keeps its id for
// life, so the others would be passed over whenever they were looked at.
std::vector<engine::RefPtr<mMapItem>> piecesOf(const mMapBase& board, int id) {
    std::vector<engine::RefPtr<mMapItem>> out;
    for (const auto& node : board.itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (item->index == id) out.emplace_back(item);
    }
    return out;
}

// Marks the pieces `pick` chooses; marking changes nothing in the box, so it walks the box
// itself.
template <class Pick>
void markPieces(mMapBase& board, Pick pick) {
    for (const auto& node : board.itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (!pick(item)) continue;
        if (!item->isBuffMarked && item->hitCount == 0) board.noteTouched(item);
        item->isBuffMarked = true;
    }
}

}  // namespace

// --- 31: one more on every piece of a target colour ------------------------------------------

int mMapBuff_AddNum::targetColour() const {
    const int colour = colourOf(buffColor);
    return map->isTarget(colour) ? colour : map->getRandomTargetId();
}

void mMapBuff_AddNum::markTargets() {
    buffColor = targetColour();
    // Every piece of the colour, whatever its state: only free ones are shot at later.
    markPieces(*map, [this](const mMapItem* item) { return item->index == buffColor; });
}

void mMapBuff_AddNum::doBuff() {
    isWaiting = false;
    setVisible(false);
    if (!map) return;
    const int colour = targetColour();
    if (colour < 1) return;
    for (const auto& item : piecesOf(*map, colour)) {
        if (!isFree(item.get())) continue;
        if (landsAtOnce()) {
            landShot();
            mBulletForAddNum::raiseCountAt(*map, item->getPos());
            continue;
        }
        launchAt(mBulletForAddNum::create().get(), item->getPos());
    }
}

// --- 32: the row and the column --------------------------------------------------------------

void mMapBuff_Cross::markTargets() {
    markPieces(*map, [this](const mMapItem* item) {
        return item->getPos().x == cell.x || item->getPos().y == cell.y;
    });
}

void mMapBuff_Cross::doBuff() {
    isWaiting = false;
    if (!map) return;
    // Hold ourselves: the cross may start and fire other power-ups of the box.
    engine::RefPtr<mMapBuff> self(this);
    map->removeCross(cell);
    // Four streaks run in from the board's edges along the row and the column.
    const float w = map->mapSize.width * map->tileSize.width;
    const float h = map->mapSize.height * map->tileSize.height;
    const engine::Vec2 p = map->cellCentre(cell);
    const std::array<engine::Vec2, 4> starts = {engine::Vec2(p.x, h), engine::Vec2(w, p.y),
                                                engine::Vec2(p.x, 0), engine::Vec2(0, p.y)};
    for (const engine::Vec2& from : starts) {
        // A beam does nothing when it arrives.
        if (landsAtOnce()) {
            landShot();
            continue;
        }
        auto beam = mBulletForCross::create();
        beam->setBodyVistable(false);
        beam->setPosition(from);
        keep(beam.get());
        mBullet* raw = beam.get();
        beam->runAction(
            engine::Sequence::create(engine::MoveTo::create(kBeamMove, p),
                                     engine::DelayTime::create(kBeamPause),
                                     engine::CallFunc::create([raw] { raw->onMoveActionOver(); }))
                .get());
    }
}

// --- 33: every piece of one colour ------------------------------------------------------------

void mMapBuff_ColorDestory::markTargets() {
    buffColor = colourOf(buffColor);
    if (!isColorId(buffColor)) return;
    markPieces(*map,
               [this](const mMapItem* item) { return item->index == buffColor && isFree(item); });
}

void mMapBuff_ColorDestory::doBuff() {
    isWaiting = false;
    setVisible(false);
    if (!map) return;
    const int colour = colourOf(buffColor);
    if (!isColorId(colour)) return;
    for (const auto& item : piecesOf(*map, colour)) {
        if (!isFree(item.get())) continue;
        const engine::Vec2 c = item->getPos();
        const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
        // Another 33 is already on its way to this piece.
        if (map->getCell(x, y) & CELL_COLOR_TARGETED) continue;
        map->addCellBits(x, y, CELL_COLOR_TARGETED);
        if (landsAtOnce()) {
            landShot();
            mBulletForColorDestory::removeAt(*map, c);
            continue;
        }
        launchAt(mBulletForColorDestory::create().get(), c);
    }
}

// --- the dummy: a hidden one-second timer -----------------------------------------------------

void mMapBuff_NoUse::doBuff() {
    isWaiting = false;
    setVisible(false);
    if (!map) return;
    if (landsAtOnce()) {
        landShot();
        return;
    }
    auto timer = mBulletForCross::create();
    timer->setPosition(getPosition());
    timer->setVisible(false);
    keep(timer.get());
    mBullet* raw = timer.get();
    timer->runAction(
        engine::Sequence::create(engine::DelayTime::create(kNoUseTime),
                                 engine::CallFunc::create([raw] { raw->onMoveActionOver(); }))
            .get());
}
