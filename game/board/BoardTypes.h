#pragma once
// The words and numbers every board file shares: the modes, the piece ids (tile numbers of
// the level file), the bits of a cell word and the two records the level loader hands to
// the heads-up display.
#include <cstdint>
#include <string>

// The mode a level is played in.
enum Game_Type {
    Game_Type_Story = 0,
    Game_Type_Challenge = 1,
    Game_Type_Time = 2,
};

// Piece ids: the tile numbers of the level file's item and special layers.
enum TileGID {
    TileGID_None = 0,
    TileGID_ITEM_Normal1 = 1,
    TileGID_ITEM_Normal2 = 2,
    TileGID_ITEM_Normal3 = 3,
    TileGID_ITEM_Normal4 = 4,
    TileGID_ITEM_Normal5 = 5,
    TileGID_ITEM_Normal6 = 6,
    TileGID_ITEM_Little1 = 7,
    TileGID_ITEM_Little2 = 8,
    TileGID_ITEM_Little3 = 9,
    TileGID_ITEM_Little4 = 10,
    TileGID_ITEM_Little5 = 11,
    TileGID_ITEM_Little6 = 12,
    TileGID_ITEM_Ghost1 = 13,
    TileGID_ITEM_Ghost2 = 14,
    TileGID_ITEM_Ghost3 = 15,
    TileGID_ITEM_Ghost4 = 16,
    TileGID_ITEM_Ghost5 = 17,
    TileGID_ITEM_Ghost6 = 18,
    TileGID_ITEM_Layer3 = 19,
    TileGID_SPECIAL_Ice = 20,
    TileGID_SPECIAL_Stick = 21,
    TileGID_SPECIAL_StickCracked = 22,
    TileGID_ITEM_Gun = 23,
    TileGID_ITEM_Diamond = 24,
    TileGID_ITEM_Layer2 = 25,
    TileGID_ITEM_Layer1 = 26,
    TileGID_ITEM_Key = 27,
    TileGID_BUFF_AddNum = 31,
    TileGID_BUFF_Cross = 32,
    TileGID_BUFF_ColorDestory = 33,
};

// Tile numbers of the background and collision layers.
enum LevelTile {
    LevelTile_Cell1 = 37,
    LevelTile_Cell2 = 38,
    LevelTile_Locked = 46,
    LevelTile_Maker = 47,
    LevelTile_Void = 49,
    LevelTile_KeyExit = 57,
};

inline constexpr bool isColorId(int id) {
    return id >= TileGID_ITEM_Normal1 && id <= TileGID_ITEM_Normal6;
}
inline constexpr bool isLittleId(int id) {
    return id >= TileGID_ITEM_Little1 && id <= TileGID_ITEM_Little6;
}
inline constexpr bool isGhostId(int id) {
    return id >= TileGID_ITEM_Ghost1 && id <= TileGID_ITEM_Ghost6;
}
// The pieces with a kind of their own (an animated body, logic of their own): little pieces,
// ghosts and the gun. Every other piece is a plain one.
inline constexpr bool isSelfActingId(int id) {
    return isLittleId(id) || isGhostId(id) || id == TileGID_ITEM_Gun;
}
// The pieces a player may pick up and swap: colour and little pieces and the key.
inline constexpr bool isTouchableId(int id) {
    return (id >= TileGID_ITEM_Normal1 && id <= TileGID_ITEM_Little6) || id == TileGID_ITEM_Key;
}
inline constexpr bool isBlockerId(int id) {
    return id == TileGID_ITEM_Layer3 || id == TileGID_ITEM_Layer2 || id == TileGID_ITEM_Layer1;
}

// One cell word: the piece id and the flags of the piece and of the cell.
using CellBits = std::uint32_t;

inline constexpr CellBits CELL_ID_MASK = 0x3ff;
inline constexpr CellBits CELL_OCCUPIED = 0x400;
inline constexpr CellBits CELL_WALL_BELOW = 0x1000;
inline constexpr CellBits CELL_WALL_RIGHT = 0x2000;
inline constexpr CellBits CELL_VOID = 0x4000;
inline constexpr CellBits CELL_LOCKED = 0x8000;
inline constexpr CellBits CELL_STICK = 0x20000;
inline constexpr CellBits CELL_GHOST_TARGET = 0x40000;
inline constexpr CellBits CELL_COLOR_TARGETED = 0x80000;
inline constexpr CellBits CELL_WIN_CHOSEN = 0x100000;
inline constexpr CellBits CELL_KEY_EXIT = 0x10000000;
inline constexpr CellBits CELL_PLAYABLE = 0x20000000;
inline constexpr CellBits CELL_MATCHED = 0x40000000;
// What moves with a piece when it swaps, falls or is shuffled, and what stays with the cell.
inline constexpr CellBits CELL_ITEM_MASK = 0x8fe903ff;
inline constexpr CellBits CELL_FIXED_MASK = 0x7016fc00;
static_assert((CELL_ITEM_MASK ^ CELL_FIXED_MASK) == 0xffffffffu);

// The grid is 11 by 11 at most; a word's index is x * 11 + y.
inline constexpr int kBoardMaxCells = 11;

// The whole cell a coordinate lies in (cells are whole numbers, or -1 off the board):
// floor without a call, on the hot paths of the turn.
inline constexpr int cellOf(float v) {
    const int i = static_cast<int>(v);
    return static_cast<float>(i) > v ? i - 1 : i;
}

// One level target: a piece id and how many must be collected.
struct _SingelTarget {
    int id = 0;
    int count = 0;
};

// A level's boss; an id below 1 means no boss.
struct _BossData {
    int id = 0;
    float damageFactor = 0;
    int extra = 0;
    std::string attackList;
};
