// The end-of-level bonus. Once the level is won the turn cycle hands every frame to
// doWinLogic: a title plays on the banner; in the story mode each move left becomes a
// bonus shot that leaves a random power-up on a piece and the rest runs faster; then the
// power-ups on the board fire 31, 33, 32, pass after pass, until none is left, and the
// mode's end flag tells the display to open its result screen.
#include <vector>

#include "board/mBulletArray.h"
#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

// Story and the other modes share the passes; they differ in where the passes start.
// Story steps.
constexpr int S_Title = 0, S_TitleWait = 1, S_Shots = 2, S_ShotsFly = 3, S_Fire33 = 4, S_End = 7;
// Challenge and timed steps (the story runs the same ones a step later).
constexpr int O_Fire31 = 2, O_Fire33 = 3, O_Fire32 = 4, O_Pass = 5, O_End = 6;

void setTimeScale(float scale) {
    if (engine::Director* d = engine::Director::peekInstance())
        d->getScheduler().setTimeScale(scale);
}

// The layer the bonus shots fly on: the scene's fly layer, else the board's top ancestor
// (screen space as well), else the board itself.
engine::Node* shotLayer(engine::Node* board) {
    if (engine::Node* layer = boardHost().getItemFlyLayer()) return layer;
    engine::Node* top = board;
    while (top->getParent()) top = top->getParent();
    return top;
}

}  // namespace

void mMapBase::doWinLogic(float dt) {
    if (winStep != finaleSeenStep) {
        finaleSeenStep = winStep;
        finaleStepTime = 0;
    }
    finaleTime += dt;
    finaleStepTime += dt;
    const bool story = gameType == Game_Type_Story;
    const int endStep = story ? S_End : O_End;
    if (winStep < endStep && finaleTime > kMaxFinaleSeconds) {
        engine::log("mMapBase: the finale took over %.0f s, ending it", kMaxFinaleSeconds);
        winStep = endStep;
    }
    if (winStep == S_TitleWait && finaleStepTime > kMaxTitleSeconds) {
        // A title that never reports its end does not hold the level.
        engine::log("mMapBase: the banner title did not end, going on");
        if (banner) banner->setVisible(false);
        winStep = S_Shots;  // the same step number in both tables
    }
    if (winStep == S_Title) {
        if (story) {
            playBanner("gupguan");
            if (gameUI) {
                gameUI->stopShake();
                gameUI->setIsInWinLogic(true);
                if (BoardMascot* girl = gameUI->getGirl()) girl->setAction("shengli");
            }
        } else {
            playBanner(gameType == Game_Type_Challenge ? "guankawancheng" : "shijiandao");
        }
        // Without a banner there is no title to wait for.
        winStep = banner ? S_TitleWait : S_Shots;
        return;
    }
    if (winStep == S_TitleWait || winStep > endStep) return;
    if (winStep == endStep) {
        endFinale();
        winStep = endStep + 1;
        return;
    }
    const int passStart = story ? S_ShotsFly : O_Fire31;
    if (story) {
        switch (winStep) {
            case S_Shots:
                if (!isFinaleStill(dt, false)) return;
                winShotsPending = true;
                makeBuffByRestStep();
                winStep = S_ShotsFly;
                return;
            case S_ShotsFly:
                if (winBullets && !winBullets->empty()) {
                    winBullets->tick(dt);
                    return;
                }
                if (winShotsPending) return;  // the next shot is on its way
                if (winBullets) {
                    // The last bonus shot has landed: the rest of the finale runs faster.
                    setTimeScale(kWinTimeScale);
                    winBullets.reset();
                    return;
                }
                fireBuffsById(TileGID_BUFF_AddNum);
                winStep = S_Fire33;
                return;
            default:
                break;
        }
    } else if (winStep == O_Fire31) {
        fireBuffsById(TileGID_BUFF_AddNum);
        winStep = O_Fire33;
        return;
    }
    // From here the two tables run the same steps, the story one a step later.
    const int shared = story ? winStep - 1 : winStep;
    switch (shared) {
        case O_Fire33:
            if (checkBuffRunning(dt)) return;
            fireBuffsById(TileGID_BUFF_ColorDestory);
            ++winStep;
            return;
        case O_Fire32:
            if (!isFinaleStill(dt, false)) return;
            fireBuffsById(TileGID_BUFF_Cross);
            ++winStep;
            return;
        case O_Pass:
            engine::log("6");
            if (!isFinaleStill(dt, true)) return;
            if (buffBox->getChildrenCount() == 0) {
                ++winStep;
                return;
            }
            // Cascades and shots made new power-ups: another pass fires them.
            if (++finalePasses >= kMaxFinalePasses) {
                engine::log("mMapBase: %d finale passes, dropping %d power-ups", finalePasses,
                            static_cast<int>(buffBox->getChildrenCount()));
                buffBox->removeAllChildren();
                ++winStep;
                return;
            }
            winStep = passStart;
            return;
        default:
            return;
    }
}

