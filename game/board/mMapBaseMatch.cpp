// Matching: the runs of three or more equal pieces gathered into removal groups (crossing
// lines merged into one group), and the power-up that each group's shape earns.
#include <algorithm>
#include <array>

#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapItem.h"
#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"

namespace {

constexpr int kMarkAcross = 2;
constexpr int kMarkDown = 4;

bool isMatchId(CellBits id) {
    return id >= 1 && id <= 12;
}

bool contains(const mMapBase::ItemGroup& group, const mMapItem* item) {
    return std::any_of(group.begin(), group.end(),
                       [item](const engine::RefPtr<mMapItem>& p) { return p.get() == item; });
}

// The piece standing under each cell tag, found in one walk over the pieces: the first
// one under the tag not yet collected, the same piece getItemByPos answers.
using PieceTable = std::array<mMapItem*, kBoardMaxCells * kBoardMaxCells>;

void fillPieceTable(const engine::Node& box, int cellCount, PieceTable& table) {
    table.fill(nullptr);
    for (const auto& node : box.getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        const int tag = item->getTag();
        if (item->isCollected || tag < 0 || tag >= cellCount) continue;
        mMapItem*& slot = table[static_cast<std::size_t>(tag)];
        if (!slot) slot = item;
    }
}

}  // namespace

mMapBase::GroupList mMapBase::getRemoveItemArray() {
    GroupList groups;
    std::array<int, kBoardMaxCells * kBoardMaxCells> marks{};
    const auto mark = [&marks](int x, int y) -> int& { return marks[x * kBoardMaxCells + y]; };
    const int cols = std::min(columns(), kBoardMaxCells),
              rowCount = std::min(rows(), kBoardMaxCells);
    // The scans stay inside the board, so they read the grid straight.
    const auto itemAt = [this](int x, int y) {
        return grid[static_cast<std::size_t>(x * kBoardMaxCells + y)] & CELL_ITEM_MASK;
    };
    // Nothing here moves a piece, so one table serves the whole search; it is built at
    // the first run found (most frames find none).
    PieceTable pieces;
    bool piecesReady = false;
    const int width = columns();
    const auto pieceAt = [&](int x, int y) {
        if (!piecesReady) {
            fillPieceTable(*itemBox, std::min(width * rows(), static_cast<int>(pieces.size())),
                           pieces);
            piecesReady = true;
        }
        const auto tag = static_cast<std::size_t>(x + y * width);
        return tag < pieces.size() ? pieces[tag] : getItemByPos(engine::Vec2(x, y));
    };

    for (int y = 1; y < rowCount - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            const CellBits id = itemAt(x, y);
            if (!isMatchId(id) || (mark(x, y) & kMarkAcross)) continue;
            // No equal side neighbour, no run through this cell.
            if (itemAt(x - 1, y) != id && itemAt(x + 1, y) != id) continue;
            int start = 0, end = 0;
            getSameTiles_horizontal(static_cast<int>(id), engine::Vec2(x, y), start, end);
            if (end - start < 2) continue;
            ItemGroup group;
            for (int c = start; c <= end; ++c) {
                mark(c, y) |= kMarkAcross;
                if (mMapItem* item = pieceAt(c, y)) group.emplace_back(item);
                addCellBits(c, y, CELL_MATCHED);
            }
            groups.push_back(std::move(group));
        }
    }

    for (int y = 1; y < rowCount - 1; ++y) {
        for (int x = 1; x < cols - 1; ++x) {
            const CellBits id = itemAt(x, y);
            if (!isMatchId(id) || (mark(x, y) & kMarkDown)) continue;
            if (itemAt(x, y - 1) != id && itemAt(x, y + 1) != id) continue;
            int start = 0, end = 0;
            getSameTiles_vertical(static_cast<int>(id), engine::Vec2(x, y), start, end);
            if (end - start < 2) continue;
            ItemGroup group;
            for (int r = start; r <= end; ++r) {
                mark(x, r) |= kMarkDown;
                mMapItem* item = pieceAt(x, r);
                if (item) group.emplace_back(item);
                addCellBits(x, r, CELL_MATCHED);
                if (!item || !(mark(x, r) & kMarkAcross)) continue;
                // The crossing piece: the group that holds it joins this one, its other
                // pieces right after the crossing piece.
                auto crossing =
                    std::find_if(groups.begin(), groups.end(),
                                 [item](const ItemGroup& g) { return contains(g, item); });
                if (crossing == groups.end()) continue;
                for (const auto& other : *crossing)
                    if (other.get() != item) group.push_back(other);
                groups.erase(crossing);
            }
            groups.push_back(std::move(group));
        }
    }
    return groups;
}

