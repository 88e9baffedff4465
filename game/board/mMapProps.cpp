/*
 * Builds a level's booster bar and turns a press on a slot into either the booster's action or the
 * purchase offer. attachTo gives the bar its board before filling the slots, and that order
 * matters because each booster receives the board pointer held at that moment. A booster that
 * needs a target calls back into showAsk, which adds a picker and slides up the description panel;
 * removeAsk slides the panel down. The bar is also reachable through getInstance and the board's
 * propBar, both plain pointers that onExit clears if they still name this bar.
 */
#include "board/mMapProps.h"

#include <cstdio>

#include "board/BoardHost.h"
#include "board/mMapBase.h"
#include "board/mMapHelp.h"
#include "board/mMapPropsBoosters.h"
#include "board/mMapPropsOffer.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Log.h"

namespace {

// Not owned. Each init overwrites it, so it names the bar set up last.
mMapProps* g_bar = nullptr;

constexpr int kPanelZOrder = 2;

}  // namespace

engine::RefPtr<mMapProps> mMapProps::create() {
    auto bar = engine::RefPtr<mMapProps>(new mMapProps());
    if (!bar->init()) return nullptr;
    return bar;
}

mMapProps* mMapProps::getInstance() {
    return g_bar;
}

mMapProps* mMapProps::attachTo(engine::Node* hud, mMapBase* map,
                               const std::array<int, kSlots>& ids) {
    if (!hud) return nullptr;
    // A bar already there is returned as it is; the map and ids passed in are then ignored.
    if (auto* existing = dynamic_cast<mMapProps*>(hud->getChildByTag(kTag))) return existing;
    auto bar = create();
    if (!bar) return nullptr;
    bar->setMap(map);
    bar->setmProps(ids);
    hud->addChild(bar.get(), kZOrder, kTag);
    // The display's child list keeps the bar alive once the local reference ends.
    return bar.get();
}

mMapProps::~mMapProps() {
    // Tested so that an old bar dying late does not unregister a newer one.
    if (g_bar == this) g_bar = nullptr;
}

