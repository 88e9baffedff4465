// Building a board from its level file: the tile layers, the rules of the "data" object,
// the heads-up display, the pieces placed by the file, the start fill from the pool and
// the specials. A broken file is refused with one log line; the caller goes back to safety.
#include <cmath>
#include <cstdio>

#include "board/itemMaker.h"
#include "board/mMapBase.h"
#include "board/mMapBuff.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "board/mMapItem.h"
#include "board/mMapItemKinds.h"
#include "board/mMapSpecial.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "core/mSave.h"
#include "engine/base/Log.h"

namespace {

// Draws per cell before the fill takes the first pool id that fits.
constexpr int kFillDraws = 64;

// Layers a level must have; loadLevelFile also demands that each is as large as the map.
// "specialLayer2" is optional and so is not listed here.
const char* const kRequiredLayers[] = {"bgLayer", "collisionLayer", "itemLayer", "specialLayer"};

// The longest result, with an eleven-character number such as -2147483648, takes 33 characters and
// the ending zero, so 64 bytes hold any int.
std::string levelFile(int level) {
    char name[64];
    std::snprintf(name, sizeof name, "image/stage/Level_%d.tmx", level);
    return name;
}

// Gives null when the map, the group or the object is missing. loadLevelFile tests for that once,
// which is why readRules may use the result without a test of its own.
const engine::MapObject* dataObject(const engine::TileMap* map) {
    const engine::ObjectGroup* group = map ? map->getObjectGroup("dataLayer") : nullptr;
    return group ? group->findObject("data") : nullptr;
}

}  // namespace

// Runs the loading steps in a fixed order: the file is checked and attached, then rules and cell
// bits are read, then pieces are placed, since the fill needs both the pool and the playable
// cells. A step that fails ends the build with null. The two level numbers in mData are set first
// and stay changed even then.
engine::RefPtr<mMapBase> mMapBase::createByID(int level, int mode, bool logicOnly) {
    mData::m_CurSelLevel = level;
    mData::m_lastPlayedLevel = level;
    engine::RefPtr<mMapBase> board = create();
    if (!board) return nullptr;
    // Has to be set before the pieces are made: makePiece reads logicOnly to choose between bare
    // and full pieces.
    board->setLogicOnly(logicOnly);
    board->level = level;
    board->gameType = mode;
    if (!board->loadLevelFile(level)) return nullptr;
    if (!board->initMapDataByTileMap(board->tiledMap)) return nullptr;
    if (!board->addItemsByTiledMap(board->tiledMap)) return nullptr;
    board->makeBanner();
    return board;
}

// Makes all its checks before it touches the board, so a refused file leaves no child, size or map
// pointer behind. The later steps rely on these checks and look the layers up without testing for
// null again.
bool mMapBase::loadLevelFile(int lv) {
    const std::string file = levelFile(lv);
    auto map = engine::TileMap::create(file);
    if (!map) {
        engine::log("mMapBase: level %d refused: \"%s\" cannot be read", lv, file.c_str());
        return false;
    }
    const engine::TileMapInfo& info = map->getMapInfo();
    // The grid is a fixed array of kBoardMaxCells by kBoardMaxCells words, indexed x *
    // kBoardMaxCells + y, so a larger map would reach past its column or past the array.
    if (info.width < 1 || info.height < 1 || info.width > kBoardMaxCells ||
        info.height > kBoardMaxCells || info.tileWidth < 1 || info.tileHeight < 1) {
        engine::log("mMapBase: level %d refused: the map is %dx%d cells, at most %dx%d", lv,
                    info.width, info.height, kBoardMaxCells, kBoardMaxCells);
        return false;
    }
    for (const char* name : kRequiredLayers) {
        const engine::TileLayer* layer = info.findLayer(name);
        if (!layer) {
            engine::log("mMapBase: level %d refused: no layer \"%s\"", lv, name);
            return false;
        }
        // The cell loops run over the map's rows and columns and ask each layer for the same (x,
        // y), so every layer has to cover the whole map.
        if (layer->width != info.width || layer->height != info.height) {
            engine::log("mMapBase: level %d refused: layer \"%s\" is %dx%d, the map %dx%d", lv,
                        name, layer->width, layer->height, info.width, info.height);
            return false;
        }
    }
    if (const engine::TileLayer* second = info.findLayer("specialLayer2")) {
        if (second->width != info.width || second->height != info.height) {
            engine::log(
                "mMapBase: level %d refused: layer \"specialLayer2\" is %dx%d, the map %dx%d", lv,
                second->width, second->height, info.width, info.height);
            return false;
        }
    }
    if (!dataObject(map.get())) {
        engine::log("mMapBase: level %d refused: no object \"data\" in \"dataLayer\"", lv);
        return false;
    }
    map->setAnchorPoint(engine::Vec2(0, 0));
    // These layers are read as data, and what they describe is shown by nodes of its own; the
    // background layer stays visible. The lookup is tested because "specialLayer2" may be absent.
    for (const char* name : {"collisionLayer", "itemLayer", "specialLayer", "specialLayer2"})
        if (engine::TileMapLayer* layer = map->getLayer(name)) layer->setVisible(false);
    // The map must become a child before the local reference ends, as tiledMap is used by the
    // later loading steps.
    addChild(map.get(), 0);
    tiledMap = map.get();
    setContentSize(map->getContentSize());
    mapSize = map->getMapSize();
    tileSize = map->getTileSize();
    return true;
}