void mMapBase::getCrossing(const ItemGroup& group, int& crossX, int& crossY) {
    crossX = crossY = -1;
    for (std::size_t i = 1; i < group.size(); ++i) {
        const engine::Vec2 a = group[i - 1]->getPos(), b = group[i]->getPos();
        if (a.x == b.x) crossX = static_cast<int>(a.x);
        if (a.y == b.y) crossY = static_cast<int>(a.y);
    }
}

std::vector<engine::RefPtr<mMapBuff>> mMapBase::tryMakeBuffByList(const GroupList& groups) {
    std::vector<engine::RefPtr<mMapBuff>> made;
    for (const ItemGroup& group : groups) {
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (const auto& item : group) {
            const int x = static_cast<int>(item->getPos().x),
                      y = static_cast<int>(item->getPos().y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        int crossX = -1, crossY = -1;
        getCrossing(group, crossX, crossY);
        engine::log("startX %d,endX %d,startY %d,endY %d", minX, maxX, minY, maxY);
        if (auto buff = tryMakeBuff(crossX, crossY, minX, maxX, minY, maxY))
            made.push_back(std::move(buff));
    }
    return made;
}

engine::RefPtr<mMapBuff> mMapBase::tryMakeBuff(int crossX, int crossY, int minX, int maxX, int minY,
                                               int maxY) {
    // The first levels teach plain runs only.
    if (level <= 2) return nullptr;
    const int w = maxX - minX, h = maxY - minY;
    engine::RefPtr<mMapBuff> buff;
    engine::Vec2 at;
    int achievement = 0;
    // The swapped piece's column (or row) when it stands in the line, else the third cell.
    const auto swappedX = [this, crossY, minX] {
        for (const auto& p : {swapItemA, swapItemB})
            if (p && static_cast<int>(p->getPos().y) == crossY)
                return static_cast<int>(p->getPos().x);
        return minX + 2;
    };
    const auto swappedY = [this, crossX, minY] {
        for (const auto& p : {swapItemA, swapItemB})
            if (p && static_cast<int>(p->getPos().x) == crossX)
                return static_cast<int>(p->getPos().y);
        return minY + 2;
    };
    if (w >= 4) {
        buff = mMapBuff_ColorDestory::createByID(TileGID_BUFF_ColorDestory, !logicOnly);
        at = engine::Vec2(minX + 2, crossY);
        achievement = 23;
    } else if (h >= 4) {
        buff = mMapBuff_ColorDestory::createByID(TileGID_BUFF_ColorDestory, !logicOnly);
        at = engine::Vec2(crossX, minY + 2);
        achievement = 23;
    } else if (w >= 2 && h >= 2) {
        mMusic::playEffect("sfx_spirit_4.mp3");
        if (crossX < minX || crossX > maxX || crossY < 0) return nullptr;
        buff = mMapBuff_Cross::createByID(TileGID_BUFF_Cross, !logicOnly);
        at = engine::Vec2(crossX, crossY);
        boardHost().complateByTye(22, 1);
        buff->setPos(at);
        return buff;
    } else if (w == 3) {
        if (mData::m_CurMode == Game_Type_Time) return nullptr;
        buff = mMapBuff_AddNum::createByID(TileGID_BUFF_AddNum, !logicOnly);
        at = engine::Vec2(swappedX(), crossY);
        achievement = 21;
    } else if (h == 3) {
        if (mData::m_CurMode == Game_Type_Time) return nullptr;
        buff = mMapBuff_AddNum::createByID(TileGID_BUFF_AddNum, !logicOnly);
        at = engine::Vec2(crossX, swappedY());
        achievement = 21;
    } else {
        return nullptr;
    }
    if (!buff) return nullptr;
    buff->setPos(at);
    boardHost().complateByTye(achievement, 1);
    mMusic::playEffect("sfx_spirit_4.mp3");
    return buff;
}
