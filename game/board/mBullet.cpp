/*
 * Flies a projectile along an eased curve to a board cell and gives it a body, a streak and smoke.
 * A flight is planned from the current position, so the position and the map must be set before
 * setTargetPos. On arrival onGetTarget is called, and after a pause onMoveActionOver sets isDone.
 * Meanwhile tick supplies the visual parts that are still absent and moves the streak along. Body
 * and smoke are children of the projectile, while the streak is its sibling and has to be removed
 * separately.
 */
#include "board/mBullet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/PathActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "toolkit/BaseParticle.h"

mBullet::Flight mBullet::planCurvedFlight(engine::Vec2 start, engine::Vec2 end, float bulgeFactor) {
    Flight f;
    f.end = end;
    f.heading = static_cast<float>(mMath::getTurnDegree2(start, end));
    const float a = f.heading - 90.0f;
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double cap = mData::m_WIDTH / 2;
    // Long flights are planned as if they were half the screen width: at a width of 640, a path of
    // 500 counts as 320. Both bulge and duration stop growing there, and f.distance holds the
    // capped value.
    const double d = std::min(std::sqrt(dx * dx + dy * dy), cap);
    f.distance = static_cast<float>(d);
    const double rad = static_cast<double>(a) * std::numbers::pi / 180.0;
    const double bulge = d * bulgeFactor;
    // The control point lies d * bulgeFactor away from the end point, in the direction of a. A
    // factor of 0 puts it on the end itself.
    f.control = engine::Vec2(static_cast<float>(end.x + bulge * std::sin(rad)),
                             static_cast<float>(end.y + bulge * std::cos(rad)));
    // The lower bound keeps a very short flight, even one of length 0, from being over at once.
    f.duration = std::max(static_cast<float>(d / kFlightSpeed), kMinFlightTime);
    return f;
}

bool mBullet::init() {
    isDone = false;
    body = nullptr;
    bodyVisible = true;
    targetCell = engine::Vec2();
    tail.reset();
    smoke.reset();
    map = nullptr;
    return true;
}

void mBullet::onExit() {
    // The tail lives beside us in our parent; it goes when we go.
    if (tail && tail->getParent()) tail->removeFromParent();
    engine::Node::onExit();
}

void mBullet::setBodySprite(engine::Node* node) {
    // A projectile with its body switched off ignores the node, so callers need not check
    // bodyVisible.
    if (!bodyVisible || !node) return;
    if (body) body->removeFromParent();
    body = node;
    addChild(node);
}

void mBullet::setTargetPos(engine::Vec2 cell) {
    startCellFlight(cell, kPauseAfterArrival);
}

void mBullet::onMoveActionOver() {
    isDone = true;
    engine::log("onMoveActionOver");
}

void mBullet::tick(float dt) {
    // A logic-only board shows no projectile: it gets no body, tail or smoke.
    if (map && map->isLogicOnly()) return;
    // Made this late so that a body given through setBodySprite before the first tick is used
    // instead of the default.
    if (!body && bodyVisible) {
        if (auto sprite = engine::Sprite::create(kDefaultBody)) {
            body = sprite.get();
            addChild(sprite.get());
        }
    }
    // Tried again on each tick while there is no streak, because makeTail gives up until the
    // projectile has a parent.
    if (!tail) addTail();
    if (!smoke) addTailSmoke();
    if (tail) {
        tail->setPosition(getPosition());
        tail->update(dt);
    }
}

void mBullet::makeTail(const TailStyle& style) {
    engine::Node* parent = getParent();
    if (!parent) return;
    auto streak = engine::MotionStreak::create(style.fade, 1, style.stroke, engine::Color3B::WHITE,
                                               style.texture);
    if (!streak) return;
    streak->setFastMode(style.fastMode);
    streak->setPosition(getPosition());
    // Placed in the parent, the streak can trail behind; as a child it would be carried along with
    // the projectile. Order -1 draws it below siblings of order 0.
    parent->addChild(streak.get(), -1);
    if (style.colourCycle) {
        // Seven tints of 0.05 s, round and round: the rainbow of the power-up beams.
        static const engine::Color3B cycle[] = {{255, 0, 0},    {0, 255, 0},   {0, 0, 255},
                                                {0, 255, 255},  {255, 255, 0}, {255, 0, 255},
                                                {255, 255, 255}};
        // One round takes 7 * 0.05 = 0.35 s.
        std::vector<engine::RefPtr<engine::FiniteTimeAction>> tints;
        for (const auto& c : cycle) tints.push_back(engine::TintTo::create(0.05f, c));
        if (auto seq = engine::Sequence::createWithVector(tints))
            streak->runAction(engine::RepeatForever::create(seq.get()).get());
    }
    tail = streak;
}

void mBullet::makeSmoke() {
    auto trail = BaseParticle::tail_rocket();
    if (!trail) return;
    trail->setAutoRemoveOnFinish(true);
    addChild(trail.get());
    smoke = trail;
}

void mBullet::startCellFlight(engine::Vec2 cell, float pause) {
    targetCell = cell;
    // Without a board the cell has no centre, so no flight starts and neither onGetTarget nor
    // onMoveActionOver is called.
    if (!map) {
        engine::log("mBullet: a flight to (%.0f, %.0f) with no board", cell.x, cell.y);
        return;
    }
    const Flight f = planCurvedFlight(getPosition(), targetCentre(), 1.0f);
    // The curve takes two control points; giving the same one twice bends it towards a single
    // spot.
    auto move = engine::BezierTo::create(f.duration, {f.control, f.control, f.end});
    runFlight(move.get(), pause);
}

void mBullet::runFlight(engine::ActionInterval* move, float pause) {
    auto eased = engine::EaseOut::create(move, 0.5f);
    // The steps run strictly in turn: the hit takes effect at landing, and isDone waits for the
    // pause, which leaves time for what onGetTarget started.
    auto seq = engine::Sequence::create(eased, engine::CallFunc::create([this] { onGetTarget(); }),
                                        engine::DelayTime::create(pause),
                                        engine::CallFunc::create([this] { onMoveActionOver(); }));
    runAction(seq.get());
}

mMapItem* mBullet::pieceAtTarget() const {
    // Looked up when called, not when the flight began, so it may be another piece than the one
    // aimed at, or null.
    return map ? map->getItemByPos(targetCell) : nullptr;
}

engine::Vec2 mBullet::targetCentre() const {
    if (!map) return engine::Vec2();
    return map->cellCentre(targetCell);
}

void mBullet::burstOnTargetCell() {
    if (!map || map->isLogicOnly()) return;
    if (auto burst = BaseParticle::bomb()) {
        burst->setPosition(targetCentre());
        // Added to the board, not to the projectile, so the burst does not vanish when the
        // projectile is removed.
        map->addChild(burst.get(), 999);
    }
}
