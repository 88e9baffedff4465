// The board's per-frame step. Pieces, power-ups and animations only raise flags; this step
// reads them and moves the turn on by exactly one phase per frame: the check of a player
// swap, the power-up phase, the pieces' own turn logic, or the idle state in which the
// board settles, hints, shuffles and declares the moves spent.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/mBullet.h"
#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "board/mMapItemFly.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"

void mMapBase::tick(float dt) {
    // A logic-only board draws nothing and waits for nothing: when the frame ends, the
    // bursts its removals left are dropped and its pieces' flights arrive.
    struct EndLogicFrame {
        mMapBase* board;
        ~EndLogicFrame() {
            if (!board->logicOnly) return;
            board->dropBursts();
            board->landFlights();
        }
    } endFrame{this};
    if (gameUI) gameUI->tick(dt);
    if (removeDelay > 0) removeDelay -= dt;
    // Without animations there is nothing to wait for between two waves.
    if (logicOnly) removeDelay = 0;
    // While the story dialogue talks, nothing on the board moves; its driver ends it.
    if (mData::m_CurMode == Game_Type_Story && dialog) {
        tickDialogue();
        if (dialog) return;
    }

    collectFinishedPieces(dt);
    tickBullets(dt);
    if (!win) testWin();
    if (win) {
        // The finale drives the board from now on; the tracker counts the moves left once,
        // since it ignores reports after its win flag.
        doWinLogic(dt);
        boardHost().complateByTye(31, gameUI ? gameUI->getStep() : 0);
        boardHost().setAchieveWin(true);
        return;
    }
    if (isFirstTick) {
        isFirstTick = false;
        for (const auto& node : itemBox->getChildren()) {
            auto* item = static_cast<mMapItem*>(node.get());
            if (item->index == TileGID_ITEM_Gun && !item->isFlying) item->doLogic();
        }
    }
    if (isSwapping)
        phaseSwapCheck();
    else if (isBuffRunning)
        phaseBuff(dt);
    else if (isItemLogicRunning)
        phaseItemLogic(dt);
    else {
        phaseIdle(dt);
        nextTutorialStep();
    }
    // A finished tutorial step goes at the end of the frame.
    if (help) help->check();
}

void mMapBase::dropBursts() {
    // The removal bursts stand on the board itself, the sparkles of new power-ups in the
    // glow box; nothing else holds them.
    dropBurstsOf(this, burstFreeBoardVersion);
    if (glowBox) dropBurstsOf(glowBox, burstFreeGlowVersion);
}

void mMapBase::dropBurstsOf(engine::Node* parent, std::uint64_t& burstFreeVersion) {
    const auto& children = parent->getChildren();
    // The same children as when a look found no burst among them: there is none now.
    if (parent->getChildrenVersion() == burstFreeVersion) return;
    bool dropped = false;
    for (std::size_t i = children.size(); i-- > 0;) {
        if (dynamic_cast<engine::ParticleSystem*>(children[i].get())) {
            children[i]->removeFromParent();
            dropped = true;
        }
    }
    // A removal may have brought others, so only a look that dropped nothing vouches.
    if (!dropped) burstFreeVersion = parent->getChildrenVersion();
}

std::vector<engine::RefPtr<mMapItemFly>> mMapBase::ownFlights() const {
    std::vector<engine::RefPtr<mMapItemFly>> flights;
    engine::Node* layer = boardHost().getItemFlyLayer();
    if (!layer) return flights;  // without a fly layer pieces arrive when they take off
    for (const auto& node : layer->getChildren())
        if (auto* fly = dynamic_cast<mMapItemFly*>(node.get()))
            if (fly->item && fly->item->getMap() == this) flights.emplace_back(fly);
    return flights;
}

void mMapBase::landFlights() {
    for (const auto& fly : ownFlights()) fly->land();
}

void mMapBase::dropFlights() {
    for (const auto& fly : ownFlights()) fly->removeFromParent();
}

