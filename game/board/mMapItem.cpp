/*
 * Builds board pieces, reuses their memory and runs their moves, landings and flashes. A move runs
 * inside a Speed wrapper at rate 0, which tick() speeds up while inMove is set; its end calls
 * onMoveActionOver(), and playDropAnim() plays the landing, whose end clears isDropAnim. Animated
 * bodies report each finished movement to onArmatureActionOver(), which picks the next one. The
 * child list owns body, label and overlay, so the bare pointers to them must be replaced or
 * cleared when a child is removed.
 */
#include "board/mMapItem.h"

#include <string>

#include "board/BoardArmature.h"
#include "board/mMapBase.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

namespace {

const BoardArmature::Files kPieceArmature{"image/item/yuansudonghua0.png",
                                          "image/item/yuansudonghua0.plist",
                                          "image/item/yuansudonghua.ExportJson"};

std::string picture(int id) {
    return "image/item/item" + std::to_string(id) + ".png";
}

// The number is the id less the family's offset: a little piece with id 8 idles in mofa2_p. An id
// of neither family gets the gun's movement, so the callers here test the id first.
std::string idleMovement(int id) {
    if (isLittleId(id)) return "mofa" + std::to_string(id - 6) + "_p";
    if (isGhostId(id)) return "feng" + std::to_string(id - 12) + "_p";
    return "pao_p";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepPieceMemory = false;  // freed memory must stay poisoned for the checks
#else
constexpr bool kKeepPieceMemory = true;
#endif

// Blocks of sizeof(mMapItem) bytes from the global heap, free for the next piece. Pieces are
// made and dropped on the game's thread only.
class PieceMemory {
public:
    // Takes from the end: with three blocks kept, m_blocks[2] goes out and two remain. Null on an
    // empty list sends operator new to the global heap.
    void* take() { return m_count > 0 ? m_blocks[--m_count] : nullptr; }
    // False means the list is full and the block still belongs to the caller, which has to free
    // it.
    bool keep(void* block) {
        if (m_count == mMapItem::kMaxKeptPieceBlocks) return false;
        m_blocks[m_count++] = block;
        return true;
    }
    std::size_t count() const { return m_count; }

private:
    void* m_blocks[mMapItem::kMaxKeptPieceBlocks] = {};
    std::size_t m_count = 0;
};

// It has nothing to destroy, so a piece dropped while the program ends still finds it.
constinit PieceMemory g_pieceMemory;

void setScoreValue(mMapItem& item) {
    // Ids of neither group keep the field's initial score of 50.
    if (isBlockerId(item.index))
        item.scoreValue = 150;
    else if (isGhostId(item.index))
        item.scoreValue = 300;
}

}  // namespace

engine::RefPtr<mMapItem> mMapItem::createByID(int id) {
    engine::RefPtr<mMapItem> item = engine::makeRef<mMapItem>();
    if (!item) return nullptr;
    // The id is set first because makeBody() and setScoreValue() read it.
    item->index = id;
    item->makeBody();
    // Half of kSize, the middle of the piece. makeBody() does not place the body, so code that
    // rebuilds one has to position it again.
    if (item->body) item->body->setPosition(34, 34);
    item->setContentSize(engine::Size(kSize, kSize));
    auto label = engine::LabelBMFont::create("1", "image/ui/white_number.fnt");
    label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    label->setPosition(56, 28);
    label->setVisible(false);
    item->addChild(label.get());
    item->addNumLabel = label.get();
    setScoreValue(*item);
    return item;
}

// body and addNumLabel stay null on such a piece, so code that uses them has to test them first.
engine::RefPtr<mMapItem> mMapItem::createBare(int id) {
    engine::RefPtr<mMapItem> item = engine::makeRef<mMapItem>();
    if (!item) return nullptr;
    item->index = id;
    item->setContentSize(engine::Size(kSize, kSize));
    setScoreValue(*item);
    return item;
}

mMapItem::mMapItem() = default;

void* mMapItem::operator new(std::size_t size) {
    // Derived kinds inherit this operator; a bigger one must not be given a block of
    // sizeof(mMapItem) bytes.
    if (kKeepPieceMemory && size == sizeof(mMapItem))
        if (void* block = g_pieceMemory.take()) return block;
    return ::operator new(size);
}

void mMapItem::operator delete(void* memory, std::size_t size) noexcept {
    if (!memory) return;
    // The same size test as in operator new keeps the list to blocks of one size.
    if (kKeepPieceMemory && size == sizeof(mMapItem) && g_pieceMemory.keep(memory)) return;
    ::operator delete(memory, size);
}

std::size_t mMapItem::keptPieceBlocks() {
    return g_pieceMemory.count();
}

bool mMapItem::init() {
    return true;
}

engine::RefPtr<engine::Node> mMapItem::createBody() {
    // Little pieces, ghosts and the gun are animated; everything else is a picture.
    if (isSelfActingId(index)) {
        auto armature = BoardArmature::create(kPieceArmature, "yuansudonghua", picture(index));
        armature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Set before play(), so that the end of the first movement is reported too; that report is
        // what makes the idle movement repeat.
        armature->setOnComplete(
            [this](const std::string& movement) { onArmatureActionOver(movement); });
        armature->play(idleMovement(index));
        return armature;
    }
    engine::RefPtr<engine::Node> sprite = engine::Sprite::create(picture(index));
    // A missing picture gives an empty sprite, so the piece still has a body to place and scale.
    if (!sprite) sprite = engine::Sprite::create();
    return sprite;
}

void mMapItem::makeBody() {
    if (body) body->removeFromParent();
    engine::RefPtr<engine::Node> made = createBody();
    addChild(made.get());
    body = made.get();
}

void mMapItem::tick(float dt) {
    if (!inMove) return;
    auto* speed = dynamic_cast<engine::Speed*>(getActionByTag(kMoveActionTag));
    if (!speed) return;
    // The rate grows by 9.8 a second, so from rest the action has advanced about 4.9 * t * t
    // seconds after t seconds: a one-second move ends after roughly 0.45.
    moveSpeed += dt * 9.8f;
    speed->setSpeed(moveSpeed);
}

void mMapItem::doLogic() {}

void mMapItem::setSelect(bool selected) {
    isSelected = selected;
    if (selected) {
        if (body) body->setScale(1.5f);
        // Going through the parent updates its child order; without a parent the value is just
        // stored.
        if (getParent())
            getParent()->reorderChild(this, 2);
        else
            setLocalZOrder(2);
    } else if (body) {
        body->setScale(1.0f);
    }
}

void mMapItem::shine() {
    const engine::BlendFunc lighten{engine::BlendFactor::DstColor, engine::BlendFactor::DstAlpha};
    engine::RefPtr<engine::Node> overlay;
    if (isColorId(index)) {
        auto sprite = engine::Sprite::create(picture(index));
        if (sprite) sprite->setBlendFunc(lighten);
        overlay = sprite;
    } else if (isLittleId(index)) {
        auto armature = BoardArmature::create(kPieceArmature, "yuansudonghua", picture(index));
        armature->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        if (armature->getArmature()) armature->getArmature()->setBlendFunc(lighten);
        armature->play(idleMovement(index));
        overlay = armature;
    }
    // Kinds that are neither colour nor little pieces have no overlay and just pulse in size. An
    // overlay left from an earlier flash is removed before the new one takes over the pointer.
    if (overlay) {
        if (shineSprite) shineSprite->removeFromParent();
        overlay->setPosition(34, 34);
        overlay->setOpacity(128);
        addChild(overlay.get());
        shineSprite = overlay.get();
    }
    setScale(1.0f);
    runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f),
        engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f),
        engine::CallFunc::create([this] { onShineActionOver(); })));
}

