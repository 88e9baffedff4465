// A removal wave that starts while no piece has a hit or a mark settles only the pieces it
// touches. The same waves on a twin board told of a touch before each one, so that it
// walks every piece, must leave the same pieces, counts, marks, grid, score and reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "BoardPicture.h"
#include "board/mMapBuff.h"

namespace {

struct PieceState {
    int index = 0, addNum = 0, hitCount = 0;
    bool marked = false, collected = false, flying = false, frozen = false;
    float x = 0, y = 0;
    auto key() const {
        return std::tie(index, addNum, hitCount, marked, collected, flying, frozen, x, y);
    }
    bool operator==(const PieceState& o) const { return key() == o.key(); }
};

void PrintTo(const PieceState& p, std::ostream* os) {
    *os << "{id " << p.index << " at " << p.x << "," << p.y << " count " << p.addNum << " hits "
        << p.hitCount << (p.marked ? " marked" : "") << (p.collected ? " collected" : "")
        << (p.flying ? " flying" : "") << (p.frozen ? " frozen" : "") << "}";
}

struct Outcome {
    std::vector<PieceState> pieces;
    std::vector<CellBits> grid;
    std::vector<std::pair<int, int>> reports;
    int score = 0;
    int startedPowerUps = 0;
    bool operator==(const Outcome&) const = default;
};

// Few colours, so runs, crossings and long lines are common; little pieces and blockers
// take part in the waves too.
Picture randomPicture(std::mt19937& rng) {
    const auto pick = [&rng](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    static const std::string kinds = "1111222233345abB";
    Picture rows(static_cast<std::size_t>(pick(5, 9)),
                 std::string(static_cast<std::size_t>(pick(5, 9)), '.'));
    for (auto& row : rows)
        for (char& c : row) c = kinds[static_cast<std::size_t>(pick(0, 15))];
    return rows;
}

class WaveSettleTest : public BoardTest {
protected:
    // Builds the picture's board, stirs it with the seed and plays four waves, each with
    // the board's gravity after it.
    Outcome play(const Picture& rows, unsigned seed, int mode, bool walkEveryPiece) {
        mMath::seed(seed);
        host.achievements.clear();
        auto board = makePictureBoard(rows, 10, mode, {{1, 40}, {2, 40}}, 30);
        board->setLogicOnly(true);
        stir(*board, seed);
        for (int wave = 0; wave < 4; ++wave) {
            board->needCheckDelete = true;
            board->removeDelay = 0;
            if (walkEveryPiece && board->itemBox->getChildrenCount() > 0)
                board->noteTouched(static_cast<mMapItem*>(board->itemBox->getChildren()[0].get()));
            board->checkDelete();
            board->checkMove();
        }
        Outcome out;
        for (const auto& node : board->itemBox->getChildren()) {
            const auto* p = static_cast<const mMapItem*>(node.get());
            out.pieces.push_back({p->index, p->getAddNum(), p->hitCount, p->isBuffMarked,
                                  p->isCollected, p->isFlying, p->isFrozen, p->getPos().x,
                                  p->getPos().y});
        }
        out.grid.assign(board->grid.begin(), board->grid.end());
        out.reports = host.achievements;
        out.score = board->score;
        for (const auto& node : board->buffBox->getChildren())
            out.startedPowerUps += static_cast<const mMapBuff*>(node.get())->isStarted ? 1 : 0;
        EXPECT_EQ(board->keysAddedToBox, 0);
        return out;
    }

    // Frozen pieces, raised counts, power-ups of the three kinds under pieces and, now and
    // then, a swap's wave (which puts every count back to 1 first).
    static void stir(mMapBase& board, unsigned seed) {
        std::mt19937 rng(seed);
        const auto roll = [&rng](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(rng);
        };
        std::vector<mMapItem*> pieces;
        for (const auto& node : board.itemBox->getChildren())
            pieces.push_back(static_cast<mMapItem*>(node.get()));
        for (mMapItem* piece : pieces) {
            switch (roll(12)) {
                case 0:
                    piece->setFreeze(true);
                    break;
                case 1:
                case 2:
                    piece->setAddNum(2 + roll(3));
                    break;
                case 3: {
                    static const std::array<int, 3> kinds = {
                        TileGID_BUFF_AddNum, TileGID_BUFF_Cross, TileGID_BUFF_ColorDestory};
                    const int id = kinds[static_cast<std::size_t>(roll(3))];
                    engine::RefPtr<mMapBuff> buff =
                        id == TileGID_BUFF_AddNum  ? mMapBuff_AddNum::createByID(id, false)
                        : id == TileGID_BUFF_Cross ? mMapBuff_Cross::createByID(id, false)
                                                   : mMapBuff_ColorDestory::createByID(id, false);
                    board.addBuffToBox(piece->getPos(), buff.get());
                    break;
                }
                default:
                    break;
            }
        }
        board.isSwapping = roll(3) == 0;
    }
};

}  // namespace

TEST_F(WaveSettleTest, ListedWavesSettleAsAWalkOverEveryPiece) {
    std::mt19937 rng(20261228);
    int raisedCounts = 0, startedPowerUps = 0;
    for (int round = 0; round < 300; ++round) {
        const Picture rows = randomPicture(rng);
        const unsigned seed = static_cast<unsigned>(rng());
        const int mode = round % 2 == 0 ? Game_Type_Challenge : Game_Type_Story;
        SCOPED_TRACE(testing::Message() << "round " << round << " mode " << mode << "\n"
                                        << ::testing::PrintToString(rows));
        const Outcome listed = play(rows, seed, mode, false);
        const Outcome walked = play(rows, seed, mode, true);
        EXPECT_EQ(listed.pieces, walked.pieces);
        EXPECT_EQ(listed.grid, walked.grid);
        EXPECT_EQ(listed.reports, walked.reports);
        EXPECT_EQ(listed.score, walked.score);
        EXPECT_EQ(listed.startedPowerUps, walked.startedPowerUps);
        for (const auto& report : walked.reports) raisedCounts += report.first == 33 ? 1 : 0;
        startedPowerUps += walked.startedPowerUps;
    }
    // The waves raised counts, and power-ups beneath removed pieces marked theirs.
    EXPECT_GT(raisedCounts, 300) << raisedCounts << " " << startedPowerUps;
    EXPECT_GT(startedPowerUps, 100);
}

TEST_F(WaveSettleTest, AWaveLogsItsGroupsOnlyWhenTheLogIsHeard) {
    // A heard wave logs each group's extent, then its cells a line each and an empty line;
    // an unheard one skips the lines and leaves the same board.
    const auto wave = [] {
        auto board = makePictureBoard({"23452", "11132", "45234"});
        board->setLogicOnly(true);
        board->needCheckDelete = true;
        EXPECT_TRUE(board->checkDelete());
        std::vector<bool> taken;
        for (const auto& node : board->itemBox->getChildren())
            taken.push_back(static_cast<const mMapItem*>(node.get())->isCollected);
        return std::make_pair(taken, std::vector<CellBits>(board->grid.begin(), board->grid.end()));
    };
    logText.clear();
    const auto heard = wave();
    EXPECT_TRUE(
        logged("startX 0,endX 2,startY 1,endY 1\n0.000000 1.000000\n1.000000 1.000000\n"
               "2.000000 1.000000\n\n"))
        << logText;
    engine::setLogCapture(nullptr);
    ASSERT_FALSE(engine::logListening());
    const auto unheard = wave();
    engine::setLogCapture(&logText);
    EXPECT_EQ(unheard, heard);
    EXPECT_EQ(std::count(heard.first.begin(), heard.first.end(), true), 3);
}
