// The boss's attack: projectiles that freeze pieces or turn them into other pieces.
#include <cstdio>

#include "board/mBoss.h"
#include "board/mBulletKinds.h"
#include "board/mMapBase.h"
#include "board/mMapItem.h"
#include "core/mMath.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {

const BoardArmature::Files kPieceArmature{"image/item/yuansudonghua0.png",
                                          "image/item/yuansudonghua0.plist",
                                          "image/item/yuansudonghua.ExportJson"};

std::string itemPicture(int id) {
    return "image/item/item" + std::to_string(id) + ".png";
}

engine::RefPtr<engine::Node> pieceArmature(int id, const char* pose, int n) {
    auto body = BoardArmature::create(kPieceArmature, "yuansudonghua", itemPicture(id));
    if (!body) return nullptr;
    body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    char movement[32];
    std::snprintf(movement, sizeof movement, "%s%d_p", pose, n);
    body->play(movement);
    return body;
}

}  // namespace

// Null is a normal answer: attack then sets no body, and the projectile's tick supplies the
// default one.
engine::RefPtr<engine::Node> mMapBoss::carriedBody(int id) {
    if (isColorId(id) || id == TileGID_ITEM_Layer3 || id == TileGID_SPECIAL_Ice ||
        id == TileGID_ITEM_Layer2 || id == TileGID_ITEM_Layer1) {
        return engine::Sprite::create(itemPicture(id));
    }
    // The pose number is the id less an offset for its kind: an id of 8 in this branch plays
    // "mofa2_p", and an id of 14 in the next plays "feng2_p".
    if (isLittleId(id)) return pieceArmature(id, "mofa", id - 6);
    if (isGhostId(id)) return pieceArmature(id, "feng", id - 12);
    return nullptr;
}

std::vector<mMapItem*> mMapBoss::attackCandidates() const {
    std::vector<mMapItem*> out;
    if (!map) return out;
    if (map->help) {
        // The tutorials aim at one chosen piece; other tutorial levels at nothing.
        mMapItem* only = nullptr;
        if (map->level == 0)
            only = map->getItemByPos(engine::Vec2(2, 2));
        else if (map->level == 5)
            only = map->getItemByPos(engine::Vec2(6, 7));
        // If the cell is empty the list stays empty, and attack fires nothing.
        if (only) out.push_back(only);
        return out;
    }
    if (!map->itemBox) return out;
    for (const auto& child : map->itemBox->getChildren()) {
        auto* item = dynamic_cast<mMapItem*>(child.get());
        if (!item || item->index < 1 || item->index > 12) continue;
        // Pieces that are leaving, moving or already frozen are passed over, so a projectile is
        // not spent on them.
        if (item->isCollected || item->isFlying || item->isFrozen) continue;
        out.push_back(item);
    }
    return out;
}

void mMapBoss::attack() {
    mMusic::playEffect("sfx_boss_s3.mp3");
    play("gongji");
    // The sound and the movement come first, so a boss without a board still goes through the
    // motions.
    if (!map) return;
    engine::Node* layer = map->effectBox ? map->effectBox : map;
    std::vector<mMapItem*> candidates = attackCandidates();
    // Projectiles start at the boss's own origin, carried over from its panel to board coordinates
    // through world space.
    const engine::Vec2 origin = map->convertToNodeSpace(convertToWorldSpace(engine::Vec2(0, 0)));
    // Pairs (piece id, count); a trailing odd number is ignored.
    for (std::size_t i = 0; i + 1 < attacks.size(); i += 2) {
        // With {7, 2, 3, 1}, two projectiles carry id 7 and then one carries id 3.
        const int id = attacks[i];
        for (int k = 0; k < attacks[i + 1]; ++k) {
            // One attack never aims twice at a piece; with no piece left it stops.
            if (candidates.empty()) return;
            auto bullet = mBulletForBoss::create();
            if (!bullet) return;
            if (auto body = carriedBody(id)) bullet->setBodySprite(body.get());
            // A flight to a cell is planned from the current position to a centre the board
            // supplies, so the map and the position must be set before setTargetPos.
            bullet->setMap(map);
            bullet->setPosition(origin);
            bullet->carriedId = id;
            const int pick = mMath::random(static_cast<int>(candidates.size()));
            mMapItem* target = candidates[static_cast<std::size_t>(pick)];
            // Removing the pick keeps the targets distinct. The pointer in target stays usable,
            // since the list does not own the pieces.
            candidates.erase(candidates.begin() + pick);
            bullet->setTargetPos(target->getPos());
            bullets.add(bullet.get());
            layer->addChild(bullet.get());
        }
    }
}
