#pragma once
// The board of one level: the level's tile map, the 11 by 11 grid of cell words that is
// the authoritative state of the board, the containers that hold pieces, sticks,
// power-ups, spawners, glows and effects, the turn flags, the targets and the piece pool.
// Built only by createByID, which reads the level file.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardArmature.h"
#include "board/BoardHost.h"
#include "board/BoardTypes.h"
#include "board/LevelRules.h"
#include "core/BaseSingleton.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TileMap.h"

class mMapItem;
class mBullet;
class mMapSpecial;
class mMapBuff;
class mMapTouchControl;
class mMapDialog;
class mMapHelp;
class mMapProps;
class mBulletArray;
class mMapItemFly;

class mMapBase : public engine::Node, public BaseSingleton<mMapBase> {
public:
    // The board of a level for a mode, or null (with one log line) when the level file is
    // missing or broken; the caller then goes back to safety. A logic-only board (headless
    // play) makes its pieces without pictures from the start.
    static engine::RefPtr<mMapBase> createByID(int level, int mode, bool logicOnly = false);
    // An empty board, as its initialiser leaves it (the loader's first step).
    static engine::RefPtr<mMapBase> create();

    bool init() override;
    void onExit() override;
    ~mMapBase() override;

    // --- loading -------------------------------------------------------------------------
    bool initMapDataByTileMap(engine::TileMap* map);
    bool addItemsByTiledMap(engine::TileMap* map);
    static float getRotationByFlag(engine::TileFlags flags);
    static int getItemIdByGID(int gid) { return gid; }
    void addItemPool(int id, float weight);
    // The start fill: every playable cell whose item tile is 0 (or an unplaced key) gets a
    // pool piece that completes no run. False when some cell can take no piece.
    bool fillFromPool(const engine::TileLayer& items);
    bool isTarget(int id) const;
    int getRandomTargetId() const;
    // Whether this story level's key is still to be found; never on level 0, the timed
    // boards or in the challenge mode.
    bool isKeyPlaced() const;

    // --- the model -----------------------------------------------------------------------
    engine::TileMap* getTiledMap() const { return tiledMap; }
    bool isWin() const { return win; }
    bool isMoving() const { return isBoardMoving; }
    mMapItem* getSelItem() const { return selItem.get(); }
    void setSelItem(mMapItem* item);

    void addItemToBox(engine::Vec2 cell, mMapItem* item);
    // False (and a log line) when a stick would wall an edge outside the map or an edge or
    // cell that already has one.
    bool addSpecialToBox(engine::Vec2 cell, mMapSpecial* special);
    mMapSpecial* getStickByPos(engine::Vec2 cell) const;
    void addBuffToBox(engine::Vec2 cell, mMapBuff* buff);
    mMapBuff* getBuffByPos(engine::Vec2 cell) const;
    mMapItem* getItemByPos(engine::Vec2 cell) const;
    // The same by the cell's tag (tagOf's answer), for callers that walk the cells.
    mMapItem* getItemByTag(int tag) const;
    // The cell under a point of board space; it may lie outside the map.
    engine::Vec2 getPosByPosition(engine::Vec2 p) const;
    void addScore(int n);

    // The cell's tag, or -1 outside the map.
    int tagOf(engine::Vec2 cell) const;
    // tagOf for a whole cell, without the float bounds.
    int tagOfCell(int x, int y) const {
        return isInMap(x, y)
                   ? static_cast<int>(static_cast<float>(x) + static_cast<float>(y) * mapSize.width)
                   : -1;
    }
    bool isInMap(int x, int y) const {
        return x >= 0 && y >= 0 && x < columns() && y < rows() && x < kBoardMaxCells &&
               y < kBoardMaxCells;
    }
    // The centre of a cell in board space.
    engine::Vec2 cellCentre(engine::Vec2 cell) const;
    // Checked access to the grid: 0 outside the map, writes outside are dropped.
    CellBits getCell(int x, int y) const { return isInMap(x, y) ? grid[cellIndex(x, y)] : 0; }
    void setCell(int x, int y, CellBits word) {
        if (isInMap(x, y)) grid[cellIndex(x, y)] = word;
    }
    void addCellBits(int x, int y, CellBits bits) {
        if (isInMap(x, y)) grid[cellIndex(x, y)] |= bits;
    }
    void clearCellBits(int x, int y, CellBits bits) {
        if (isInMap(x, y)) grid[cellIndex(x, y)] &= ~bits;
    }
    // The grid's index of a cell of the map.
    static std::size_t cellIndex(int x, int y) {
        return static_cast<std::size_t>(x * kBoardMaxCells + y);
    }
    int columns() const { return static_cast<int>(mapSize.width); }
    int rows() const { return static_cast<int>(mapSize.height); }