bool mMapBase::walkWouldBeQuiet() const {
    return quietWalk.known && quietWalk.children == itemBox->getChildrenVersion() &&
           quietWalk.fields == PieceWalkChanges::count();
}

namespace {

int setWalkFieldsOf(const mMapItem& item) {
    return (item.hitCount != 0) + item.inMove + item.shotInFlight + item.isFlying +
           item.isCollected;
}

// Where the walk may stop: the set walked fields (of every piece in being) that it has not
// met yet. Once it has met them all, the pieces after the last one give it nothing to do,
// as long as nothing but the walk itself has changed a piece since it began.
class UnmetSetFields {
public:
    explicit UnmetSetFields(bool trusted) : unmet(trusted ? PieceWalkChanges::setFields() : -1) {}
    void meet(const mMapItem& item) {
        if (unmet > 0) unmet -= setWalkFieldsOf(item);
    }
    void distrust() { unmet = -1; }
    bool allMet() const { return unmet == 0; }

private:
    std::int64_t unmet;
};

}  // namespace

bool mMapBase::refillMayDrawGhost() const {
    return std::any_of(itemPool.ids.begin(), itemPool.ids.end(), isGhostId);
}

void mMapBase::collectFinishedPieces(float dt) {
    // The same pieces, none of them changed since a walk that had nothing to do: this one
    // would have nothing to do either.
    if (walkWouldBeQuiet()) {
        ghostCount = quietWalk.ghosts;
        return;
    }
    ghostCount = 0;
    // Only a refill that may draw a ghost asks how many there are; where none asks, the
    // walk counts none and ends with the last piece that gives it work.
    const bool countGhosts = refillMayDrawGhost();
    UnmetSetFields unmet(!countGhosts);
    BoardHost& host = boardHost();
    const std::uint64_t fieldsBefore = PieceWalkChanges::count();
    std::uint64_t clearedCounts = 0;
    bool quiet = true;
    int i = 0;
    while (i < itemBox->getChildrenCount() && !unmet.allMet()) {
        const auto& children = itemBox->getChildren();
        const int count = static_cast<int>(children.size());
        // Clearing a count touches no node, so the run of pieces without work needs no new
        // look at the box.
        mMapItem* item = nullptr;
        for (; i < count; ++i) {
            item = static_cast<mMapItem*>(children[static_cast<std::size_t>(i)].get());
            if (item->allWalkFieldsClear()) {
                if (countGhosts && isGhostId(item->index)) ++ghostCount;
                continue;
            }
            unmet.meet(*item);
            if (item->hitCount != 0) {
                item->hitCount = 0;
                ++clearedCounts;
            }
            if (item->isCollected) break;
            if (!item->isFlying) {
                if (item->hasTickWork()) break;
                if (countGhosts && isGhostId(item->index)) ++ghostCount;
            }
            if (unmet.allMet()) {
                i = count;
                break;
            }
        }
        if (i == count) break;
        if (item->isCollected) {
            const std::uint64_t before = itemBox->getChildrenVersion();
            const std::uint64_t changesBefore = PieceWalkChanges::count();
            takeOffCollected(item, host);
            // Anything but the removal itself changing the box may bring pieces unseen.
            if (itemBox->getChildrenVersion() != before + 1) quiet = false;
            if (!quiet || PieceWalkChanges::count() != changesBefore) unmet.distrust();
            continue;
        }
        // Ticking may take the piece off the board, so it is held till it is counted.
        engine::RefPtr<mMapItem> keep(item);
        item->tick(dt);
        quiet = false;
        unmet.distrust();
        if (countGhosts && isGhostId(item->index)) ++ghostCount;
        ++i;
    }
    // The walk's own clearing of hit counts is the only change a quiet walk makes.
    quietWalk.known = quiet && PieceWalkChanges::count() == fieldsBefore + clearedCounts;
    quietWalk.children = itemBox->getChildrenVersion();
    quietWalk.fields = PieceWalkChanges::count();
    quietWalk.ghosts = ghostCount;
}

