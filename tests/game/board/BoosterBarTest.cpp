// The booster bar: its slots and counts, what a press does, the target picker and the
// purchase offer.
#include <gtest/gtest.h>

#include "BoosterTestSupport.h"

namespace {

// A boss stand-in that shows its big face when asked.
class FaceBoss : public BoardBoss {
public:
    float getBossLife() const override { return 100; }
    bool isBigFace() const override { return face; }
    engine::Vec2 getStartPos() const override { return {}; }
    void hit(int) override {}
    bool face = false;
};

const Picture kSmall = {"123", "231", "31k"};

TEST_F(BoosterTest, SlotsHoldTheBoostersOfTheirIdsWithTheirCounts) {
    held(1) = 2;
    given(1) = 1;
    held(10) = 1;
    build(kSmall, {1, 0, 3, 11, -1, 10});
    for (int i = 0; i < mMapProps::kSlots; ++i) {
        SCOPED_TRACE(i);
        const bool filled = i == 0 || i == 2 || i == 5;
        ASSERT_EQ(bar->getSlot(i) != nullptr, filled);
        if (!filled) continue;
        EXPECT_EQ(bar->getSlot(i)->getParent(), bar.get());
        EXPECT_EQ(bar->getSlot(i)->getPosition(), engine::Vec2(i * 100.0f + 50, 75));
    }
    EXPECT_EQ(bar->getSlot(0)->propId, 1);
    EXPECT_EQ(bar->getSlot(0)->getNum(), 3);
    EXPECT_EQ(bar->getSlot(2)->getNum(), 0);
    EXPECT_EQ(bar->getSlot(5)->getNum(), 1);
    EXPECT_NE(dynamic_cast<mPropNode_10*>(bar->getSlot(5)), nullptr);
    EXPECT_EQ(bar->getSlot(0)->description, mData::getText("nihao3"));
    EXPECT_EQ(mMapProps::getInstance(), bar.get());
    EXPECT_EQ(board->propBar, bar.get());
    // An empty slot's press reaches nothing and sounds nothing.
    bar->pressSlot(1);
    bar->pressSlot(-1);
    EXPECT_TRUE(effects().empty());
    // Gone from the scene, the bar is no longer the board's.
    bar->removeFromParent();
    EXPECT_EQ(mMapProps::getInstance(), nullptr);
    EXPECT_EQ(board->propBar, nullptr);
}

TEST_F(BoosterTest, APressWithNoneLeftOpensTheOfferAndStillSounds) {
    build(kSmall, {0, 0, 3, 0, 0, 0});
    bar->pressSlot(2);
    const auto& opened = headlessBoosterOffer().getOpened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, 3);
    EXPECT_EQ(opened[0].at, bar->convertToWorldSpace(bar->getSlot(2)->getPosition()));
    EXPECT_TRUE(played("sfx_item_3"));
    EXPECT_EQ(held(3), 0);
    // Only a finished press counts.
    bar->onPropTouched(bar->getSlot(2), 0);
    EXPECT_EQ(headlessBoosterOffer().getOpened().size(), 1u);
}

TEST_F(BoosterTest, NoPressCountsWhileTheBossShowsItsBigFace) {
    build(kSmall, {3, 1, 0, 0, 0, 0});
    FaceBoss face;
    face.face = true;
    hud->boss = &face;
    held(3) = 1;
    held(1) = 1;
    board->setSelItem(itemAt(0, 0));
    bar->pressSlot(0);
    bar->pressSlot(1);
    EXPECT_EQ(held(3), 1);
    EXPECT_EQ(bar->getPicker(), nullptr);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(board->getSelItem(), itemAt(0, 0));
    face.face = false;
    bar->pressSlot(0);
    EXPECT_EQ(held(3), 0);
    EXPECT_EQ(board->getSelItem(), nullptr) << "a press drops the board's selection";
    hud->boss = nullptr;
}

TEST_F(BoosterTest, ThePickerShowsTheDescriptionAndATapOnThePanelCancels) {
    build(kSmall, {2, 0, 0, 0, 0, 0});
    held(2) = 1;
    const float downY = bar->getAskPanel()->getPosition().y;
    bar->pressSlot(0);
    ASSERT_NE(bar->getPicker(), nullptr);
    EXPECT_EQ(bar->getAskLabel()->getString(), mData::getText("nihao4"));
    step(0.3f);
    EXPECT_FLOAT_EQ(bar->getAskPanel()->getPosition().y, downY + mMapProps::kHeight);
    // A second picker while one is open leaves the panel where it is.
    bar->pressSlot(0);
    step(0.3f);
    EXPECT_FLOAT_EQ(bar->getAskPanel()->getPosition().y, downY + mMapProps::kHeight);
    board->isStable = true;
    tapAt(engine::Vec2(320, 100));
    EXPECT_EQ(bar->getPicker(), nullptr);
    EXPECT_FALSE(board->isStable);
    EXPECT_EQ(held(2), 1);
    step(0.3f);
    EXPECT_FLOAT_EQ(bar->getAskPanel()->getPosition().y, downY);
}