// Parses into locals and copies them to the board after all three properties have been read, so a
// bad property can't leave the rules half changed. The tests stop at the first failure, and that
// one's error text is logged.
bool mMapBase::readRules() {
    const engine::MapObject* data = dataObject(tiledMap);
    std::string error;
    int movesRead = 0;
    std::vector<_SingelTarget> targetsRead;
    _BossData bossRead;
    std::vector<PoolEntry> pool;
    const auto get = [data](const char* name) { return data->properties.getString(name); };
    if (!readBossProperty(get("bossID"), bossRead, error) ||
        !readTargetProperty(get("target"), movesRead, targetsRead, error) ||
        !readItemsProperty(get("items"), pool, error)) {
        engine::log("mMapBase: level %d refused: %s", level, error.c_str());
        return false;
    }
    bossData = bossRead;
    moves = movesRead;
    targets = targetsRead;
    // Emptied first because addItemPool adds to the last running sum; old entries would shift the
    // weight of the new ones.
    itemPool = ItemPool();
    for (const PoolEntry& e : pool) addItemPool(e.id, e.weight);
    return true;
}

// Accepts just the map that loadLevelFile has checked and attached. The rules come before the
// display, which is handed targets, moves and boss data.
bool mMapBase::initMapDataByTileMap(engine::TileMap* map) {
    if (!map || map != tiledMap) return false;
    if (engine::TileMapLayer* bg = map->getLayer("bgLayer"))
        if (engine::Texture* texture = bg->getTexture()) texture->setAliasTexParameters();
    if (!readRules()) return false;

    gameUI = boardHost().createHud(gameType);
    if (!gameUI) {
        engine::log("mMapBase: level %d refused: no heads-up display for mode %d", level, gameType);
        return false;
    }
    gameUI->setMap(this);
    gameUI->make();
    gameUI->setData(targets, moves, bossData);

    // Sets the playable bits that fillFromPool tests later; without them no cell would be filled.
    readCells(map->getMapInfo());
    if (mData::m_CurMode == Game_Type_Story) startStoryScripts();
    return true;
}

