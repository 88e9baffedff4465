#pragma once
// A piece standing in one board cell: a colour piece, little piece, ghost, layered blocker,
// gun, diamond or the level's key. It knows how it looks, how it is selected and flashed,
// how it moves and lands, and what it does when it is hit, frozen, counted or flown to its
// target. The board finds it by its cell tag in the board's itemBox.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/BoardTypes.h"
#include "engine/actions/Action.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"

class mMapBase;
class mMapItemFly;
class BoardTargetCounter;

// --- the board's per-frame walk over its pieces ---------------------------------------------
// Every change of a field the walk reads (hit count, moving, shot out, flying, taken), of
// any piece, is counted here: a board whose last walk had nothing to do knows, while the
// count stands and its box keeps the same children, that the next walk would find nothing
// either.
class PieceWalkChanges {
public:
    static std::uint64_t count() { return s_count; }
    // How many walked fields of the pieces in being are set: a walk that has met that many
    // knows that the pieces after them give it nothing to do.
    static std::int64_t setFields() { return s_setFields; }

private:
    template <class T>
    friend class WalkedField;
    static inline std::uint64_t s_count = 0;
    static inline std::int64_t s_setFields = 0;
};

// A piece field read by the board's per-frame walk; it counts its changes and, while it is
// set, itself.
template <class T>
class WalkedField {
public:
    WalkedField(T v = T{}) : value(v) { countSet(1); }
    WalkedField(const WalkedField& other) : WalkedField(other.value) {}
    ~WalkedField() { countSet(-1); }
    WalkedField& operator=(const WalkedField& other) { return *this = other.value; }
    WalkedField& operator=(T v) {
        if (v != value) {
            countSet(-1);
            value = v;
            countSet(1);
            ++PieceWalkChanges::s_count;
        }
        return *this;
    }
    WalkedField& operator+=(T n) { return *this = static_cast<T>(value + n); }
    operator T() const { return value; }

private:
    void countSet(int n) const {
        if (value != T{}) PieceWalkChanges::s_setFields += n;
    }
    T value;
};

// The piece fields the walk reads, side by side, so that one look tells a piece that gives
// the walk nothing to do: all of them zero.
struct PieceWalkFields {
    WalkedField<int> hitCount = 0;
    WalkedField<bool> inMove = false;
    WalkedField<bool> shotInFlight = false;  // a gun's shot is out, driven by its tick
    WalkedField<bool> isFlying = false;
    WalkedField<bool> isCollected = false;

    bool allWalkFieldsClear() const {
        std::uint64_t bits;
        std::memcpy(&bits, this, sizeof bits);
        return bits == 0;
    }
};
static_assert(sizeof(PieceWalkFields) == sizeof(std::uint64_t));

class mMapItem : public engine::Node, public PieceWalkFields {
public:
    enum _MOVE_KIND {
        MOVE_KIND_UP = 0,
        MOVE_KIND_DOWN = 1,
        MOVE_KIND_LEFT = 2,
        MOVE_KIND_RIGHT = 3,
    };
    // Every piece of the board is this big.
    static constexpr float kSize = 68;
    // Tags of the piece's own actions.
    static constexpr int kMoveActionTag = -99;
    static constexpr int kDropActionTag = 478;
    static constexpr int kFlyActionTag = -999;
    static constexpr int kFlyingTag = -1000;

    // A plain piece of any id (with its count label and score).
    static engine::RefPtr<mMapItem> createByID(int id);
    // The same piece without its look (no body, no count label), for a logic-only board
    // where nothing is drawn.
    static engine::RefPtr<mMapItem> createBare(int id);

    bool init() override;
    // Speeds up the piece's move. A kind whose tick has more to do says so in hasTickWork,
    // since the board ticks no piece without work.
    virtual void tick(float dt);
    bool hasTickWork() const { return inMove || shotInFlight; }
    virtual void doLogic();

    void makeBody();
    void setMap(mMapBase* map) { board = map; }
    mMapBase* getMap() const { return board; }
    void setPos(engine::Vec2 p) {
        cell = p;
        gridCell = gridCellOf(p);
    }
    engine::Vec2 getPos() const { return cell; }