TEST_F(BoosterTest, WhileThePickerIsOpenNoTouchReachesTheBoard) {
    build(kSmall, {2, 0, 0, 0, 0, 0});
    held(2) = 1;
    // Without a picker the board's own control selects the key...
    tap(2, 2);
    ASSERT_EQ(board->getSelItem(), itemAt(2, 2));
    board->setSelItem(nullptr);
    // ...with one, the refused key is not selected, and the picker waits.
    bar->pressSlot(0);
    tap(2, 2);
    EXPECT_EQ(board->getSelItem(), nullptr);
    EXPECT_NE(bar->getPicker(), nullptr);
    // A board that is still moving ignores the pick.
    board->isBoardMoving = true;
    tap(0, 0);
    EXPECT_NE(bar->getPicker(), nullptr);
    EXPECT_EQ(held(2), 1);
    board->isBoardMoving = false;
    tap(0, 0);
    EXPECT_EQ(bar->getPicker(), nullptr);
    EXPECT_EQ(held(2), 0);
}

TEST_F(BoosterTest, BuyingChargesOnlyForWhatThePlayerWillHold) {
    struct Case {
        int id, heldBefore, jewels, price;
        BoosterBuy result;
        int heldAfter, jewelsAfter;
    };
    const Case cases[] = {
        {1, 0, 150, 100, BoosterBuy::Bought, 1, 50},
        {4, 2, 100, 100, BoosterBuy::Bought, 3, 0},
        {1, 0, 99, 100, BoosterBuy::TooFewJewels, 0, 99},
        {10, 0, 300, 200, BoosterBuy::Bought, 1, 100},
        // One extra-moves booster is the most a player holds: a second is not sold.
        {10, 1, 300, 200, BoosterBuy::AlreadyHeld, 1, 300},
        {10, 1, 0, 200, BoosterBuy::AlreadyHeld, 1, 0},
        {11, 0, 300, 100, BoosterBuy::NoSuchBooster, 0, 300},
        {0, 0, 300, 100, BoosterBuy::NoSuchBooster, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("booster " + std::to_string(c.id) + " held " + std::to_string(c.heldBefore));
        mData::m_Jewel = c.jewels;
        const int index = c.id >= 1 && c.id <= 10 ? c.id : 1;
        held(index) = c.heldBefore;
        EXPECT_EQ(buyBooster(c.id, c.price), c.result);
        EXPECT_EQ(held(index), c.heldAfter);
        EXPECT_EQ(mData::m_Jewel, c.jewelsAfter);
    }
}

TEST_F(BoosterTest, TheOfferOfAMissingBoosterSellsItAndExtraMovesAreUsedAtOnce) {
    build(kSmall, {1, 0, 0, 0, 0, 10}, false, 0);
    mData::m_Jewel = 500;
    bar->pressSlot(0);
    ASSERT_TRUE(headlessBoosterOffer().isOpen());
    EXPECT_EQ(headlessBoosterOffer().take(100), BoosterBuy::Bought);
    EXPECT_EQ(held(1), 1);
    EXPECT_EQ(bar->getPicker(), nullptr) << "bought, not yet used";

    bar->pressSlot(5);
    EXPECT_EQ(headlessBoosterOffer().getOpened().back().id, 10);
    EXPECT_EQ(headlessBoosterOffer().take(200), BoosterBuy::Bought);
    EXPECT_EQ(mData::m_Jewel, 200);
    EXPECT_EQ(held(10), 0) << "spent through the sixth slot";
    EXPECT_TRUE(bar->isAddingMoves());
    step(3.0f);
    EXPECT_EQ(hud->getStep(), 6);

    // Holding one already, the out-of-moves offer charges nothing and the held one is used.
    held(10) = 1;
    EXPECT_EQ(buyBooster(10, 200), BoosterBuy::AlreadyHeld);
    EXPECT_EQ(mData::m_Jewel, 200);
    EXPECT_EQ(held(10), 0);
    step(3.0f);
    EXPECT_EQ(hud->getStep(), 12);
}

}  // namespace
