// Granting the goods that offers sell.
#include <cstdio>

#include "core/CoreServices.h"
#include "core/Goods.h"
#include "core/GoodsScreens.h"
#include "core/SaveKeys.h"
#include "core/mData.h"
#include "core/mSave.h"
#include "core/mTools.h"
#include "engine/base/Log.h"

// Goods wait here until mTools::give takes them out.
PendingGoods g_payCode;

// Built on the first call, so the hooks exist however early another file asks for them.
GoodsScreens& goodsScreens() {
    static GoodsScreens screens;
    return screens;
}

void resetGoodsScreens() {
    // Assigns over the same object: references obtained earlier stay valid but see the fresh,
    // default hooks.
    goodsScreens() = GoodsScreens{};
}

namespace {

constexpr int kQuickRecoverTime = 1800;

void event(const char* id) {
    coreServices().event(id);
}

// Five boosters of one kind; the event tells the map (x1) from a story or challenge level
// (x3); other scenes send none.
void grantBoosters(int index, int eventTens) {
    mData::addProp(index, 5, true);
    char id[16];
    if (mData::m_CurSceneID == 3) {
        // The tens digit comes from the caller and the last digit from the scene. For
        // GOODS_PROP_CROSS, which passes 4, scene 3 sends "event_41" and scenes 4 and 5 send
        // "event_43".
        std::snprintf(id, sizeof id, "event_%d1", eventTens);
        event(id);
    } else if (mData::m_CurSceneID == 4 || mData::m_CurSceneID == 5) {
        std::snprintf(id, sizeof id, "event_%d3", eventTens);
        event(id);
    }
}

void grantQuickRecover() {
    event("event_61");
    // Keeps the count from exceeding the new period: 2500 is cut to 1800, while 900 stays as it
    // is.
    if (mData::m_lastCount > kQuickRecoverTime) mData::m_lastCount = kQuickRecoverTime;
    mData::m_RecoverTime = kQuickRecoverTime;
    mSave::setIntForKey(SaveKeys::kLastTiliCount, mData::m_lastCount);
    mSave::setIntForKey(SaveKeys::kTiLi, mData::m_Tili);
    mSave::setIntForKey(SaveKeys::kRecoverTime, mData::m_RecoverTime);
    mSave::flush();
    // Owned for good: on storage now, not with some later commit.
    mSave::setBoolForKey(SaveKeys::kIsBuyQuickRecover, true);
    mSave::flush();
}

void grantLuxuryPack(const GoodsScreens& screens) {
    // Three each of kinds 0 to 4; the one flush after the loop commits the whole pack.
    for (int i = 0; i <= 4; ++i) mData::addProp(i, 3, false);
    mSave::flush();
    if (GoodsScreens::test(screens.isLevelRewardOpen)) {
        GoodsScreens::run(screens.removeLevelReward);
        event("event_152");
    }
    if (GoodsScreens::test(screens.isShopOpen)) event("event_71");
}

void grantNovicePack(const GoodsScreens& screens) {
    mData::addJewel(100, true);
    mData::addTiliBySet(4, true);
    mData::m_isBuyXinShou = true;
    mSave::setBoolForKey(SaveKeys::kIsBuyXinShouLiBao, true);
    mSave::flush();
    // Asked once and kept, because the answer is used twice and closeNoviceOffer may run in
    // between. The event and the removal therefore follow the same state.
    const bool rewardOpen = GoodsScreens::test(screens.isLevelRewardOpen);
    // The event depends on the page count at this moment: exactly 3 sends "event_132", any other
    // value "event_142".
    if (rewardOpen) event(mData::m_iPageOverShowTimes == 3 ? "event_132" : "event_142");
    if (GoodsScreens::test(screens.isShopOpen)) event("event_103");
    if (GoodsScreens::test(screens.isNoviceOfferOpen)) GoodsScreens::run(screens.closeNoviceOffer);
    if (rewardOpen) GoodsScreens::run(screens.removeLevelReward);
}

void grantNoblePack(const GoodsScreens& screens) {
    // Eight each of kinds 4 to 8, the same five kinds that are sold singly in grant. Kind 4 is the
    // only one this pack shares with the luxury pack.
    for (int i = 4; i <= 8; ++i) mData::addProp(i, 8, false);
    mData::addJewel(1888, false);
    mData::addTiliBySet(10, false);
    mSave::flush();
    if (GoodsScreens::test(screens.isShopOpen)) event("event_113");
    if (GoodsScreens::test(screens.isStoryLoseOpen)) event("event_111");
    // The three screen checks are independent, so one purchase can send several events.
    if (GoodsScreens::test(screens.isLevelRewardOpen)) {
        event("event_162");
        GoodsScreens::run(screens.removeLevelReward);
    }
}

void grantInfinity(const GoodsScreens& screens) {
    event("event_123");
    if (GoodsScreens::test(screens.isBuyTiliOpen)) GoodsScreens::run(screens.closeBuyTili);
    // Just one of the two branches applies the purchase. While the shop is open it is left to the
    // shop, which still has offers on display to take down; otherwise nobody would pick the key
    // up, so it takes effect here.
    if (GoodsScreens::test(screens.isShopOpen)) {
        // The shop's next frame notices the key, removes its stamina offers and grants it.
        mSave::setIntForKey(SaveKeys::kIsHaveInfinity, 1);
        mSave::flush();
    } else {
        mData::setInfinity();
    }
}

// False for a number that names no goods.
bool grant(int id) {
    // Each case applies its goods and reports its own events. A new goods id needs a case here, or
    // give logs it as unknown and the player gets nothing.
    const GoodsScreens& screens = goodsScreens();
    switch (id) {
        case GOODS_JEWEL:
            mData::addJewel(300, true);
            // The same 300 jewels are reported under two events, chosen by whether a reason for
            // buying was recorded.
            event(mData::m_ReasonInBuyJewel != 0 ? "event_03" : "event_01");
            return true;
        case GOODS_PROP_GHOST:
            grantBoosters(7, 1);
            return true;
        case GOODS_PROP_LITTLE:
            grantBoosters(6, 2);
            return true;
        case GOODS_PROP_COLOR:
            grantBoosters(5, 3);
            return true;
        case GOODS_PROP_CROSS:
            grantBoosters(4, 4);
            return true;
        case GOODS_PROP_ROCKET:
            grantBoosters(8, 5);
            return true;
        case GOODS_QUICK_RECOVER:
            grantQuickRecover();
            return true;
        case GOODS_PACK_LUXURY:
            grantLuxuryPack(screens);
            return true;
        case GOODS_MAX_TILI:
            mData::addMaxTili(8);
            event("event_82");
            return true;
        case GOODS_TILI:
            mData::addTiliBySet(6, true);
            event("event_91");
            return true;
        case GOODS_PACK_NOVICE:
            grantNovicePack(screens);
            return true;
        case GOODS_PACK_NOBLE:
            grantNoblePack(screens);
            return true;
        case GOODS_INFINITY:
            grantInfinity(screens);
            return true;
        default:
            return false;
    }
}

}  // namespace

void mTools::give() {
    // Empties the queue in one call, so several purchases made between two frames are all granted.
    // An id leaves the queue before it is granted, which is why the second caller in the same
    // frame cannot grant it again.
    while (auto id = g_payCode.pop()) {
        if (!grant(*id)) {
            engine::log("mTools::give: unknown goods id %d, nothing granted", *id);
            // The unknown id is already off the queue, so it is dropped with this one log line and
            // not tried again every frame. No tip is shown for it.
            continue;
        }
        char key[32];
        // The tip's text is looked up by a key made from the goods id, so each id has its own
        // entry in the text table.
        std::snprintf(key, sizeof key, kGoodsTipKeyFormat, *id);
        const std::string text = mData::getText(key);
        const GoodsScreens& screens = goodsScreens();
        // The tip comes after the grant and its hook is optional: without one the goods are still
        // given, just without a message.
        if (screens.showTip) screens.showTip(text);
    }
}