void mMapBase::takeOffCollected(mMapItem* item, BoardHost& host) {
    engine::RefPtr<mMapItem> keep(item);  // the box may hold the last reference
    host.setCandyNum(host.getCandyNum() + item->addNum);
    if (!win) {
        if (isColorId(item->index))
            host.complateByTye(item->index, item->addNum);
        else if (item->index == TileGID_ITEM_Layer1)
            host.complateByTye(11, 1);
        else if (item->index == TileGID_ITEM_Ghost1)
            host.complateByTye(13, 1);
    }
    if (gameType == Game_Type_Challenge)
        addScore(item->addNum * 100);
    else
        addScore(item->scoreValue * item->addNum);
    if (selItem == item) selItem.reset();
    item->removeFromParent();
}

void mMapBase::testWin() {
    if (!gameUI) return;
    if (gameType == Game_Type_Story) {
        if (BoardBoss* boss = gameUI->getBoss()) {
            win = boss->getBossLife() <= 0;
            return;
        }
        const auto& counters = gameUI->getTargetNodes();
        win = std::all_of(counters.begin(), counters.end(), [](const BoardTargetCounter* c) {
            return c->getCollected() >= c->getRequired();
        });
    } else if (gameType == Game_Type_Challenge) {
        win = gameUI->getStep() <= 0;
    }
}

bool mMapBase::standsOnGrid(const mMapItem* item) const {
    if (!item || item->isCollected || item->isFlying || item->getMap() != this) return false;
    const engine::Vec2 c = item->getPos();
    return isInMap(cellOf(c.x), cellOf(c.y)) && item->getParent() == itemBox;
}

void mMapBase::phaseSwapCheck() {
    hintTimer = 0;
    if (checkMove()) return;  // the swap is still sliding
    if (!standsOnGrid(swapItemA.get()) || !standsOnGrid(swapItemB.get())) {
        // A swapped piece went away meanwhile (a shot or a ghost took it while the swap
        // slid): nothing to test and nothing to swap back; the board just settles.
        swapItemA.reset();
        swapItemB.reset();
        isSwapping = swapChecked = false;
        return;
    }
    if (!swapChecked) {
        bool formed = false;
        for (mMapItem* item : {swapItemA.get(), swapItemB.get()}) {
            int hs = 0, he = 0, vs = 0, ve = 0;
            const engine::Vec2 c = item->getPos();
            getSameTiles_horizontal(item->index, c, hs, he);
            getSameTiles_vertical(item->index, c, vs, ve);
            const bool across = he - hs > 1, down = ve - vs > 1;
            if (!across && !down) continue;
            formed = true;
            if (across)
                for (int x = hs; x <= he; ++x)
                    if (mMapItem* p = getItemByPos(engine::Vec2(x, c.y)); p && !p->isFrozen)
                        p->isInSwapRun = true;
            if (down)
                for (int y = vs; y <= ve; ++y)
                    if (mMapItem* p = getItemByPos(engine::Vec2(c.x, y)); p && !p->isFrozen)
                        p->isInSwapRun = true;
        }
        swapChecked = formed;
        if (formed) {
            swapItemA->onPlayerGoodMove();
            swapItemB->onPlayerGoodMove();
        }
    }
    if (swapChecked) {
        if (!allItemStand()) return;
        checkDelete();
        isSwapping = false;
        swapChecked = false;
        isBuffRunning = true;
        swapItemA->onPlayerGoodMove();
        swapItemB->onPlayerGoodMove();
        swapItemA.reset();
        swapItemB.reset();
        if (gameUI) gameUI->setStep(gameUI->getStep() - 1);
        needItemLogic = true;
        return;
    }
    exchangeItem(swapItemA.get(), swapItemB.get());
    swapItemA.reset();
    swapItemB.reset();
    isSwapping = false;
}