// Two passes over the grid: the background decides which cells are playable and how far they
// reach, then the collision layer adds its own bits. Bits are added, not replaced, so a cell can
// be both playable and locked.
void mMapBase::readCells(const engine::TileMapInfo& info) {
    const engine::TileLayer* bg = info.findLayer("bgLayer");
    const engine::TileLayer* collision = info.findLayer("collisionLayer");
    // Start values beyond both ends, so the first playable cell found sets the minimums.
    int minX = 99, minY = 99, maxX = 0, maxY = 0;
    for (int y = 0; y < rows(); ++y) {
        for (int x = 0; x < columns(); ++x) {
            const std::uint32_t tile = bg->gidAt(x, y);
            if (tile != LevelTile_Cell1 && tile != LevelTile_Cell2) continue;
            addCellBits(x, y, CELL_PLAYABLE);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The size is the distance between the outermost cells, not their count. With 10 rows and
    // playable cells from x 1 to 8 and y 2 to 7, the rectangle has its origin at (1, 3), width 7
    // and height 5.
    playRect = engine::Rect(static_cast<float>(minX), static_cast<float>(rows() - maxY),
                            static_cast<float>(maxX - minX), static_cast<float>(maxY - minY));
    for (int y = 0; y < rows(); ++y) {
        for (int x = 0; x < columns(); ++x) {
            switch (collision->gidAt(x, y)) {
                case LevelTile_Locked:
                    addCellBits(x, y, CELL_LOCKED);
                    break;
                case LevelTile_Void:
                    addCellBits(x, y, CELL_VOID);
                    break;
                case LevelTile_KeyExit:
                    addCellBits(x, y, CELL_KEY_EXIT);
                    break;
                case LevelTile_Maker: {
                    auto maker = itemMaker::create();
                    // The position is in cells, not in pixels.
                    maker->setPos(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
                    makerBox->addChild(maker.get());
                    break;
                }
                default:
                    break;
            }
        }
    }
}

// Starts at most one of the two scripts: a dialog wins, and the help is then not looked at.
void mMapBase::startStoryScripts() {
    const int saved = mSave::getIntForKey("USERDATA_StageDialog");
    // The dialog runs while the saved stage number is below this level; with 5 saved, level 5 gets
    // none and level 6 may.
    if (saved < level && mMapDialog::isHaveDialog(this)) {
        engine::log("mMapDialog::isHaveDialog(this)");
        dialog = mMapDialog::create();
        dialog->setMap(this);
        return;
    }
    if (!mMapHelp::isHaveHelp(this)) return;
    // Level 8 teaches the key: once its key is found, the lesson is not repeated.
    if (level == 8 && mData::isKeyCollected(8)) return;
    engine::log("mMapHelp::isHaveHelp(this)");
    auto driver = mMapHelp::create();
    addChild(driver.get(), 9999);
    help = driver.get();
}

// Asked by both placeFilePieces and fillFromPool, which must agree: when the key is left out, its
// cell is filled from the pool instead of staying empty.
bool mMapBase::isKeyPlaced() const {
    return mData::m_CurMode != Game_Type_Challenge && mData::isStoryLevel(level) &&
           !mData::isKeyCollected(level);
}

// A tile map stores a quarter turn as a diagonal flip combined with another flip. Diagonal with
// horizontal gives 90, diagonal without it 270, vertical alone or with horizontal 180. A
// horizontal flip alone counts as no turn.
float mMapBase::getRotationByFlag(engine::TileFlags flags) {
    const bool diagonal = flags & engine::kTileFlipDiagonal;
    if (!diagonal) return (flags & engine::kTileFlipVertical) ? 180.0f : 0.0f;
    return (flags & engine::kTileFlipHorizontal) ? 90.0f : 270.0f;
}

// Weights are kept as running sums: adding 2, 0 and 3 stores 2, 2 and 5. An entry of weight zero
// therefore repeats the sum before it, which drawFillId uses to recognise it. Both lists grow
// together, so an index means the same entry in each.
void mMapBase::addItemPool(int id, float weight) {
    const float running = itemPool.weights.empty() ? weight : itemPool.weights.back() + weight;
    itemPool.ids.push_back(id);
    itemPool.weights.push_back(running);
}

// A Layer1 piece also counts when the target is Layer3, but not the other way round. In challenge
// mode nothing is a target.
bool mMapBase::isTarget(int id) const {
    if (mData::m_CurMode == Game_Type_Challenge) return false;
    for (const _SingelTarget& t : targets)
        if (t.id == id || (id == TileGID_ITEM_Layer1 && t.id == TileGID_ITEM_Layer3)) return true;
    return false;
}

// Gathers the targets that have at least one piece on the board, then picks among them, so the
// number of pieces doesn't change the odds. Layer3 targets are passed over. The result is -1 when
// none is present.
int mMapBase::getRandomTargetId() const {
    std::vector<int> present;
    for (const _SingelTarget& t : targets) {
        if (t.id == TileGID_ITEM_Layer3) continue;
        for (const auto& node : itemBox->getChildren()) {
            if (static_cast<const mMapItem*>(node.get())->index == t.id) {
                present.push_back(t.id);
                break;
            }
        }
    }
    if (present.empty()) return -1;
    return present[static_cast<std::size_t>(mMath::random(static_cast<int>(present.size())))];
}

// The file's pieces go first because the fill avoids making runs with them. The special layers
// follow in turn, so the checks for doubles in placeSpecials also catch a clash between the two
// layers.
bool mMapBase::addItemsByTiledMap(engine::TileMap* map) {
    if (!map || map != tiledMap) return false;
    const engine::TileMapInfo& info = map->getMapInfo();
    const engine::TileLayer* items = info.findLayer("itemLayer");
    if (!placeFilePieces(*items) || !fillFromPool(*items)) return false;
    for (const char* name : {"specialLayer", "specialLayer2"}) {
        const engine::TileLayer* layer = info.findLayer(name);
        if (layer && !placeSpecials(*layer)) return false;
    }
    return true;
}

bool mMapBase::placeFilePieces(const engine::TileLayer& items) {
    // The outermost ring of cells is left out: on a 10 by 10 layer x and y run from 1 to 8.
    for (int y = 1; y < items.height - 1; ++y) {
        for (int x = 1; x < items.width - 1; ++x) {
            engine::TileFlags flags = 0;
            const int id = getItemIdByGID(static_cast<int>(items.gidAt(x, y, &flags)));
            if (id == 0) continue;
            // The grid word shares its bits between the piece id and the cell flags, so an id
            // wider than the mask can't be stored in it.
            if (id > static_cast<int>(CELL_ID_MASK)) {
                engine::log("mMapBase: level %d refused: piece %d at (%d, %d) is no piece", level,
                            id, x, y);
                return false;
            }
            if (id == TileGID_ITEM_Key && !isKeyPlaced()) continue;
            engine::RefPtr<mMapItem> item = makePiece(id);
            if (!item) continue;
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            addItemToBox(cell, item.get());
            if (id == TileGID_ITEM_Gun) {
                addCellBits(x, y, CELL_LOCKED);
                // The turn is given to the body, not to the piece node itself.
                if (item->body) item->body->setRotation(getRotationByFlag(flags));
            } else if (id == TileGID_ITEM_Diamond) {
                item->canSelect = false;
            }
        }
    }
    return true;
}

// Used for the file's pieces and for the fill, so an id gets the same kind either way. The result
// may be null, and both callers then leave the cell without a piece.
engine::RefPtr<mMapItem> mMapBase::makePiece(int id) const {
    if (isGhostId(id)) {
        auto ghost = mMapItem_Ghost::createByID(id);
        if (ghost) ghost->canSelect = false;
        return ghost;
    }
    if (id == TileGID_ITEM_Gun) return mMapitem_Gun::createByID(id);
    if (isLittleId(id)) return mMapitem_Little::createByID(id);
    // Nobody sees a logic-only board: its plain pieces go without a picture or a count label.
    return logicOnly ? mMapItem::createBare(id) : mMapItem::createByID(id);
}

// Picks an id that doesn't complete a run of three at the cell, in three stages: weighted draws,
// then the pool in order, then the plain colours. Returns 0 when nothing fits, and the caller
// refuses the level.
int mMapBase::drawFillId(engine::Vec2 cell) {
    // The ids 1 to 12 are those that match. s and e are the ends of the equal stretch through the
    // cell: 3 to 4 is a pair and fits, 3 to 5 is three in line and doesn't.
    const auto fits = [this, cell](int id) {
        if (id < 1 || id > 12) return false;
        int s = 0, e = 0;
        getSameTiles_horizontal(id, cell, s, e);
        if (e - s > 1) return false;
        getSameTiles_vertical(id, cell, s, e);
        return e - s <= 1;
    };
    for (int i = 0; i < kFillDraws; ++i) {
        const int id = itemMaker::getItemId(itemPool.ids, itemPool.weights);
        if (fits(id)) return id;
    }
    // The pool keeps missing: take the first of its pieces that fits, else any colour.
    for (std::size_t i = 0; i < itemPool.ids.size(); ++i) {
        // An entry whose running sum doesn't rise has no weight, so this stage skips it just as a
        // weighted draw should not bring it.
        const float before = i == 0 ? 0.0f : itemPool.weights[i - 1];
        if (itemPool.weights[i] > before && fits(itemPool.ids[i])) return itemPool.ids[i];
    }
    for (int id = TileGID_ITEM_Normal1; id <= TileGID_ITEM_Normal6; ++id)
        if (fits(id)) return id;
    return 0;
}

// Goes row by row and puts each piece in the grid before the next draw, so every draw sees the
// earlier ones as well as the file's pieces.
bool mMapBase::fillFromPool(const engine::TileLayer& items) {
    for (int y = 0; y < rows(); ++y) {
        for (int x = 0; x < columns(); ++x) {
            if (!(getCell(x, y) & CELL_PLAYABLE)) continue;
            const int tile = static_cast<int>(items.gidAt(x, y));
            // A tile in the file reserves its cell, except a key that isn't placed on this board.
            if (tile != 0 && !(tile == TileGID_ITEM_Key && !isKeyPlaced())) continue;
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            const int id = drawFillId(cell);
            if (id == 0) {
                engine::log("mMapBase: level %d refused: no piece fits cell (%d, %d)", level, x, y);
                return false;
            }
            // The pool may hold little pieces: they get their own kind, as refills do.
            auto item = makePiece(id);
            if (item) addItemToBox(cell, item.get());
        }
    }
    return true;
}

// Runs once for each special layer. Ids from AddNum up to ColorDestory become power-ups, lower
// ones specials, and 0 or anything above that range is skipped.
bool mMapBase::placeSpecials(const engine::TileLayer& layer) {
    for (int y = 0; y < rows(); ++y) {
        for (int x = 0; x < columns(); ++x) {
            engine::TileFlags flags = 0;
            const int id = static_cast<int>(layer.gidAt(x, y, &flags));
            if (id == 0 || id > TileGID_BUFF_ColorDestory) continue;
            const engine::Vec2 cell(static_cast<float>(x), static_cast<float>(y));
            if (id >= TileGID_BUFF_AddNum) {
                engine::RefPtr<mMapBuff> buff;
                if (id == TileGID_BUFF_AddNum)
                    buff = mMapBuff_AddNum::createByID(id);
                else if (id == TileGID_BUFF_Cross)
                    buff = mMapBuff_Cross::createByID(id);
                else
                    buff = mMapBuff_ColorDestory::createByID(id);
                // Tested before adding, so a cell never gets a second power-up from here, whether
                // it comes from this layer or the one before.
                if (getBuffByPos(cell)) {
                    engine::log("mMapBase: level %d refused: two power-ups at (%d, %d)", level, x,
                                y);
                    return false;
                }
                addBuffToBox(cell, buff.get());
                continue;
            }
            auto special = mMapSpecial::createByID(id);
            const float rotation = getRotationByFlag(flags);
            // Must come before the stick checks, since stickWallOf works from the special's
            // edgeRotation().
            special->setRotation(rotation);
            if (id == TileGID_SPECIAL_Stick || id == TileGID_SPECIAL_StickCracked) {
                if (getCell(x, y) & CELL_STICK) {
                    engine::log("mMapBase: level %d refused: a second stick at (%d, %d)", level, x,
                                y);
                    return false;
                }
                // A wall belongs to an edge, and the cell that records it may not be the stick's
                // own. Looking at that cell's wall bit finds a stick set from the other side of
                // the same edge, which CELL_STICK on this cell would miss.
                const StickWall edge = stickWallOf(special->edgeRotation(), x, y);
                // isInMap guards the grid read. An edge outside the map passes this test and is
                // left to addSpecialToBox below, whose failure refuses the level.
                if (isInMap(edge.x, edge.y) && (getCell(edge.x, edge.y) & edge.wall)) {
                    engine::log(
                        "mMapBase: level %d refused: the stick at (%d, %d) walls an edge "
                        "that already has one",
                        level, x, y);
                    return false;
                }
                if (!addSpecialToBox(cell, special.get())) {
                    engine::log(
                        "mMapBase: level %d refused: the stick at (%d, %d) points out of the "
                        "map",
                        level, x, y);
                    return false;
                }
                continue;
            }
            addSpecialToBox(cell, special.get());
        }
    }
    return true;
}
