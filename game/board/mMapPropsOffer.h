#pragma once
// The purchase offer the booster bar opens when the player presses a booster they have none
// of. The shop's purchase bubble implements BoosterOffer; until it is installed, a headless
// stand-in records what was offered and can be taken by a test or a tool. Every purchase
// goes through buyBooster, which charges only for what the player will really hold.
#include <vector>

#include "engine/base/Types.h"

class BoosterOffer {
public:
    virtual ~BoosterOffer() = default;
    // Opens the offer of booster id (1-10) at a point of the screen; false when none opened.
    virtual bool open(int id, engine::Vec2 at) = 0;
};

// The current offer; the headless stand-in when none is installed.
BoosterOffer& boosterOffer();
// Installs an offer (not owned); null puts the stand-in back.
void setBoosterOffer(BoosterOffer* offer);

enum class BoosterBuy {
    Bought,        // charged and granted
    AlreadyHeld,   // the one allowed is held already: nothing charged, nothing granted
    TooFewJewels,  // nothing charged, nothing granted
    NoSuchBooster,
};

// One booster of id for a jewel price, as the in-level offer sells it. Extra moves (10) are
// held at most once: while one is held the offer charges nothing, and in a level the held one
// is used instead, as a bought one would be (the bar's sixth slot is pressed).
BoosterBuy buyBooster(int id, int price);

// Records the offers it is asked to open; take() buys the last one.
class BoosterOfferHeadless : public BoosterOffer {
public:
    struct Opened {
        int id;
        engine::Vec2 at;
    };
    bool open(int id, engine::Vec2 at) override;
    // Buys the booster of the last offer for a price and closes it.
    BoosterBuy take(int price);
    const std::vector<Opened>& getOpened() const { return m_opened; }
    bool isOpen() const { return m_open; }
    void clear() {
        m_opened.clear();
        m_open = false;
    }

private:
    std::vector<Opened> m_opened;
    bool m_open = false;
};

// The stand-in used while no offer is installed.
BoosterOfferHeadless& headlessBoosterOffer();