bool mMapProps::init() {
    if (!engine::Layer::init()) return false;
    g_bar = this;
    for (auto& slot : slots) slot.reset();
    picker = nullptr;
    askUp = false;
    const float width = static_cast<float>(mData::m_WIDTH);
    setContentSize(engine::Size(width, kHeight));

    // The panel waits just below the bar, out of sight, until a target is picked.
    auto panel = engine::Scale9Sprite::create(engine::Rect(19, 19, 14, 35), kPanelFile);
    if (!panel) {
        engine::log("mMapProps: no panel picture \"%s\"", kPanelFile);
        // An empty panel still lets the label and the slides work without the picture.
        panel = engine::Scale9Sprite::create();
    }
    panel->setContentSize(engine::Size(width, kHeight));
    // Anchored at its top edge: at y = 0 the panel hangs below the bar, and at y = 150 it covers
    // the bar exactly.
    panel->setAnchorPoint(engine::Vec2(0.5f, 1));
    panel->setPosition(engine::Vec2(width / 2, 0));
    addChild(panel.get(), kPanelZOrder);
    askPanel = panel.get();

    auto label =
        engine::LabelTTF::create(mData::getText("nihao56"), "Arial", 30,
                                 engine::Size(width - 100, 0), engine::TextHAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(engine::Vec2(width / 2, 75));
    label->setColor(engine::Color3B{0, 0, 0});
    askPanel->addChild(label.get());
    askLabel = label.get();
    return true;
}

void mMapProps::onExit() {
    if (g_bar == this) g_bar = nullptr;
    if (board && board->propBar == this) board->propBar = nullptr;
    engine::Layer::onExit();
}

// Boosters already in the slots keep their earlier board; only setmProps hands the pointer on.
void mMapProps::setMap(mMapBase* map) {
    board = map;
    if (board) board->propBar = this;
}

void mMapProps::setmProps(const std::array<int, kSlots>& ids, bool) {
    for (int i = 0; i < kSlots; ++i) {
        clearSlot(i);
        const int id = ids[static_cast<std::size_t>(i)];
        engine::RefPtr<mPropNode> node = createBooster(id);
        // An id without a booster leaves the slot null, and a press on it is ignored.
        if (!node) continue;
        node->propId = id;
        node->setMap(board);
        node->setMapProps(this);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // Centres lie 100 apart, starting at 50: slot 0 is at x = 50, slot 5 at x = 550.
        node->setPosition(engine::Vec2(static_cast<float>(i) * kSlotSpacing + kSlotSpacing / 2,
                                       getContentSize().height / 2));
        node->setNum(node->available());
        addChild(node.get());
        slots[static_cast<std::size_t>(i)] = node;
    }
}

mPropNode* mMapProps::getSlot(int i) const {
    return i >= 0 && i < kSlots ? slots[static_cast<std::size_t>(i)].get() : nullptr;
}

void mMapProps::clearSlot(int i) {
    if (i < 0 || i >= kSlots) return;
    auto& slot = slots[static_cast<std::size_t>(i)];
    // The slot is held twice, as a child and by the array, so both must let go.
    if (slot) slot->removeFromParent();
    slot.reset();
}

void mMapProps::pressSlot(int i) {
    onPropTouched(getSlot(i), kTouchUpInside);
}

void mMapProps::onPropTouched(mPropNode* slot, unsigned event) {
    if (event != kTouchUpInside) return;
    engine::log("map->isMoving(");
    if (!slot) return;
    // While the boss shows its big face the player slaps it; boosters wait.
    if (board && board->gameUI) {
        if (BoardBoss* boss = board->gameUI->getBoss(); boss && boss->isBigFace()) return;
    }
    if (board) board->setSelItem(nullptr);
    engine::log("mMapProps::onPropTouched");
    if (board && board->help) board->help->onClickItem();
    // Copied now because the sound below needs it after the slot may have gone.
    const int id = slot->propId;
    if (slot->available() < 1) {
        showBuy(id);
    } else {
        // Held: the booster may go away while it acts (a slot emptied by its own effect).
        engine::RefPtr<mPropNode> keep(slot);
        slot->doLogic();
    }
    // Played for the purchase offer as well as for a booster that was used; booster 10 gives
    // sfx_item_10.mp3.
    char sound[32];
    std::snprintf(sound, sizeof sound, "sfx_item_%d.mp3", id);
    mMusic::playEffect(sound);
}

void mMapProps::showAsk(mPropNode* prop) {
    if (!prop) return;
    // Only one picker may be open, since each takes the touches; an older one gives way to the new
    // booster.
    if (picker) {
        picker->removeFromParent();
        picker = nullptr;
    }
    auto layer = itemSelTouchLayer::create();
    if (!layer) return;
    layer->setMapProps(this);
    layer->setMap(board);
    layer->setProp(prop);
    addChild(layer.get());
    picker = layer.get();
    if (askLabel) askLabel->setString(prop->description);
    // A second picker while the panel is up leaves it up rather than pushing it higher.
    if (askPanel && !askUp) {
        // A downward slide may still be running and would pull against this one.
        askPanel->stopAllActions();
        askPanel->runAction(
            engine::MoveTo::create(kPanelSlide, engine::Vec2(getContentSize().width / 2, kHeight))
                .get());
    }
    askUp = true;
}

// Lowers the panel only; the picker stays as it is. Calling it with the panel already down changes
// nothing.
void mMapProps::removeAsk() {
    if (askPanel && askUp) {
        askPanel->stopAllActions();
        askPanel->runAction(
            engine::MoveTo::create(kPanelSlide, engine::Vec2(getContentSize().width / 2, 0)).get());
    }
    askUp = false;
}

void mMapProps::showBuy(int id) {
    // Stays at (0, 0) when no slot holds the id; otherwise the offer gets the slot's place on the
    // screen.
    engine::Vec2 at(0, 0);
    for (const auto& slot : slots) {
        if (slot && slot->propId == id) {
            at = convertToWorldSpace(slot->getPosition());
            break;
        }
    }
    if (!boosterOffer().open(id, at)) engine::log("mMapProps: no offer for booster %d", id);
}

bool mMapProps::isAddingMoves() const {
    // An empty sixth slot or another booster there makes the cast null, and the answer is then
    // false.
    const auto* extra = dynamic_cast<const mPropNode_10*>(slots[kSlots - 1].get());
    return extra && extra->bulletCount > 0;
}