    // --- run extents ---------------------------------------------------------------------
    // The run of id through the cell in its row (start, end are columns); the cell itself
    // is not examined. Likewise in its column.
    void getSameTiles_horizontal(int id, engine::Vec2 cell, int& start, int& end) const;
    void getSameTiles_vertical(int id, engine::Vec2 cell, int& start, int& end) const;

    // --- the turn cycle ------------------------------------------------------------------
    // The per-frame step: display, dialogue, pieces, win test, then one phase of the turn.
    void tick(float dt);
    // Ticks the fired power-ups (and the board's projectiles) and drops the finished ones;
    // true while any still runs.
    bool checkBuffRunning(float dt);
    void doItemLogic();
    bool checkItemLogicRunning(float dt);

    // --- projectiles --------------------------------------------------------------------
    // Projectiles that belong to the board itself (power-ups, boosters, pieces' shots):
    // the board ticks them every frame, holds the power-up phase open while any flies and
    // drops each once its done flag is set. The caller adds the node to a parent itself.
    void addBullet(mBullet* bullet);
    const std::vector<engine::RefPtr<mBullet>>& getBullets() const { return bullets; }
    void tickBullets(float dt);

    // --- matching -------------------------------------------------------------------------
    // One removal group: its pieces in line order (absorbed crossing groups inserted after
    // the crossing piece). Held, so a piece stays valid for the whole wave.
    using ItemGroup = std::vector<engine::RefPtr<mMapItem>>;
    using GroupList = std::vector<ItemGroup>;
    // Every run of the board, grouped; marks the cells CELL_MATCHED.
    GroupList getRemoveItemArray();
    std::vector<engine::RefPtr<mMapBuff>> tryMakeBuffByList(const GroupList& groups);
    // The power-up a group's shape earns (crossX / crossY -1 when the group has none).
    engine::RefPtr<mMapBuff> tryMakeBuff(int crossX, int crossY, int minX, int maxX, int minY,
                                         int maxY);
    // The shared column (crossX) and row (crossY) of a group's last consecutive pairs.
    static void getCrossing(const ItemGroup& group, int& crossX, int& crossY);

    // --- removal --------------------------------------------------------------------------
    // One removal wave; true when it removed groups or a wave waits for its delay.
    bool checkDelete();
    void removeItemsByList(const GroupList& groups);
    void removeStickByList(const GroupList& groups);
    void removeCross(engine::Vec2 cell);
    void removeSameColor(engine::Vec2 cell);
    void removeStick();
    void changeAddNum();
    void runBuff();
    void removeItem_pre(mMapItem* item, bool hitNeighbours);
    void replaceItemByItem(mMapItem* old, mMapItem* replacement);
    // The pieces above, below, left and right of a cell.
    struct Neighbours {
        std::array<mMapItem*, 4> items{};
        std::size_t count = 0;
        mMapItem* const* begin() const { return items.data(); }
        mMapItem* const* end() const { return items.data() + count; }
    };
    Neighbours getItemsAroundPos(engine::Vec2 cell) const;

    // --- gravity and refill -----------------------------------------------------------
    bool checkMove();
    bool fallDown(mMapItem* item);
    engine::Vec2 getBlankPos(int x, int y) const;
    void moveItemToBox(mMapItem* item, engine::Vec2 to);
    bool allItemStand() const;
    void tryMakeItem();
    // Draws a refill id for the landing cell; 0 when the pool cannot give one there.
    int drawRefillId(engine::Vec2 landing);

    // --- gravity: the pieces a pass need not try ---------------------------------------
    // Per column x, bit y is set when a piece standing in (x, y) would fall or slide on the
    // grid as it is now (fallDown's rule for every cell of the 11 by 11 grid at once).
    using CellColumns = std::array<std::uint16_t, kBoardMaxCells>;
    CellColumns movableCells() const;

