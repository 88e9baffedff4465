// The ghost's turn: awake, it walks onto a colour piece of its colour and eats it; hit, it
// is stunned for two turns; hit again while stunned, it dies (the hit itself is with the
// other piece hits).
#include <cmath>
#include <string>
#include <vector>

#include "board/BoardArmature.h"
#include "board/mMapBase.h"
#include "board/mMapItemKinds.h"
#include "core/mMath.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

void mMapItem_Ghost::onEnter() {
    mMapItem::onEnter();
    // A ghost walks over the other pieces, so it is drawn above them from the start (and
    // the board's walks over its pieces never see it change place).
    if (engine::Node* parent = getParent(); parent && getLocalZOrder() != kGhostZOrder)
        parent->reorderChild(this, kGhostZOrder);
}

void mMapItem_Ghost::playLook(const char* pose) {
    if (auto* armature = dynamic_cast<BoardArmature*>(body))
        armature->play("feng" + std::to_string(index - 12) + pose);
}

void mMapItem_Ghost::setStun() {
    stunTurns = 2;
    playLook("_d");
}

void mMapItem_Ghost::doLogic() {
    if (inMove) return;
    if (stunTurns >= 1) {
        --stunTurns;
        if (stunTurns == 0) playLook("_p");
        return;
    }
    if (engine::Node* parent = getParent(); parent && getLocalZOrder() != kGhostZOrder)
        parent->reorderChild(this, kGhostZOrder);
    if (!board || !board->itemBox) return;

    const auto& pieces = board->itemBox->getChildren();
    // Every ghost's turn looks over the whole box: the list keeps its room between turns.
    static thread_local std::vector<mMapItem*> prey;
    prey.clear();
    for (const auto& node : pieces) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (item->index != preyOf(index)) continue;
        if (item->isFrozen || item->isCollected || item->isFlying) continue;
        const engine::Vec2 c = item->getPos();
        if (!board->isInMap(cellOf(c.x), cellOf(c.y))) continue;
        // Another ghost is already on its way there.
        if (board->getCell(cellOf(c.x), cellOf(c.y)) & CELL_GHOST_TARGET) continue;
        prey.push_back(item);
    }
    if (prey.empty()) return;
    mMapItem* target = prey[static_cast<std::size_t>(mMath::random(static_cast<int>(prey.size())))];
    walkTarget = target->getPos();
    // The cell is reserved for this ghost; its own cell stays in its name until it lands,
    // so the grid names exactly one piece per cell all through the walk.
    board->addCellBits(cellOf(walkTarget.x), cellOf(walkTarget.y),
                       CELL_GHOST_TARGET | CELL_OCCUPIED);
    isWalking = true;
    inMove = true;
    isLogicDone = false;
    board->isBoardMoving = true;

    const engine::Vec2 centre = board->cellCentre(walkTarget);
    const engine::Vec2 end(centre.x, centre.y - getContentSize().height / 2);
    if (board->isLogicOnly()) {
        setPosition(end);
        onGhostGetTarget();
        return;
    }
    const engine::Vec2 now = getPosition();
    const float seconds = std::hypot(end.x - now.x, end.y - now.y) / kWalkSpeed;
    auto walk = engine::Sequence::create(engine::MoveTo::create(seconds, end),
                                         engine::CallFunc::create([this] { onGhostGetTarget(); }));
    // Held at rate 0 like every move; the piece's tick accelerates it.
    auto speed = engine::Speed::create(walk.get(), 0);
    stopActionByTag(kMoveActionTag);
    speed->setTag(kMoveActionTag);
    runAction(speed.get());
}

void mMapItem_Ghost::onGhostGetTarget() {
    isLogicDone = true;
    moveSpeed = 0;
    inMove = false;
    if (!isWalking) return;
    isWalking = false;
    if (!board) return;
    engine::RefPtr<mMapItem_Ghost> keep(this);
    const engine::Vec2 from = getPos();
    const int fx = cellOf(from.x), fy = cellOf(from.y);
    const int tx = cellOf(walkTarget.x), ty = cellOf(walkTarget.y);
    // The piece standing in the cell now is eaten (whatever took the place of the one
    // aimed at).
    mMapItem* eaten = board->getItemByPos(walkTarget);
    if (static_cast<int>(board->getCell(fx, fy) & CELL_ID_MASK) == index)
        board->clearCellBits(fx, fy, CELL_ID_MASK | CELL_OCCUPIED);
    setPos(walkTarget);
    setTag(board->tagOf(walkTarget));
    const CellBits word = board->getCell(tx, ty);
    board->setCell(tx, ty,
                   ((word & CELL_FIXED_MASK) & ~(CELL_GHOST_TARGET | CELL_LOCKED)) | CELL_OCCUPIED |
                       (static_cast<CellBits>(index) & CELL_ID_MASK));
    if (eaten && eaten != this) eaten->isCollected = true;
    walkTarget = engine::Vec2(-1, -1);
}
