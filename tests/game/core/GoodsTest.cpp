/*
 * Checks what a purchased bundle changes when it is granted: the registry, the committed store,
 * the reported events, the screens that close and the tip shown. The fixture stands in for the
 * screens: its flags answer the hooks that ask what is open, and its vectors record events,
 * closings and tips in order. grant() queues an id in g_payCode and lets mTools::give() take it
 * from there.
 */
#include <functional>

#include "CoreTestSupport.h"
#include "core/mTools.h"

namespace {

class GoodsTest : public CoreTest {
protected:
    void SetUp() override {
        // CoreTest::SetUp() resets the service and screen hooks, so it has to run before they are
        // attached below. CoreTest::TearDown() resets them again while the fixture they capture
        // still exists.
        CoreTest::SetUp();
        coreServices().sendEvent = [this](const std::string& id) { events.push_back(id); };
        GoodsScreens& s = goodsScreens();
        s.isShopOpen = [this] { return shopOpen; };
        s.isLevelRewardOpen = [this] { return rewardOpen; };
        s.isStoryLoseOpen = [this] { return loseOpen; };
        s.isBuyTiliOpen = [this] { return buyTiliOpen; };
        s.isNoviceOfferOpen = [this] { return noviceOpen; };
        // The closing hooks clear their flag as well as recording the call, so a later grant in
        // the same test finds the screen closed.
        s.removeLevelReward = [this] {
            rewardOpen = false;
            closed.push_back("reward");
        };
        s.closeBuyTili = [this] {
            buyTiliOpen = false;
            closed.push_back("buyTili");
        };
        s.closeNoviceOffer = [this] {
            noviceOpen = false;
            closed.push_back("novice");
        };
        s.showTip = [this](const std::string& text) { tips.push_back(text); };
    }

    void grant(int id) {
        g_payCode.push(id);
        mTools::give();
    }

