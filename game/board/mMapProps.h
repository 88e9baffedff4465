#pragma once
// The booster bar of a level: six slots, each holding one booster object (mPropNode). A
// press on a slot's button either uses the booster or, when none is left, opens the
// purchase offer. Boosters that need a target open the bar's picker (itemSelTouchLayer),
// which takes every touch until the player taps a piece the booster accepts (the booster is
// then applied and one is spent) or taps the description panel (nothing is spent). The ten
// boosters are in mMapPropsBoosters.h; the counts live in the player data.
#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelTTF.h"

class mMapBase;
class mMapItem;
class mMapProps;

// The base of the ten boosters; never made itself.
class mPropNode : public engine::Node {
public:
    bool init() override;

    // Uses the booster: target boosters open the picker, the others act at once and spend
    // one. The base only logs.
    virtual void doLogic();
    // Applies the booster to a picked piece (which may be null); true when applied.
    virtual bool canDoLogicOnItem(mMapItem* item);

    void setMap(mMapBase* map) { board = map; }
    void setMapProps(mMapProps* props) { bar = props; }
    void setNum(int n) { num = n; }
    int getNum() const { return num; }
    // Held plus given by the level.
    int available() const;
    // Spends one (a booster given by the level first) and shows the held count.
    void consumeOne();

    int propId = 0;
    int num = 10;
    std::string description;
    mMapBase* board = nullptr;  // not owned
    mMapProps* bar = nullptr;   // our parent

protected:
    // The description from the text table (an unknown key gives "").
    void takeDescription(const char* key);
};

// The full-screen layer that waits for the player to pick the target of a booster.
class itemSelTouchLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = -999;
    // Touches below this screen height fall on the description panel: they cancel.
    static constexpr float kCancelHeight = 135;

    static engine::RefPtr<itemSelTouchLayer> create();
    bool init() override;
    void registerWithTouchDispatcher() override;

    void setMapProps(mMapProps* props) { bar = props; }
    void setProp(mPropNode* node) { prop = node; }
    void setMap(mMapBase* map) { board = map; }
    mPropNode* getProp() const { return prop.get(); }

    bool onTouchBegan(engine::Touch* touch) override;

    mMapProps* bar = nullptr;  // our parent
    engine::RefPtr<mPropNode> prop;
    mMapBase* board = nullptr;  // not owned

private:
    // Closes the picker; after this call the layer may be gone.
    void close();
};

class mMapProps : public engine::Layer {
public:
    static constexpr int kSlots = 6;
    static constexpr float kHeight = 150;
    static constexpr float kSlotSpacing = 100;
    // The event value of a finished press (touch up inside).
    static constexpr unsigned kTouchUpInside = 32;
    // The bar's tag in the heads-up display, and its z order there.
    static constexpr int kTag = 89;
    static constexpr int kZOrder = 2;
    static constexpr float kPanelSlide = 0.2f;
    static constexpr const char* kPanelFile = "image/ingame_ui/map_box.png";

    static engine::RefPtr<mMapProps> create();
    static mMapProps* getInstance();
    // The display's bar: the one already among its children (tag kTag), or a new one made for
    // the board and the six booster ids and added to it.
    static mMapProps* attachTo(engine::Node* hud, mMapBase* board,
                               const std::array<int, kSlots>& ids);

    bool init() override;
    void onExit() override;
    ~mMapProps() override;

    void setMap(mMapBase* map);
    mMapBase* getMap() const { return board; }
    // Fills the six slots from booster ids (1-10; others leave the slot empty). The flag is
    // not used.
    void setmProps(const std::array<int, kSlots>& ids, bool unused = false);
    // A slot was pressed (a slot without a booster is null).
    void onPropTouched(mPropNode* slot, unsigned event);
    // The press of slot i (0-5), as the display's buttons make it.
    void pressSlot(int i);
    void showAsk(mPropNode* prop);
    void removeAsk();
    void showBuy(int id);
    void removeBuy() {}

    mPropNode* getSlot(int i) const;
    // Empties a slot (the challenge drops the sixth).
    void clearSlot(int i);
    itemSelTouchLayer* getPicker() const { return picker; }
    void clearPicker() { picker = nullptr; }
    bool isAskShown() const { return askUp; }
    engine::Scale9Sprite* getAskPanel() const { return askPanel; }
    engine::LabelTTF* getAskLabel() const { return askLabel; }
    // Whether the extra-moves booster of the sixth slot is still launching its projectiles
    // (the board then does not declare the moves spent).
    bool isAddingMoves() const;

private:
    std::array<engine::RefPtr<mPropNode>, kSlots> slots{};  // children too
    itemSelTouchLayer* picker = nullptr;                    // child while open
    engine::Scale9Sprite* askPanel = nullptr;               // child
    engine::LabelTTF* askLabel = nullptr;                   // child of the panel
    mMapBase* board = nullptr;                              // not owned
    bool askUp = false;
};