    void setSelect(bool selected);
    bool isSelect() const { return isSelected; }
    void shine();
    void startMoveAction(engine::ActionInterval* action, _MOVE_KIND kind);
    // The move of a logic-only board: the piece stands at its end at once, as a finished
    // move and landing leave it.
    void landAt(engine::Vec2 end, _MOVE_KIND kind);
    void playDropAnim();
    void onPlayerGoodMove();
    engine::Color4F getEffectColor() const;

    // Hits, freezing, counts and flight.
    void hitBy(mMapItem* hitter);
    void setFreeze(bool frozen);
    void setAddNum(int n);
    int getAddNum() const { return addNum; }

    // --- removal waves: which counts matter ----------------------------------------------
    // Whether setAddNum(n) would do anything; a count it ignores has no effect at all.
    bool takesCount(int n) const;

    void fly();

    // Ends of animations.
    void onMoveActionOver();
    void onDropAnimOver();
    void onShineActionOver();
    virtual void onArmatureActionOver(const std::string& movement);

    // --- gravity: what a settle's listing reads of a piece ------------------------------
    // Declared first of the fields, so that they share a line with the walked ones.
    // The cell as one word, kept by setPos: column in the high half and row bit in the low
    // half, or kOffGrid outside the 11 by 11 grid (the bounds tested on the floats): the
    // column past the grid's with every row bit.
    static constexpr std::uint32_t kOffGrid = std::uint32_t{kBoardMaxCells} << 16 | 0xffffu;
    static constexpr std::uint32_t gridCellOf(engine::Vec2 p) {
        constexpr auto kEdge = static_cast<float>(kBoardMaxCells);
        if (!(p.x >= 0 && p.y >= 0 && p.x < kEdge && p.y < kEdge)) return kOffGrid;
        return static_cast<std::uint32_t>(p.x) << 16 | 1u << static_cast<int>(p.y);
    }
    std::uint32_t gridCell = gridCellOf(engine::Vec2());
    bool needDropAnim = false;

    // Fields, read and written by the board as the turn goes (with the walked ones of
    // PieceWalkFields: hitCount, inMove, shotInFlight, isFlying, isCollected).
    int index = 0;
    float fallSpeed = 200;
    bool isLogicDone = true;
    bool isTargetPiece = false;
    int moveKind = MOVE_KIND_UP;
    bool isBuffMarked = false;
    bool canSelect = true;
    bool isInSwapRun = false;
    bool isDropAnim = false;
    engine::Node* body = nullptr;  // child
    bool isFrozen = false;
    engine::Node* iceSprite = nullptr;  // child while frozen
    int scoreValue = 50;
    int addNum = 1;
    // The counter or boss a flying piece goes to; held, so a flight that lands after the
    // display has gone still finds it.
    engine::RefPtr<engine::Node> targetNode;
    mMapBase* board = nullptr;
    engine::Node* shineSprite = nullptr;  // child while flashing
    float moveSpeed = 0;
    bool isSelected = false;
    engine::LabelBMFont* addNumLabel = nullptr;  // child (plain pieces only)

    // --- piece memory ---------------------------------------------------------------------
    // Provided, so that making a piece runs the fields' own initialisers without zeroing
    // the whole object first.
    mMapItem();
    // A board makes and drops thousands of plain pieces a game: the memory of the ones
    // dropped is kept on a short list for the next ones (each is still built afresh). Other
    // sizes, and every piece under AddressSanitizer, go to the global heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;
    // How many blocks the list holds now, and at most.
    static std::size_t keptPieceBlocks();
    static constexpr std::size_t kMaxKeptPieceBlocks = 256;

private:
    // Written by setPos alone, which keeps gridCell with it.
    engine::Vec2 cell;

protected:
    // The body as its id shows it: an armature for little pieces, ghosts and the gun, a
    // sprite otherwise.
    engine::RefPtr<engine::Node> createBody();
    // The three special kinds share these steps of their factories.
    static bool finishCreate(mMapItem* item, int id);
    // Leaves the grid for a flight: no cell, no tag, drawn on top, hidden.
    void leaveGrid(engine::Node* target);
    void flyToScreenCentre();
    void flyToNode(engine::Node* target, bool toBoss);
    // --- removal: a flight to a counter already found ---
    void flyToCounter(BoardTargetCounter* counter);
};
