// The board's walk over its pieces at the start of every frame: it takes off the pieces
// marked taken, clears hit counts, ticks the moving pieces and counts the ghosts (where a
// refill may draw one). A frame after which nothing changed skips the walk, so every change
// the walk must see has to bring it back; a walk that counts no ghosts ends once it has met
// every set walked field, so every set field must be counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "board/BoardDriver.h"
#include "board/BoardHudHeadless.h"
#include "board/mMapItemKinds.h"
#include "engine/actions/Actions.h"

namespace {

// What a full walk makes of the board as it stands: the pieces it leaves, in order, with
// the rate their moves go at, the ghosts it counts (none where no refill asks) and the
// score once the taken pieces are scored.
struct Walked {
    std::vector<const mMapItem*> pieces;
    std::vector<float> moveSpeeds;
    int ghosts = 0;
    int score = 0;
};

// A colour piece's tick speeds up its held move; other kinds have moves of their own.
bool speedsUp(const mMapItem& item) {
    return isColorId(item.index) && item.inMove &&
           dynamic_cast<engine::Speed*>(
               const_cast<mMapItem&>(item).getActionByTag(mMapItem::kMoveActionTag));
}

bool refillMayDrawGhost(const mMapBase& board) {
    return std::any_of(board.itemPool.ids.begin(), board.itemPool.ids.end(), isGhostId);
}

Walked walkEveryPiece(const mMapBase& board, float dt) {
    const bool countGhosts = refillMayDrawGhost(board);
    Walked out;
    out.score = board.score;
    for (const auto& node : board.itemBox->getChildren()) {
        const auto* item = static_cast<const mMapItem*>(node.get());
        if (item->isCollected) {
            out.score += board.gameType == Game_Type_Challenge ? item->addNum * 100
                                                               : item->scoreValue * item->addNum;
            continue;
        }
        out.pieces.push_back(item);
        const bool ticked = !item->isFlying && speedsUp(*item);
        out.moveSpeeds.push_back(ticked ? item->moveSpeed + dt * 9.8f : item->moveSpeed);
        if (countGhosts && !item->isFlying && isGhostId(item->index)) ++out.ghosts;
    }
    return out;
}

int setWalkFields(const mMapItem& item) {
    return (item.hitCount != 0) + item.inMove + item.shotInFlight + item.isFlying +
           item.isCollected;
}

// The set walked fields of the board's pieces and of the pieces kept off it.
std::int64_t setWalkFieldsOf(const mMapBase& board,
                             const std::vector<engine::RefPtr<mMapItem>>& kept) {
    std::int64_t n = 0;
    for (const auto& node : board.itemBox->getChildren())
        n += setWalkFields(*static_cast<const mMapItem*>(node.get()));
    for (const auto& piece : kept) n += setWalkFields(*piece);
    return n;
}

std::vector<const mMapItem*> piecesOf(const mMapBase& board) {
    std::vector<const mMapItem*> out;
    for (const auto& node : board.itemBox->getChildren())
        out.push_back(static_cast<const mMapItem*>(node.get()));
    return out;
}

class FrameWalkTest : public BoardTest {};

TEST_F(FrameWalkTest, EveryWalkedFieldCountsItsChangesAndClearsOnlyAtZero) {
    struct Field {
        const char* name;
        std::function<void(mMapItem&, bool)> set;
    };
    const std::vector<Field> fields = {
        {"hitCount", [](mMapItem& p, bool on) { p.hitCount = on ? 2 : 0; }},
        {"inMove", [](mMapItem& p, bool on) { p.inMove = on; }},
        {"shotInFlight", [](mMapItem& p, bool on) { p.shotInFlight = on; }},
        {"isFlying", [](mMapItem& p, bool on) { p.isFlying = on; }},
        {"isCollected", [](mMapItem& p, bool on) { p.isCollected = on; }},
    };
    const std::int64_t setBefore = PieceWalkChanges::setFields();
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        auto piece = mMapItem::createBare(1);
        ASSERT_TRUE(piece->allWalkFieldsClear());
        const std::uint64_t before = PieceWalkChanges::count();
        f.set(*piece, false);  // the value it has: no change
        EXPECT_EQ(PieceWalkChanges::count(), before);
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore);
        f.set(*piece, true);
        EXPECT_EQ(PieceWalkChanges::count(), before + 1);
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore + 1);
        EXPECT_FALSE(piece->allWalkFieldsClear());
        f.set(*piece, true);
        EXPECT_EQ(PieceWalkChanges::count(), before + 1);
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore + 1);
        f.set(*piece, false);
        EXPECT_EQ(PieceWalkChanges::count(), before + 2);
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore);
        EXPECT_TRUE(piece->allWalkFieldsClear());
        // A piece that goes while its field is set takes its count with it.
        f.set(*piece, true);
        piece.reset();
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore);
    }
    {
        // A count that changes but stays set is still one set field; a copy is another.
        auto piece = mMapItem::createBare(1);
        piece->hitCount = 1;
        piece->hitCount += 2;
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore + 1);
        const WalkedField<int> copy = piece->hitCount;
        EXPECT_EQ(PieceWalkChanges::setFields(), setBefore + 2);
    }
    EXPECT_EQ(PieceWalkChanges::setFields(), setBefore);
    // Counts grow by hits and are copied between pieces; both are changes.
    auto a = mMapItem::createBare(1);
    auto b = mMapItem::createBare(2);
    const std::uint64_t before = PieceWalkChanges::count();
    a->hitCount += 0;
    EXPECT_EQ(PieceWalkChanges::count(), before);
    a->hitCount += 3;
    b->hitCount = a->hitCount;
    b->isCollected = a->isCollected;  // both false
    EXPECT_EQ(b->hitCount, 3);
    EXPECT_EQ(PieceWalkChanges::count(), before + 2);
}