void mMapBase::endFinale() {
    if (gameType == Game_Type_Story) engine::log("结束");
    if (gameUI) {
        if (gameType == Game_Type_Challenge)
            gameUI->setStepOver(true);  // running out of moves is the challenge's normal end
        else
            gameUI->setWin(true);
    }
    setTimeScale(1);
}

bool mMapBase::isFinaleStill(float dt, bool logSteps) {
    if (checkBuffRunning(dt)) return false;
    if (logSteps) engine::log("a");
    checkMove();
    if (isMoving()) return false;
    if (logSteps) engine::log("b");
    if (checkDelete()) return false;
    if (logSteps) engine::log("c");
    return true;
}

void mMapBase::fireBuffsById(int id) {
    std::vector<engine::RefPtr<mMapBuff>> same;
    for (const auto& node : buffBox->getChildren()) {
        auto* buff = static_cast<mMapBuff*>(node.get());
        if (buff->buffId == id) same.emplace_back(buff);
    }
    for (const auto& buff : same) {
        // An empty cell gives the first colour.
        const mMapItem* piece = getItemByPos(buff->getPos());
        buff->start(piece ? piece->index : 1);
    }
    runBuff();
}

void mMapBase::makeBuffByRestStep() {
    if (!gameUI || gameUI->getStep() <= 0) {
        winShotsPending = false;
        return;
    }
    gameUI->setStep(gameUI->getStep() - 1);
    std::vector<mMapItem*> candidates;
    for (const auto& node : itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (item->isCollected || item->isFlying) continue;
        if (item->index < 1 || item->index > 12) continue;
        const engine::Vec2 c = item->getPos();
        if (getCell(static_cast<int>(c.x), static_cast<int>(c.y)) & CELL_WIN_CHOSEN) continue;
        candidates.push_back(item);
    }
    if (candidates.empty()) {
        // Nothing left to aim at: the moves left are dropped.
        gameUI->setStep(0);
        winShotsPending = false;
        return;
    }
    mMapItem* target =
        candidates[static_cast<std::size_t>(mMath::random(static_cast<int>(candidates.size())))];
    const engine::Vec2 cell = target->getPos();
    addCellBits(static_cast<int>(cell.x), static_cast<int>(cell.y), CELL_WIN_CHOSEN);
    // One list for the whole chain: later shots join the ones in flight.
    if (!winBullets) winBullets = std::make_shared<mBulletArray>();
    auto shot = mBulletForWin::create();
    if (auto picture = engine::Sprite::create("image/win_h.png"))
        shot->setBodySprite(picture.get());
    shot->setMap(this);
    engine::Node* layer = shotLayer(this);
    // Next to the display's move counter, in screen space.
    const engine::Vec2 from(static_cast<float>(mData::m_WIDTH - 50),
                            static_cast<float>(mData::m_HEIGHT - 160));
    shot->setPosition(layer == this ? from : layer->convertToNodeSpace(from));
    layer->addChild(shot.get());
    shot->setTargetPos(cell);
    winBullets->add(shot.get());
    if (logicOnly) {
        // Headless play does not wait for flights: the shot lands and the next one follows.
        shot->stopAllActions();
        shot->onGetTarget();
        shot->onMoveActionOver();
        makeBuffByRestStep();
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kWinShotDelay),
                                       engine::CallFunc::create([this] { onMakeWinBuffOver(); })));
}

void mMapBase::onMakeWinBuffOver() {
    makeBuffByRestStep();
}