    // Forgets what movableCells kept of the grid, so its next call reads every column.
    void forgetGravityColumns() const { gravityColumnsRead = 0; }

    // --- possible moves and shuffle ---------------------------------------------------
    // One point list per possible swap that would complete a run.
    using PointList = std::vector<engine::Vec2>;
    void check(std::vector<PointList>& out);
    // Whether any swap would complete a run (the same search, stopping at the first).
    bool hasPossibleMove();
    void wash();

    // --- swaps ----------------------------------------------------------------------------
    void exchangeItem(mMapItem* a, mMapItem* b);
    // Whether the piece selected at s may swap with the cell t (neighbours, no lock at t,
    // no wall between).
    bool canSwap(engine::Vec2 s, engine::Vec2 t) const;
    // The player swap of the touched piece with the selected one.
    void makePlayerSwap(mMapItem* touched, mMapItem* selected);

    // --- logic-only play (headless runs): moves land at once, waves skip their delay ---
    // Switching it on also drops the glows and sparkles of the power-ups placed with the
    // level: they are for the eye alone.
    void setLogicOnly(bool on);
    bool isLogicOnly() const { return logicOnly; }
    // One gravity pass and one refill pass (checkMove's work on an animated board).
    bool gravityPass();
    int passChanges = 0;  // falls and new pieces of the current pass
    // The grid as the last logic-only gravity found it at rest.
    std::array<CellBits, kBoardMaxCells * kBoardMaxCells> quietGrid{};
    bool quietGridValid = false;
    bool passDrew = false;  // a spawner drew from the pool in the current pass
    bool anyPieceAnimating() const;
    // Takes the removal bursts off the board.
    void dropBursts();
    // Lands the flights of this board's pieces at once.
    void landFlights();
    // Drops the flights of this board's pieces unfinished (the board is being left).
    void dropFlights();
    std::vector<engine::RefPtr<mMapItemFly>> ownFlights() const;
    // Whether a piece still stands in a cell of this board (not taken off, not in flight).
    bool standsOnGrid(const mMapItem* item) const;
    // getCell for the hot loops of the turn, inlined: 0 outside the map.
    CellBits wordAt(int x, int y) const {
        const int cols = static_cast<int>(mapSize.width),
                  rowCount = static_cast<int>(mapSize.height);
        if (x < 0 || y < 0 || x >= cols || y >= rowCount || x >= kBoardMaxCells ||
            y >= kBoardMaxCells)
            return 0;
        return grid[static_cast<std::size_t>(x * kBoardMaxCells + y)];
    }
    bool logicOnly = false;
    // Gravity passes in one logic-only checkMove before it gives up (a board that never
    // settles); far above what filling an 11 by 11 board takes.
    static constexpr int kMaxLogicPasses = 4 * kBoardMaxCells * kBoardMaxCells;

    // --- effects -------------------------------------------------------------------------
    void addEffectToPos(const std::string& name, engine::Vec2 cell);
    void addEffectToPosition(const std::string& name, engine::Vec2 point);
    void getCenterPos(const std::vector<mMapItem*>& items, engine::Vec2& out) const;
    void onArmatureActionOver(const std::string& movement);
    // Shows the banner and plays one of its titles.
    void playBanner(const std::string& movement);

    // --- the end-of-level bonus (mMapBaseFinale.cpp) ---------------------------------------
    // One frame of the finale while `win` is set: leftover moves become bonus shots (story),
    // leftover power-ups fire 31, 33, 32 until none is left, then the end flag is raised.
    void doWinLogic(float dt);
    // Spends one leftover move on a bonus shot and schedules the next one.
    void makeBuffByRestStep();
    void onMakeWinBuffOver();
    // Starts every power-up of an id with the colour of the piece on its cell, then fires.
    void fireBuffsById(int id);
    // No fired power-up runs, nothing moves and no wave is due (logging "a", "b", "c").
    bool isFinaleStill(float dt, bool logSteps);
    // Raises the mode's end flag and puts the time scale back.
    void endFinale();
    std::shared_ptr<mBulletArray> winBullets;  // the bonus shots in flight
    bool winShotsPending = false;              // the chain of bonus shots goes on
    int finalePasses = 0;
    float finaleTime = 0;
    float finaleStepTime = 0;
    int finaleSeenStep = -1;
    static constexpr float kWinShotDelay = 0.3f;
    static constexpr float kWinTimeScale = 1.5f;
    // Bounds that make every finale end: passes over leftover power-ups, seconds a title
    // may hold the finale, and seconds the whole finale may take.
    static constexpr int kMaxFinalePasses = 40;
    static constexpr float kMaxTitleSeconds = 10;
    static constexpr float kMaxFinaleSeconds = 300;