TEST_F(FrameWalkTest, FramesSeeEveryChangeBetweenThemAsAFullWalkWould) {
    // On a board that stands and waits, a frame is its walk and nothing else: what the
    // frame leaves must be what a full walk over every piece gives, whether the walk ran
    // or was skipped.
    std::mt19937 random(7);
    auto pick = [&random](const mMapBase& board) {
        const auto& children = board.itemBox->getChildren();
        return static_cast<mMapItem*>(children[random() % children.size()].get());
    };
    std::vector<engine::RefPtr<mMapItem>> kept;  // pieces taken off by hand, kept alive
    struct Change {
        const char* name;
        std::function<void(mMapBase&)> apply;
    };
    const std::vector<Change> changes = {
        {"none", [](mMapBase&) {}},
        {"none", [](mMapBase&) {}},
        {"taken", [&](mMapBase& b) { pick(b)->isCollected = true; }},
        {"hit", [&](mMapBase& b) { pick(b)->hitCount += 1 + static_cast<int>(random() % 3); }},
        {"hit and cleared",
         [&](mMapBase& b) {
             mMapItem* p = pick(b);
             p->hitCount = 4;
             p->hitCount = 0;
         }},
        {"flying", [&](mMapBase& b) { pick(b)->isFlying = true; }},
        {"landed", [&](mMapBase& b) { pick(b)->isFlying = false; }},
        {"moving", [&](mMapBase& b) { pick(b)->inMove = true; }},
        {"moving a long way",
         [&](mMapBase& b) {
             mMapItem* p = pick(b);
             if (isColorId(p->index))
                 p->startMoveAction(engine::MoveBy::create(1000, engine::Vec2(0, 0)).get(),
                                    mMapItem::MOVE_KIND_DOWN);
         }},
        {"still", [&](mMapBase& b) { pick(b)->inMove = false; }},
        {"written as it was", [&](mMapBase& b) { pick(b)->isCollected = false; }},
        {"a ghost comes",
         [&](mMapBase& b) {
             auto ghost = mMapItem::createBare(13 + static_cast<int>(random() % 6));
             ghost->setMap(&b);
             b.itemBox->addChild(ghost.get());
         }},
        {"a piece leaves",
         [&](mMapBase& b) {
             kept.emplace_back(pick(b));
             kept.back()->removeFromParent();
         }},
        {"a piece comes back taken",
         [&](mMapBase& b) {
             if (kept.empty()) return;
             kept.back()->isCollected = true;
             b.itemBox->addChild(kept.back().get());
             kept.pop_back();
         }},
    };
    // As loaded, no refill of these levels asks for the ghosts; a ghost in the pool that is
    // never drawn makes the walk count them.
    const std::int64_t setOutside = PieceWalkChanges::setFields();
    for (const auto& [level, ghostInPool] :
         std::vector<std::pair<int, bool>>{{11, false}, {61, false}, {3, false}, {11, true}}) {
        SCOPED_TRACE("level " + std::to_string(level) + (ghostInPool ? ", ghost in pool" : ""));
        BoardDriver driver;
        driver.setLogicOnly(true);
        ASSERT_TRUE(driver.load(level, Game_Type_Story, 3));
        ASSERT_TRUE(driver.waitStable());
        mMapBase& board = *driver.board();
        ASSERT_FALSE(refillMayDrawGhost(board));
        if (ghostInPool) {
            board.itemPool.ids.push_back(TileGID_ITEM_Ghost1);
            board.itemPool.weights.push_back(board.itemPool.weights.back());
        }
        driver.step(2);  // a walk with nothing to do, and a frame after it
        int walked = 0;
        for (int frame = 0; frame < 400 && !board.win && board.itemBox->getChildrenCount() > 1;
             ++frame) {
            const Change& change = changes[random() % changes.size()];
            SCOPED_TRACE(std::string("frame ") + std::to_string(frame) + ", " + change.name);
            change.apply(board);
            ASSERT_EQ(PieceWalkChanges::setFields() - setOutside, setWalkFieldsOf(board, kept));
            const Walked expected = walkEveryPiece(board, BoardDriver::kFrame);
            driver.step(1);
            ASSERT_EQ(piecesOf(board), expected.pieces);
            EXPECT_EQ(board.ghostCount, expected.ghosts);
            EXPECT_EQ(board.score, expected.score);
            for (std::size_t i = 0; i < expected.pieces.size(); ++i) {
                EXPECT_EQ(expected.pieces[i]->hitCount, 0);
                EXPECT_FLOAT_EQ(expected.pieces[i]->moveSpeed, expected.moveSpeeds[i]);
            }
            ++walked;
        }
        EXPECT_GT(walked, 300);
        for (const auto& piece : kept) piece->setMap(nullptr);
        kept.clear();
    }
}

