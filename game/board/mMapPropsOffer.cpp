/*
 * Sells boosters for jewels and decides which offer object answers a request to buy.
 * boosterOffer() hands out the installed offer or a static headless one, and the headless take()
 * ends in buyBooster(). That call checks id, cap and price before it changes a count, so a refusal
 * leaves jewels and boosters as they were.
 */
#include "board/mMapPropsOffer.h"

#include "board/mMapProps.h"
#include "core/mData.h"
#include "engine/base/Log.h"

namespace {

BoosterOffer* g_offer = nullptr;

constexpr int kAddStepId = 10;
// The most extra-moves boosters a player holds.
constexpr int kAddStepCap = 1;

}  // namespace

BoosterOfferHeadless& headlessBoosterOffer() {
    static BoosterOfferHeadless offer;
    return offer;
}

BoosterOffer& boosterOffer() {
    return g_offer ? *g_offer : headlessBoosterOffer();
}

void setBoosterOffer(BoosterOffer* offer) {
    g_offer = offer;
}

BoosterBuy buyBooster(int id, int price) {
    if (id < 1 || id > mData::kPropCount) {
        engine::log("buyBooster: %d is not a booster", id);
        return BoosterBuy::NoSuchBooster;
    }
    const auto index = static_cast<std::size_t>(id - 1);
    // The cap is tested before the price, so a player with one extra-moves booster and no jewels
    // gets AlreadyHeld, not TooFewJewels.
    const bool capped = id == kAddStepId && mData::m_zPropNum[index] >= kAddStepCap;
    if (!capped) {
        // A price of 30 against 20 jewels leaves -10 and is refused; a negative price is refused
        // too, as it would add jewels.
        if (price < 0 || mData::m_Jewel - price < 0) return BoosterBuy::TooFewJewels;
        mData::addJewel(-price, true);
        mData::addProp(id - 1, 1, true);
    } else {
        engine::log("buyBooster: extra moves already held; nothing charged");
    }
    // Extra moves bought during a level are used at once.
    if (id == kAddStepId) {
        if (mMapProps* bar = mMapProps::getInstance())
            bar->onPropTouched(bar->getSlot(mMapProps::kSlots - 1), mMapProps::kTouchUpInside);
    }
    return capped ? BoosterBuy::AlreadyHeld : BoosterBuy::Bought;
}

bool BoosterOfferHeadless::open(int id, engine::Vec2 at) {
    engine::log("BoosterOffer: booster %d offered", id);
    m_opened.push_back({id, at});
    m_open = true;
    return true;
}

BoosterBuy BoosterOfferHeadless::take(int price) {
    if (!m_open || m_opened.empty()) return BoosterBuy::NoSuchBooster;
    // Closed before the purchase is tried, so a refused one also needs a new open().
    m_open = false;
    return buyBooster(m_opened.back().id, price);
}