    // --- story scripts: the conversation before play and the tutorial ------------------
    // Ends the conversation: remembers it for the level, drops its overlay and starts the
    // tutorial if the level has one.
    void endDialogue();
    // Starts the level's tutorial in the story mode (level 8 only while its key is missing).
    void startTutorial();

    // --- fields --------------------------------------------------------------------------
    int level = 0;
    int comboCount = 0;
    float removeDelay = 0;
    bool win = false;
    int winStep = 0;
    std::array<CellBits, kBoardMaxCells * kBoardMaxCells> grid{};
    engine::Node* itemBox = nullptr;  // children of the board
    engine::Node* specialBox = nullptr;
    engine::Node* makerBox = nullptr;
    engine::Node* effectBox = nullptr;
    engine::Node* buffBox = nullptr;
    engine::Node* glowBox = nullptr;
    int score = 0;
    engine::RefPtr<mMapItem> swapItemA;  // the touched piece of the pending swap
    engine::RefPtr<mMapItem> swapItemB;  // the selected piece of the pending swap
    // Ghosts on the board, counted by the per-frame walk only where a refill may draw one.
    int ghostCount = 0;
    bool isStable = false;
    bool needItemLogic = false;
    bool isSwapping = false;
    bool swapChecked = false;
    bool needCheckDelete = false;
    bool isBuffRunning = false;
    bool isItemLogicRunning = false;
    engine::Size mapSize;
    engine::Size tileSize;
    engine::Rect playRect;
    engine::RefPtr<BoardHud> gameUI;
    engine::TileMap* tiledMap = nullptr;       // child
    mMapTouchControl* touchControl = nullptr;  // child
    engine::RefPtr<mMapDialog> dialog;
    mMapHelp* help = nullptr;  // child
    mMapProps* propBar = nullptr;
    bool isFirstTick = true;
    int gameType = Game_Type_Story;
    bool isBoardMoving = true;
    engine::RefPtr<mMapItem> selItem;
    float hintTimer = 0;
    BoardArmature* banner = nullptr;  // child
    struct ItemPool {
        std::vector<int> ids;
        std::vector<float> weights;  // running sums
    } itemPool;
    std::vector<_SingelTarget> targets;
    _BossData bossData;
    int moves = 0;
    std::vector<engine::RefPtr<mBullet>> bullets;
    // Idle seconds before the move hint shows.
    static constexpr float kHintDelay = 5.0f;
    // Seconds between two removal waves.
    static constexpr float kWaveDelay = 0.1f;
    // Draws a spawner makes before it falls back to the first pool id that fits.
    static constexpr int kRefillDraws = 64;

    // The tag a piece or stick takes when it is replaced and waits to be scored.
    static constexpr int kReplacedTag = -9999;

    // --- removal waves: the pieces a wave touched -------------------------------------
    // Whoever raises a piece's hitCount or sets its isBuffMarked tells the piece's board,
    // so a wave that starts while no piece has either can settle just the pieces it
    // touched instead of walking the whole box.
    void noteTouched(mMapItem* item) {
        ++touchesSinceSettle;
        if (listingTouches) touchedPieces.push_back(item);
    }
    int keysAddedToBox = 0;  // key pieces ever added; without any a wave has no keys to look for
    std::uint64_t touchesSinceSettle = 0;  // hits and marks since the last settle
    bool listingTouches = false;           // the running wave lists the pieces it touches
    std::vector<mMapItem*> touchedPieces;  // in the order they were first touched
    std::vector<mMapItem*> countedPieces;  // those whose count changes, in the box's order
    void settleTouchedPieces();
    void settleEveryPiece(std::vector<engine::RefPtr<mMapItem>>& keys);