TEST_F(FrameWalkTest, AGunsShotIsDrivenByTheFramesTillItStopsEvenWithTheGunAtRest) {
    // The gun's tick drives its shot whether or not the gun counts as moving.
    mData::m_CurMode = Game_Type_Story;
    auto board = makeBlankBoard(7, 7);
    board->unschedule("tick");
    board->targets = {{1, 50}, {2, 50}};  // counts are raised on target pieces only
    board->gameUI = BoardHudHeadless::create(Game_Type_Story);
    board->gameUI->setData(board->targets, 20, _BossData());
    scene->addChild(board.get(), 1);
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            auto piece = x == 3 && y == 5 ? mMapitem_Gun::createByID(TileGID_ITEM_Gun)
                                          : mMapItem::createByID(1 + (x + y) % 2);
            board->addItemToBox(engine::Vec2(x, y), piece.get());
        }
    }
    auto* gun = static_cast<mMapitem_Gun*>(board->getItemByPos({3, 5}));
    gun->doLogic();
    ASSERT_NE(gun->bullet, nullptr);
    EXPECT_TRUE(gun->shotInFlight);
    gun->inMove = false;
    board->isStable = true;  // the turn waits for the player: a frame is the walk alone
    for (int frame = 0; frame < 180 && gun->bullet; ++frame) {
        engine::Director::getInstance().step(1.0f / 60);
        board->tick(1.0f / 60);
    }
    EXPECT_EQ(gun->bullet, nullptr);
    EXPECT_FALSE(gun->shotInFlight);
    EXPECT_TRUE(gun->isLogicDone);
    int raised = 0;
    for (int y = 1; y <= 4; ++y)
        raised += board->getItemByPos({3, static_cast<float>(y)})->getAddNum() - 1;
    EXPECT_EQ(raised, 4);  // the shot went up the gun's column to the outer ring
}

}  // namespace
