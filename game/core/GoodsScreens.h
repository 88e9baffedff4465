#pragma once
// The screens that granting goods looks at, closes or shows its tip on. They belong to the
// toolkit, the level play, the map and the shop, which the core cannot include; start-up
// fills these hooks in from the screens' static accessors (tests put fakes here). An empty
// "is open" hook counts as closed; an empty action does nothing.
#include <functional>
#include <string>

struct GoodsScreens {
    std::function<bool()> isShopOpen;         // MenuShop
    std::function<bool()> isLevelRewardOpen;  // MenuLevelReward, the level-end pack offer
    std::function<bool()> isStoryLoseOpen;    // MenuStoryLose
    std::function<bool()> isBuyTiliOpen;      // MenuBuyTiLi
    std::function<bool()> isNoviceOfferOpen;  // the novice-pack offer
    std::function<void()> removeLevelReward;  // at once, without its closing animation
    std::function<void()> closeBuyTili;       // with its closing animation
    std::function<void()> closeNoviceOffer;   // with its closing animation
    // A toast tip at the centre of the design space, on the map frame or the heads-up
    // display, whichever runs.
    std::function<void(const std::string& text)> showTip;

    static bool test(const std::function<bool()>& hook) { return hook && hook(); }
    static void run(const std::function<void()>& hook) {
        if (hook) hook();
    }
};

GoodsScreens& goodsScreens();
void resetGoodsScreens();