void mMapItem::onShineActionOver() {
    if (shineSprite) shineSprite->removeFromParent();
    shineSprite = nullptr;
}

void mMapItem::startMoveAction(engine::ActionInterval* action, _MOVE_KIND kind) {
    setScale(1.0f);
    auto sequence =
        engine::Sequence::create(action, engine::CallFunc::create([this] { onMoveActionOver(); }));
    auto speed = engine::Speed::create(sequence.get(), 0);
    // A move stopped here does not reach onMoveActionOver(), so its moveSpeed is not reset and the
    // new move goes on at that rate.
    stopActionByTag(kMoveActionTag);
    speed->setTag(kMoveActionTag);
    // Held at rate 0; tick() accelerates it from the rate the last move reached.
    runAction(speed.get());
    inMove = true;
    // Set from the start of the move, not from the landing, so the piece counts as animating
    // without a gap between the two.
    isDropAnim = true;
    needDropAnim = true;
    moveKind = kind;
}

void mMapItem::landAt(engine::Vec2 end, _MOVE_KIND kind) {
    // Both actions are stopped first, so that neither callback can fire later and change the state
    // set below.
    stopActionByTag(kMoveActionTag);
    stopActionByTag(kDropActionTag);
    setScale(1.0f);
    setPosition(end);
    moveKind = kind;
    inMove = false;
    isDropAnim = false;
    needDropAnim = false;
    moveSpeed = 0;
    fallSpeed = 200;
}

