// The memory of plain pieces: a piece made where a dropped one stood is a fresh piece, the
// list of kept blocks stays bounded, and pieces of other sizes never go on it.
#include <gtest/gtest.h>

#include <vector>

#include "board/mMapItem.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKept = false;  // freed pieces stay freed for the sanitizer
#else
constexpr bool kKept = true;
#endif

struct BiggerPiece : mMapItem {
    int extra[4] = {};
};

// Takes every block the list holds for the test's length, so that it starts empty.
class PieceMemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        while (mMapItem::keptPieceBlocks() > 0) held.push_back(mMapItem::createBare(1));
    }
    std::vector<engine::RefPtr<mMapItem>> held;
};

TEST_F(PieceMemoryTest, APieceMadeInADroppedOnesMemoryStartsFresh) {
    auto worn = mMapItem::createBare(3);
    const void* wornAt = worn.get();
    worn->hitCount = 2;
    worn->isCollected = true;
    worn->isFrozen = true;
    worn->scoreValue = 900;
    worn->addNum = 5;
    worn->setPos(engine::Vec2(4, 5));
    worn->setTag(77);
    worn->setLocalZOrder(99);
    worn->setPosition(10, 20);
    worn = nullptr;
    EXPECT_EQ(mMapItem::keptPieceBlocks(), kKept ? 1u : 0u);

    auto reborn = mMapItem::createBare(3);
    EXPECT_EQ(reborn.get() == wornAt, kKept);
    EXPECT_EQ(mMapItem::keptPieceBlocks(), 0u);
    auto fresh = mMapItem::createBare(3);
    EXPECT_EQ(reborn->hitCount, fresh->hitCount);
    EXPECT_EQ(reborn->isCollected, fresh->isCollected);
    EXPECT_EQ(reborn->isFrozen, fresh->isFrozen);
    EXPECT_EQ(reborn->scoreValue, fresh->scoreValue);
    EXPECT_EQ(reborn->addNum, fresh->addNum);
    EXPECT_EQ(reborn->getPos(), fresh->getPos());
    EXPECT_EQ(reborn->getTag(), fresh->getTag());
    EXPECT_EQ(reborn->getLocalZOrder(), fresh->getLocalZOrder());
    EXPECT_EQ(reborn->getPosition(), fresh->getPosition());
    EXPECT_EQ(reborn->getReferenceCount(), 1u);
    EXPECT_TRUE(reborn->allWalkFieldsClear());
}

TEST_F(PieceMemoryTest, TheListKeepsNoOtherSizesAndAtMostItsBound) {
    engine::RefPtr<BiggerPiece> bigger = engine::makeRef<BiggerPiece>();
    bigger->extra[3] = 1;
    bigger = nullptr;
    EXPECT_EQ(mMapItem::keptPieceBlocks(), 0u);

    std::vector<engine::RefPtr<mMapItem>> many;
    for (std::size_t i = 0; i < mMapItem::kMaxKeptPieceBlocks + 10; ++i)
        many.push_back(mMapItem::createBare(1));
    many.clear();
    EXPECT_EQ(mMapItem::keptPieceBlocks(), kKept ? mMapItem::kMaxKeptPieceBlocks : 0u);
}

}  // namespace