    // --- per-frame upkeep: lookups by cell and the frame's end ---------------------------
    // getItemByPos the slow way, by a walk over every piece (the check of the fast one).
    mMapItem* findItemByWalk(engine::Vec2 cell) const;

private:
    // What movableCells last read of each grid column; it reworks only the columns whose
    // words differ from these.
    struct GravityColumn {
        std::array<CellBits, kBoardMaxCells> words{};
        std::uint64_t lanes = 0;
        std::uint16_t falls = 0;
    };
    mutable std::array<GravityColumn, kBoardMaxCells> gravityColumns{};
    mutable int gravityColumnsRead = 0;  // columns of the map the cache holds, 0: none
    mutable int gravityRowsRead = 0;
    void readGravityColumn(int x) const;

    // --- gravity: the pieces a logic-only checkMove's passes try --------------------------
    // Pieces stand still between the passes of one logic-only checkMove unless a pass moves
    // them, so one walk at its start lists them in the children's order with their cells; a
    // pass then reads the list, not the pieces, and tries only those in movable cells and
    // those it must always try (animating, or off the 11 by 11 grid).
    struct PieceWalk {
        bool active = false;
        std::vector<mMapItem*> items;
        // Per piece its column (high half) and row bit (low half); kAnywhere for a piece
        // tried wherever it stands: a column past the grid's with every row bit.
        static constexpr std::uint32_t kAnywhere = std::uint32_t{kBoardMaxCells} << 16 | 0xffffu;
        std::vector<std::uint32_t> cells;
        // Per column the rows of the listed pieces, with rows they have left since; and how
        // many are tried wherever they stand. A pass whose movable cells miss all of these
        // tries nobody.
        CellColumns rows{};
        std::size_t anywhere = 0;
        void note(std::uint32_t cell) {
            if (cell == kAnywhere)
                ++anywhere;
            else
                rows[cell >> 16] |= static_cast<std::uint16_t>(cell);
        }
        bool triesNobody(const CellColumns& movable) const;
        // A new list of at most `pieces`; end keeps the first `count` listed.
        void begin(std::size_t pieces);
        void end(std::size_t count);
    };
    PieceWalk pieceWalk;
    void listPieces();
    void listNewPiece(mMapItem* item);
    void walkAllPieces(CellColumns& movable);
    void walkListedPieces(CellColumns& movable);
    // Between the passes of one logic-only checkMove the grid changes only by the falls and
    // new pieces of a pass, and each of those counts its columns here: a column whose count
    // did not move reads as before, so movableCells and the spawners need not read it again.
    struct PassWrites {
        bool active = false;
        bool columnsKnown = false;  // movableCells has read every column in this checkMove
        std::array<std::uint32_t, kBoardMaxCells> perColumn{};
        std::array<std::uint32_t, kBoardMaxCells> readAt{};  // perColumn when last read
        // Per spawner its cell, read once a checkMove, and its column's count when it last
        // found its cell taken or nowhere to drop a piece (kUnknownWrites: not yet looked).
        struct Spawner {
            int x = 0, y = 0;
            bool counted = false;  // its column is on the grid
            std::uint32_t idleAt = UINT32_MAX;
        };
        std::vector<Spawner> spawners;
        // The spawner box's children version and itemMaker::moves() when the spawners'
        // cells were read: while both stand, the cells are the same.
        std::uint64_t spawnersVersion = UINT64_MAX;
        std::uint64_t spawnerMoves = UINT64_MAX;
    };
    static constexpr std::uint32_t kUnknownWrites = UINT32_MAX;
    // movableCells' last answer, column by column; a column is worked out again when it or
    // a neighbour column was read anew.
    mutable std::array<std::uint16_t, kBoardMaxCells> gravityMovable{};
    std::uint16_t movableInColumn(int x) const;
    mutable PassWrites passWrites;
    void startPassWrites();
    // Reads the spawners' cells into passWrites.spawners.
    void readSpawners();
    void noteColumnWrite(int x) {
        if (x >= 0 && x < kBoardMaxCells) ++passWrites.perColumn[static_cast<std::size_t>(x)];
    }
    void noteEveryColumnWritten();
    // fallDown for one piece of a pass, with the pass's bookkeeping; true when it moved.
    bool tryFall(mMapItem* item, CellColumns& movable);

    // The children versions of the board and its glow box when dropBursts last left no
    // burst on them.
    std::uint64_t burstFreeBoardVersion = UINT64_MAX;
    std::uint64_t burstFreeGlowVersion = UINT64_MAX;
    void dropBurstsOf(engine::Node* parent, std::uint64_t& burstFreeVersion);