// needDropAnim and isDropAnim are left set: the landing animation is still to come.
void mMapItem::onMoveActionOver() {
    inMove = false;
    moveSpeed = 0;
    fallSpeed = 200;
}

void mMapItem::playDropAnim() {
    needDropAnim = false;
    isDropAnim = true;
    if (isLittleId(index)) {
        // The armature's end report clears isDropAnim. Without an armature no report would come,
        // so the flag is cleared at once.
        if (auto* armature = dynamic_cast<BoardArmature*>(body))
            armature->play("mofa" + std::to_string(index - 6) + "_d");
        else
            isDropAnim = false;
        return;
    }
    struct Pose {
        float a, b;
    };
    // Per move kind: the four steps' values (scale x, y or skew x, 0).
    static const Pose kSteps[4][4] = {
        {{0.8f, 1.2f}, {1.1f, 0.9f}, {0.95f, 1.05f}, {1, 1}},
        {{1.2f, 0.8f}, {0.9f, 1.1f}, {1.05f, 0.95f}, {1, 1}},
        {{-10, 0}, {8, 0}, {-4, 0}, {0, 0}},
        {{10, 0}, {-8, 0}, {4, 0}, {0, 0}},
    };
    // A kind outside 0 to 3 lands like a downward move, which keeps the table index in range.
    const int k = (moveKind >= 0 && moveKind <= 3) ? moveKind : MOVE_KIND_DOWN;
    const bool skew = k >= MOVE_KIND_LEFT;
    auto step = [&](float t, const Pose& p) -> engine::RefPtr<engine::FiniteTimeAction> {
        if (skew) return engine::SkewTo::create(t, p.a, p.b);
        return engine::ScaleTo::create(t, p.a, p.b);
    };
    // The landing lasts 0.55 seconds in all (0.1 + 0.05 + 0.2 + 0.1 + 0.1). The last pose is the
    // neutral one, so the piece ends undistorted.
    auto sequence = engine::Sequence::create(
        step(0.1f, kSteps[k][0]), engine::DelayTime::create(0.05f), step(0.2f, kSteps[k][1]),
        step(0.1f, kSteps[k][2]), step(0.1f, kSteps[k][3]),
        engine::CallFunc::create([this] { onDropAnimOver(); }));
    sequence->setTag(kDropActionTag);
    runAction(sequence.get());
}

void mMapItem::onDropAnimOver() {
    isDropAnim = false;
}

void mMapItem::onPlayerGoodMove() {
    // Stopping the landing also drops its closing callback, so isDropAnim has to be cleared
    // another way: at once on a logic-only board, otherwise after 0.1 seconds.
    stopActionByTag(kDropActionTag);
    if (board && board->isLogicOnly()) {
        isDropAnim = false;
        return;
    }
    auto sequence = engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { onDropAnimOver(); }));
    sequence->setTag(kDropActionTag);
    runAction(sequence.get());
}

void mMapItem::onArmatureActionOver(const std::string& movement) {
    auto* armature = dynamic_cast<BoardArmature*>(body);
    if (!armature) return;
    // The gun's pao_d plays once and returns to idle. Little pieces go back to idle after any
    // movement, which also ends their landing; other bodies repeat what they played, so a stunned
    // ghost keeps its pose until playLook() changes it.
    if (movement == "pao_d") {
        armature->play("pao_p");
    } else if (isLittleId(index)) {
        armature->play("mofa" + std::to_string(index - 6) + "_p");
        isDropAnim = false;
    } else {
        armature->play(movement);
    }
}

// Ids six apart share a colour: 1, 7 and 13 all give the first case, while 6 and 12 leave
// remainder 0 and take the default.
engine::Color4F mMapItem::getEffectColor() const {
    switch (index % 6) {
        case 1:
            return {1, 0.25f, 0.25f, 1};
        case 2:
            return {0, 1, 0, 1};
        case 3:
            return {1, 0.5f, 0, 1};
        case 4:
            return {1, 1, 0, 1};
        case 5:
            return {0, 1, 1, 1};
        default:
            return {1, 0.25f, 0.75f, 1};
    }
}
