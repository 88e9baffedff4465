// Feedback on top of play: one-shot effects at a cell or a screen point, the centre cell of
// a group, and the level-clear banner whose titles drive the finale.
#include <algorithm>

#include "board/mMapBase.h"
#include "board/mMapEffect.h"
#include "board/mMapItem.h"

// Effects go either into a board cell, as children of the effect box, or to a raw point on the
// host's fly layer. The banner is built once, hidden; playBanner shows it with a title, and the
// armature's completion callback then hides it or chains another title. Titles that close a step
// raise winStep, so its count follows finished titles.
void mMapBase::addEffectToPos(const std::string& name, engine::Vec2 cell) {
    auto effect = mMapEffect::create();
    effect->make(name);
    effect->setPosition(cellCentre(cell));
    effectBox->addChild(effect.get());
}

void mMapBase::addEffectToPosition(const std::string& name, engine::Vec2 point) {
    // The host may have no fly layer; the effect is then dropped silently.
    engine::Node* layer = boardHost().getItemFlyLayer();
    if (!layer) return;
    auto effect = mMapEffect::create();
    effect->make(name);
    effect->setPosition(point);
    layer->addChild(effect.get());
}

// Order matters, since only consecutive items set a shared column or row. The L (2,5), (3,5),
// (4,5), (4,6), (4,7) gives row 5, then column 4: its corner (4,5).
void mMapBase::getCenterPos(const std::vector<mMapItem*>& items, engine::Vec2& out) const {
    int minX = 99, minY = 99, maxX = -1, maxY = -1;
    int prevX = -1, prevY = -1;
    int sharedX = -1, sharedY = -1;
    bool first = true;
    for (const mMapItem* item : items) {
        const int x = static_cast<int>(item->getPos().x), y = static_cast<int>(item->getPos().y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        if (!first) {
            if (x == prevX) sharedX = x;
            if (y == prevY) sharedY = y;
        }
        first = false;
        prevX = x;
        prevY = y;
    }
    // An axis without a shared value takes the middle, rounded down: columns 2 to 5 give 3. The
    // list must not be empty, or the starting bounds yield (49,49).
    out.x = static_cast<float>(sharedX >= 0 ? sharedX : minX + (maxX - minX) / 2);
    out.y = static_cast<float>(sharedY >= 0 ? sharedY : minY + (maxY - minY) / 2);
}

void mMapBase::makeBanner() {
    auto armature = BoardArmature::create(
        {"image/guoguanwenzi0.png", "image/guoguanwenzi0.plist", "image/guoguanwenzi.ExportJson"},
        "guoguanwenzi", "");
    armature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    armature->setPosition(mapSize.width * tileSize.width / 2, mapSize.height * tileSize.height / 2);
    armature->setOnComplete(
        [this](const std::string& movement) { onArmatureActionOver(movement); });
    armature->setVisible(false);
    addChild(armature.get(), 5);
    banner = armature.get();
}

void mMapBase::playBanner(const std::string& movement) {
    if (!banner) return;
    banner->setVisible(true);
    banner->play(movement);
}

void mMapBase::onArmatureActionOver(const std::string& movement) {
    if (!banner) return;
    if (movement == "gupguan") {
        // With moves left, the second title follows while the banner stays visible, so the pair
        // raises winStep once.
        if (gameUI && gameUI->getStep() >= 1) {
            banner->play("jinglingmofa");
            return;
        }
        banner->setVisible(false);
        ++winStep;
    } else if (movement == "jinglingmofa" || movement == "guankawancheng" ||
               movement == "shijiandao") {
        banner->setVisible(false);
        ++winStep;
    } else if (movement == "jinglingxipai") {
        // This title leaves winStep unchanged.
        banner->setVisible(false);
    }
}