    bool shopOpen = false, rewardOpen = false, loseOpen = false, buyTiliOpen = false,
         noviceOpen = false;
    std::vector<std::string> events, closed, tips;
};

using Strings = std::vector<std::string>;

TEST_F(GoodsTest, BoosterBundlesGrantFiveAndNameTheirScene) {
    const struct {
        int id, index;
        const char *onMap, *inLevel;
    } cases[] = {{GOODS_PROP_GHOST, 7, "event_11", "event_13"},
                 {GOODS_PROP_LITTLE, 6, "event_21", "event_23"},
                 {GOODS_PROP_COLOR, 5, "event_31", "event_33"},
                 {GOODS_PROP_CROSS, 4, "event_41", "event_43"},
                 {GOODS_PROP_ROCKET, 8, "event_51", "event_53"}};
    for (const auto& c : cases) {
        const struct {
            int scene;
            Strings expected;
        } scenes[] = {{3, {c.onMap}}, {4, {c.inLevel}}, {5, {c.inLevel}}, {6, {}}, {2, {}}};
        // The scene only decides the event: 3 reports the onMap name, 4 and 5 the inLevel name, 2
        // and 6 nothing. The boosters are granted in all five scenes. Clearing the counts before
        // each grant keeps the expected number at 5 instead of 10, 15 and so on.
        for (const auto& s : scenes) {
            mData::m_zPropNum.fill(0);
            events.clear();
            mData::m_CurSceneID = s.scene;
            grant(c.id);
            EXPECT_EQ(mData::m_zPropNum[c.index], 5) << c.id << " in scene " << s.scene;
            EXPECT_EQ(events, s.expected) << c.id << " in scene " << s.scene;
        }
        char key[16];
        std::snprintf(key, sizeof key, "Prop_%d", c.index);
        EXPECT_EQ(committedString(key), "5");
    }
}

TEST_F(GoodsTest, JewelsNameWhoOpenedTheOffer) {
    grant(GOODS_JEWEL);
    mData::m_ReasonInBuyJewel = 2;
    grant(GOODS_JEWEL);
    EXPECT_EQ(mData::m_Jewel, 600);
    EXPECT_EQ(events, (Strings{"event_01", "event_03"}));
    EXPECT_EQ(committedString("Jewel"), "600");
}

TEST_F(GoodsTest, StaminaBundles) {
    grant(GOODS_MAX_TILI);
    EXPECT_EQ(mData::m_MaxTili, 16);
    grant(GOODS_TILI);
    EXPECT_EQ(mData::m_Tili, 6);
    EXPECT_EQ(events, (Strings{"event_82", "event_91"}));
    EXPECT_EQ(committedString("TiLi"), "6");
}

TEST_F(GoodsTest, QuickRecoveryShortensThePeriodAndIsOwnedAtOnce) {
    // The time left is capped at the new period of 1800, not halved: 3000 becomes 1800, while 1200
    // is already below it and stays. The period goes back to 3600 each round, so the second grant
    // has something to shorten again.
    for (const auto& [before, after] : {std::pair{3000, 1800}, std::pair{1200, 1200}}) {
        mData::m_Tili = 4;
        mData::m_lastCount = before;
        mData::m_RecoverTime = 3600;
        grant(GOODS_QUICK_RECOVER);
        EXPECT_EQ(mData::m_lastCount, after);
        EXPECT_EQ(mData::m_RecoverTime, 1800);
        EXPECT_EQ(mData::m_Tili, 4);
        EXPECT_EQ(committedString("LastTiliCount"), std::to_string(after));
    }
    EXPECT_EQ(committedString("RecoverTime"), "1800");
    EXPECT_EQ(committedString("IsBuyQuickRecover"), "1");
    EXPECT_EQ(events, (Strings{"event_61", "event_61"}));
}

TEST_F(GoodsTest, LuxuryPackFromTheOfferOrTheShop) {
    rewardOpen = true;
    grant(GOODS_PACK_LUXURY);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(mData::m_zPropNum[i], 3) << i;
    EXPECT_EQ(mData::m_zPropNum[5], 0);
    EXPECT_EQ(closed, (Strings{"reward"}));
    EXPECT_EQ(committedString("Prop_4"), "3");
    // The first grant closed the reward offer through its hook, so only the shop is open now and
    // only its event is reported.
    shopOpen = true;
    grant(GOODS_PACK_LUXURY);
    EXPECT_EQ(events, (Strings{"event_152", "event_71"}));
}

TEST_F(GoodsTest, NovicePackIsOwnedAcrossLaunches) {
    rewardOpen = true;
    noviceOpen = true;
    mData::m_iPageOverShowTimes = 3;
    grant(GOODS_PACK_NOVICE);
    EXPECT_EQ(mData::m_Jewel, 100);
    EXPECT_EQ(mData::m_Tili, 4);
    EXPECT_TRUE(mData::m_isBuyXinShou);
    EXPECT_EQ(events, (Strings{"event_132"}));
    EXPECT_EQ(closed, (Strings{"novice", "reward"}));

    mSave::setBoolForKey("saveFlag", true);
    mSave::flush();
    // relaunch() resets the registry and reopens the file, so the ownership and the 100 jewels
    // seen after loadAll() must come from storage.
    relaunch();
    mTools::loadAll();
    EXPECT_TRUE(mData::m_isBuyXinShou);
    EXPECT_EQ(mData::m_Jewel, 100);
}

TEST_F(GoodsTest, NovicePackEventsByScreen) {
    // With the reward open, the number of offers shown picks the event: event_142 at 1, event_132
    // at 3. An open shop adds event_103 after it, and with neither open the pack reports nothing.
    const struct {
        bool reward, shop;
        int offersShown;
        Strings expected;
    } cases[] = {{true, false, 1, {"event_142"}},
                 {false, true, 3, {"event_103"}},
                 {true, true, 3, {"event_132", "event_103"}},
                 {false, false, 3, {}}};
    for (const auto& c : cases) {
        events.clear();
        rewardOpen = c.reward;
        shopOpen = c.shop;
        mData::m_iPageOverShowTimes = c.offersShown;
        grant(GOODS_PACK_NOVICE);
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(GoodsTest, NoblePack) {
    loseOpen = true;
    grant(GOODS_PACK_NOBLE);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(mData::m_zPropNum[i], i >= 4 && i <= 8 ? 8 : 0) << i;
    EXPECT_EQ(mData::m_Jewel, 1888);
    EXPECT_EQ(mData::m_Tili, 10);
    EXPECT_EQ(events, (Strings{"event_111"}));
    EXPECT_EQ(committedString("Jewel"), "1888");
    EXPECT_EQ(committedString("Prop_8"), "8");

    events.clear();
    shopOpen = rewardOpen = true;
    grant(GOODS_PACK_NOBLE);
    EXPECT_EQ(events, (Strings{"event_113", "event_111", "event_162"}));
    EXPECT_EQ(closed, (Strings{"reward"}));
}

TEST_F(GoodsTest, InfinityInTheShopWaitsForTheShopsNextFrame) {
    shopOpen = true;
    buyTiliOpen = true;
    mData::m_Tili = 3;
    grant(GOODS_INFINITY);
    // With the shop open, give() commits the purchase but leaves the stamina and the registry flag
    // alone. The purchase is therefore on storage even while the registry does not show it yet.
    EXPECT_EQ(mData::m_Tili, 3);
    EXPECT_FALSE(mData::m_isHaveInfinity);
    EXPECT_EQ(committedString("IsHaveInfinity"), "1");
    EXPECT_EQ(closed, (Strings{"buyTili"}));
    EXPECT_EQ(events, (Strings{"event_123"}));
}

TEST_F(GoodsTest, InfinityElsewhereIsGrantedAtOnce) {
    mData::m_Tili = 3;
    grant(GOODS_INFINITY);
    EXPECT_TRUE(mData::m_isHaveInfinity);
    EXPECT_EQ(mData::m_Tili, 99999);
    EXPECT_EQ(committedString("IsHaveInfinity"), "1");
    EXPECT_TRUE(closed.empty());
}

TEST_F(GoodsTest, EachOfferIsGrantedOnceEvenTwoInOneFrame) {
    // GOODS_JEWEL and GOODS_TILI find their tips under goods_tip_0 and goods_tip_9. Two pushes
    // before the first give() show that the queue keeps both ids and serves them in order, one per
    // call.
    mData::m_vecLanguagesFont["goods_tip_0"] = "+300 jewels";
    mData::m_vecLanguagesFont["goods_tip_9"] = "+6 stamina";
    g_payCode.push(GOODS_JEWEL);
    g_payCode.push(GOODS_TILI);
    mTools::give();
    mTools::give();
    EXPECT_EQ(mData::m_Jewel, 300);
    EXPECT_EQ(mData::m_Tili, 6);
    EXPECT_EQ(tips, (Strings{"+300 jewels", "+6 stamina"}));
    EXPECT_TRUE(g_payCode.empty());
}

TEST_F(GoodsTest, NothingPendingDoesNothing) {
    mTools::give();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tips.empty());
}

TEST_F(GoodsTest, UnknownGoodsGrantNothingAndShowNoTip) {
    // An unknown id is still taken off the queue, so it cannot block the purchases behind it.
    for (int id : {-1, 13, 99}) grant(id);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(mData::m_Jewel, 0);
    EXPECT_TRUE(g_payCode.empty());
    EXPECT_TRUE(logged("unknown goods id 13"));
}

TEST_F(GoodsTest, ShippedTextTableNamesEveryBundle) {
    mTools::loadLanguagesFont();
    for (int id = 0; id < GOODS_COUNT; ++id) {
        tips.clear();
        grant(id);
        // The ASSERT ends the test when no tip was shown, because the next line would read tips[0]
        // of an empty vector.
        ASSERT_EQ(tips.size(), 1u) << id;
        EXPECT_FALSE(tips[0].empty()) << id;
    }
}

}  // namespace