    // --- per-frame turn walk ---
    // A walk over the pieces that found nothing to do leaves its box's children version,
    // the count of the pieces' walked fields and its ghost count here: while both stand,
    // the next walk would find nothing to do and count the same ghosts.
    struct QuietWalk {
        bool known = false;
        std::uint64_t children = 0;
        std::uint64_t fields = 0;
        int ghosts = 0;
    };
    QuietWalk quietWalk;
    bool walkWouldBeQuiet() const;
    // Whether a refill may draw a ghost, the one thing that asks for ghostCount; where none
    // may, the walk counts no ghosts (ghostCount stays 0).
    bool refillMayDrawGhost() const;
    // Scores a taken piece and takes it off the board.
    void takeOffCollected(mMapItem* item, BoardHost& host);

    bool loadLevelFile(int level);
    bool readRules();
    void readCells(const engine::TileMapInfo& info);
    void startStoryScripts();
    bool placeFilePieces(const engine::TileLayer& items);
    bool placeSpecials(const engine::TileLayer& layer);
    // A new piece of the kind its id names (a ghost, the gun, a little or a plain piece).
    engine::RefPtr<mMapItem> makePiece(int id) const;
    // A pool id that completes no run at the cell, or 0 when the pool gives none.
    int drawFillId(engine::Vec2 cell);
    void makeBanner();
    void collectFinishedPieces(float dt);
    void testWin();
    void tickDialogue();
    void phaseSwapCheck();
    void phaseBuff(float dt);
    void phaseItemLogic(float dt);
    void phaseIdle(float dt);
    void settle();
    void nextTutorialStep();
    void removeColourGroup(const ItemGroup& group);
    void removeLittleGroup(const ItemGroup& group);
    void hitStick(mMapSpecial* stick, int x, int y, bool report);

    // Removal wave: the counts a wave leaves and the keys it collects come from one walk.
    // Settles every piece's hits and marks; returns the keys met on the way.
    std::vector<engine::RefPtr<mMapItem>> settleWaveCounts();
    void collectKeys(const std::vector<engine::RefPtr<mMapItem>>& keys);

    // --- gravity and refill: the shorter ways of a logic-only checkMove ------------------
    // moveItemToBox for a piece in (fx, fy) going to (tx, ty), the cells fallDown works in.
    void moveToCell(mMapItem* item, int fx, int fy, int tx, int ty);
    // The move itself: the grid, the landing or the animation, the tag and the cell.
    void placeMovedItem(mMapItem* item, int fx, int fy, int tx, int ty, engine::Vec2 to, int tag);
    // A logic-only checkMove lists its pieces only once a pass has one to try or a spawner
    // is about to add one; until then every piece stands as it did at the start.
    bool piecesListed = false;
    void listPiecesIfNeeded() {
        if (pieceWalk.active && !piecesListed) listPieces();
    }
    // addItemToBox's work on the piece: its map, anchor, place on the screen, tag and cell.
    void enterItemBox(mMapItem* item, engine::Vec2 cell, int tag);
    // Whether a refill of the id made at the spawner's cell (sx, sy) falls straight on
    // from it; dropNewPiece then puts it where that fall to the landing row leaves it.
    bool dropsStraightIn(int id, int sx, int sy) const;
    void dropNewPiece(mMapItem* item, int sx, int sy, int landingRow);
    // The first pass's listed walk, listing the pieces as it goes.
    void listAndWalkPieces(CellColumns& movable);
    // Whether some piece is tried wherever it stands (listedCell's kAnyCell).
    bool anyPieceTriedAnywhere() const;
    // fallDown for a piece in the cell (x, y) (its position's floor); (tx, ty) is where it
    // went when it moved.
    bool fallFromCell(mMapItem* item, int x, int y, int& tx, int& ty);
    // tryFall for a listed piece standing, not animating, in the movable cell (x, y).
    bool tryFallInCell(mMapItem* item, int x, int y, CellColumns& movable);

    // --- gravity and refill: cells answered from the columns movableCells read ---
    // Whether what movableCells read of column x still holds for the cell (x, y).
    bool readColumnHolds(int x, int y) const;
    // True when the spawner at (sx, sy) waits (its cell taken or locked, or nothing to drop
    // to) by the read column; false when it may not wait or the reading may be stale:
    // blankRow tells then.
    bool waitsByReadColumn(int sx, int sy) const;
};
