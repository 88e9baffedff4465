#pragma once
// Boards drawn as small pictures, one character a cell, row 0 on top:
//   .  empty playable cell          1-6 colour piece      a-f little piece (7-12)
//   k  key (27)                     g  ghost (13)         B  blocker (19, locks its cell)
//   D  diamond (24)                 #  locked cell off the board
//   o  hole (no piece rests there)  X  locked playable cell without a piece
//   S  spawner (off the board)      (blank) off the board
// and drawn back the same way from the grid, so a test compares pictures.
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "board/BoardHudHeadless.h"
#include "board/itemMaker.h"
#include "board/mMapItemKinds.h"

using Picture = std::vector<std::string>;

inline int pictureId(char c) {
    if (c >= '1' && c <= '6') return c - '0';
    if (c >= 'a' && c <= 'f') return 7 + (c - 'a');
    switch (c) {
        case 'k':
            return TileGID_ITEM_Key;
        case 'g':
            return TileGID_ITEM_Ghost1;
        case 'B':
            return TileGID_ITEM_Layer3;
        case 'D':
            return TileGID_ITEM_Diamond;
        default:
            return 0;
    }
}

inline char pictureChar(int id) {
    if (id >= 1 && id <= 6) return static_cast<char>('0' + id);
    if (id >= 7 && id <= 12) return static_cast<char>('a' + id - 7);
    switch (id) {
        case TileGID_ITEM_Key:
            return 'k';
        case TileGID_ITEM_Ghost1:
            return 'g';
        case TileGID_ITEM_Layer3:
            return 'B';
        case TileGID_ITEM_Diamond:
            return 'D';
        default:
            return '?';
    }
}

// Builds the board of a picture (not yet in a scene): tiles of 68, a headless display with
// the given targets and moves, a pool of the six colours. Without targets a story board
// wants one diamond, so it is not won at once.
inline engine::RefPtr<mMapBase> makePictureBoard(const Picture& rows, int level = 10,
                                                 int mode = Game_Type_Story,
                                                 std::vector<_SingelTarget> targets = {},
                                                 int moves = 30) {
    mData::m_CurMode = mode;
    if (targets.empty() && mode == Game_Type_Story) targets.push_back({TileGID_ITEM_Diamond, 1});
    auto board = mMapBase::create();
    board->level = level;
    board->gameType = mode;
    board->mapSize =
        engine::Size(static_cast<float>(rows[0].size()), static_cast<float>(rows.size()));
    board->tileSize = engine::Size(68, 68);
    board->targets = targets;
    board->gameUI = BoardHudHeadless::create(mode);
    board->gameUI->setMap(board.get());
    board->gameUI->setData(targets, moves, _BossData());
    for (int id = 1; id <= 6; ++id) board->addItemPool(id, 1.0f / 6);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            const char c = rows[y][x];
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            switch (c) {
                case '#':
                    board->addCellBits(x, y, CELL_LOCKED);
                    continue;
                case 'o':
                    board->addCellBits(x, y, CELL_VOID);
                    continue;
                case 'X':
                    board->addCellBits(x, y, CELL_LOCKED | CELL_PLAYABLE);
                    continue;
                case ' ':
                    continue;
                case 'S': {
                    auto maker = itemMaker::create();
                    maker->setPos(cell);
                    board->makerBox->addChild(maker.get());
                    continue;
                }
                default:
                    break;
            }
            board->addCellBits(x, y, CELL_PLAYABLE);
            const int id = pictureId(c);
            if (id == 0) continue;
            engine::RefPtr<mMapItem> item;
            if (isGhostId(id)) {
                item = mMapItem_Ghost::createByID(id);
                item->canSelect = false;
            } else if (isLittleId(id)) {
                item = mMapitem_Little::createByID(id);
            } else {
                item = mMapItem::createByID(id);
                if (id == TileGID_ITEM_Diamond) item->canSelect = false;
            }
            board->addItemToBox(cell, item.get());
        }
    }
    board->isBoardMoving = false;
    return board;
}

inline Picture drawBoard(const mMapBase& board) {
    Picture out;
    for (int y = 0; y < board.rows(); ++y) {
        std::string row;
        for (int x = 0; x < board.columns(); ++x) {
            const CellBits word = board.getCell(x, y);
            const int id = static_cast<int>(word & CELL_ID_MASK);
            bool maker = false;
            for (const auto& node : board.makerBox->getChildren()) {
                const engine::Vec2 p = static_cast<const itemMaker*>(node.get())->getPos();
                maker = maker || (static_cast<int>(p.x) == x && static_cast<int>(p.y) == y);
            }
            if (id != 0)
                row += pictureChar(id);
            else if (maker)
                row += 'S';
            else if (word & CELL_VOID)
                row += 'o';
            else if ((word & CELL_LOCKED) && (word & CELL_PLAYABLE))
                row += 'X';
            else if (word & CELL_LOCKED)
                row += '#';
            else if (word & CELL_PLAYABLE)
                row += '.';
            else
                row += ' ';
        }
        out.push_back(row);
    }
    return out;
}

// Ends every running move at once, as if its animation had played out.
inline void landAll(mMapBase& board) {
    for (const auto& node : board.itemBox->getChildren()) {
        auto* item = static_cast<mMapItem*>(node.get());
        if (!item->inMove || item->isFlying) continue;
        item->stopActionByTag(mMapItem::kMoveActionTag);
        item->onMoveActionOver();
    }
}

// Gravity passes (with refill) until nothing moves; the number of passes that moved.
inline int settleGravity(mMapBase& board, int maxPasses = 100) {
    int passes = 0;
    while (passes < maxPasses && board.checkMove()) {
        landAll(board);
        ++passes;
    }
    return passes;  // a pass that only refilled counts as moving
}