void mMapBase::phaseBuff(float dt) {
    if (!checkBuffRunning(dt)) checkMove();
    if (isMoving() || checkDelete()) return;
    isBuffRunning = false;
    if (needItemLogic) {
        isItemLogicRunning = true;
        doItemLogic();
    }
}

void mMapBase::phaseItemLogic(float dt) {
    if (!checkItemLogicRunning(dt)) checkMove();
    if (isMoving() || checkDelete()) return;
    isItemLogicRunning = false;
}

void mMapBase::phaseIdle(float dt) {
    if (isStable && !help && !dialog && boardHost().isTipOn()) {
        hintTimer += dt;
        if (hintTimer >= kHintDelay) {
            hintTimer = 0;
            std::vector<PointList> moves;
            check(moves);
            if (!moves.empty()) {
                const PointList& pick =
                    moves[static_cast<std::size_t>(mMath::random(static_cast<int>(moves.size())))];
                engine::log("points count %d", static_cast<int>(pick.size()));
                for (const engine::Vec2& c : pick)
                    if (mMapItem* item = getItemByPos(c)) item->shine();
            }
        }
    }
    if (isStable) return;
    // The board settles only once a boss attack has landed.
    if (BoardBoss* boss = gameUI ? gameUI->getBoss() : nullptr; boss && boss->hasBulletsInFlight())
        return;
    checkMove();
    if (isMoving() || checkDelete()) return;
    settle();
}

void mMapBase::settle() {
    BoardHost& host = boardHost();
    engine::log("CandyNum()  ->  %d", host.getCandyNum());
    host.complateByTye(34, host.getCandyNum());
    host.setCandyNum(0);
    comboCount = 0;
    BoardBoss* boss = gameUI ? gameUI->getBoss() : nullptr;
    bool bigFace = false;
    if (boss) {
        boss->checkBigFace();
        bigFace = boss->isBigFace();
        boss->step();
    }
    isStable = true;
    needItemLogic = false;
    if (!hasPossibleMove()) wash();
    if (gameType != Game_Type_Story || win || !gameUI || gameUI->isAddingMoves()) return;
    if (gameUI->getStep() > 0) return;
    if (boss) {
        if (!bigFace) gameUI->setStepOver(true);
        return;
    }
    if (BoardMascot* girl = gameUI->getGirl())
        if (girl->getAction() != "shibai") girl->setAction("shibai");
    gameUI->setStepOver(true);
}

bool mMapBase::checkBuffRunning(float dt) {
    bool running = !bullets.empty();
    for (int i = 0; i < buffBox->getChildrenCount();) {
        engine::RefPtr<mMapBuff> buff(static_cast<mMapBuff*>(buffBox->getChildren()[i].get()));
        if (buff->isWait()) {
            ++i;
            continue;
        }
        buff->tick(dt);
        if (buff->isRunning()) {
            running = true;
            ++i;
            continue;
        }
        buff->removeFromParent();
    }
    return running;
}

void mMapBase::doItemLogic() {
    for (const auto& node : itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (!item->isFlying) item->doLogic();
    }
}

bool mMapBase::checkItemLogicRunning(float) {
    for (const auto& node : itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (!item->isFlying && !item->isLogicDone) return true;
    }
    return false;
}

void mMapBase::addBullet(mBullet* bullet) {
    if (bullet) bullets.emplace_back(bullet);
}

void mMapBase::tickBullets(float dt) {
    // A bullet may add another while it is ticked, so walk by index.
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        engine::RefPtr<mBullet> bullet = bullets[i];
        if (!bullet->getIsDone()) bullet->tick(dt);
    }
    std::erase_if(bullets, [](const engine::RefPtr<mBullet>& b) {
        if (!b->getIsDone()) return false;
        b->removeFromParent();
        return true;
    });
}
