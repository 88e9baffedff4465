/*
 * Sets up the layer of one level: it chooses the level number for the mode, loads the board, sets
 * a background, fits the board into the display's free area and adds a layer for flying pieces.
 * The host goes in before the board loads, because the board asks it for the display. Host and
 * fly-layer pointer are shared between level scenes, so a scene gives them up only while they are
 * still its own.
 */
#include "play/SceneGame.h"

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "android/uMengTongJi.h"
#include "board/mMapBase.h"
#include "core/mData.h"
#include "core/mMath.h"
#include "engine/base/Log.h"
#include "play/mGameUI.h"

namespace {
constexpr int kBoardTag = 89;
}

engine::RefPtr<BoardHud> SceneGame::Host::createHud(int gameType) {
    // The range check comes before the cast, so a number outside the known modes gives no display.
    if (gameType < Game_Type_Story || gameType > Game_Type_Time) return nullptr;
    return mGameUI::createByType(static_cast<Game_Type>(gameType));
}

engine::RefPtr<engine::Scene> SceneGame::scene(Game_Type type) {
    auto scene = engine::Scene::create();
    // When the layer cannot be made the caller still gets a scene, but an empty one.
    if (auto layer = create(type)) scene->addChild(layer.get(), 0);
    return scene;
}

engine::RefPtr<SceneGame> SceneGame::create(Game_Type type) {
    auto layer = engine::RefPtr<SceneGame>(new SceneGame());
    if (!layer->initWithType(type)) return nullptr;
    return layer;
}

// A scene that leaves stops being the board's host and forgets its fly layer, unless a
// newer level scene has already taken both over.
SceneGame::~SceneGame() {
    if (&boardHost() == &m_host) setBoardHost(nullptr);
    if (itemFlyLayer == m_flyLayer) itemFlyLayer = nullptr;
}

// Does the destructor's release already on leaving, since a reference held elsewhere can keep the
// layer alive longer. Running both is harmless because the second finds nothing of its own.
void SceneGame::onExit() {
    if (&boardHost() == &m_host) setBoardHost(nullptr);
    if (itemFlyLayer == m_flyLayer) itemFlyLayer = nullptr;
    engine::Layer::onExit();
}

bool SceneGame::initWithType(Game_Type type) {
    if (!engine::Layer::init()) return false;
    m_mode = type;
    // The global mode is set before the board loads, so code that reads it during the load sees
    // the new mode.
    mData::m_CurMode = type;
    m_board.reset();
    m_boardScale = 1;
    m_background = nullptr;
    // Drops the previous scene's fly layer; until the new one is made below, getItemFlyLayer()
    // returns null.
    itemFlyLayer = nullptr;
    // The board builds its display through the host while it loads.
    setBoardHost(&m_host);
    switch (type) {
        case Game_Type_Story:
            initStoryModel();
            break;
        case Game_Type_Challenge:
            initchallengeModel();
            break;
        case Game_Type_Time:
            initnobrainModel();
            break;
    }
    auto fly = engine::Node::create();
    itemFlyLayer = fly.get();
    m_flyLayer = fly.get();
    // From back to front: background -2, board 1, display 2, fly layer 3.
    addChild(fly.get(), 3);
    return true;
}

void SceneGame::loadBoard(int level) {
    m_board = mMapBase::createByID(level, m_mode);
    // A failed load leaves m_board null. placeBoardAndHud() and logLayer() then return early, and
    // the layer comes up with just its background and fly layer.
    if (!m_board) {
        engine::log("SceneGame: level %d could not be loaded", level);
    }
}

void SceneGame::initStoryModel() {
    uMengTongJi::levelStart(mData::m_CurSelLevel);
    loadSelectedLevel("bgLayer");
}

void SceneGame::initchallengeModel() {
    loadSelectedLevel("collisionLayer");
}

// The story and the challenge play the selected level on its chapter's background.
void SceneGame::loadSelectedLevel(const char* layerToLog) {
    m_boardScale = 1;
    const int level = mData::m_CurSelLevel;
    mData::setLastSelect(level);
    loadBoard(level);
    // Twelve levels make a chapter: level 12 gives 11 / 12 + 1 = 1 and level 13 gives 2. Level 0
    // also lands in chapter 1, as -1 / 12 rounds to 0.
    setBackground(getBgIdByMapId((level - 1) / 12 + 1));
    placeBoardAndHud();
    logLayer(layerToLog);
}

void SceneGame::initnobrainModel() {
    uMengTongJi::eventTongJi("event_171");
    m_boardScale = 0.9f;
    timeval now{};
    gettimeofday(&now, nullptr);
    std::srand(static_cast<unsigned>(now.tv_sec * 1000 + now.tv_usec / 1000));
    // The timed mode draws one of the boards 400 to 404, with the generator seeded from the clock
    // in milliseconds.
    const int board = 400 + std::rand() % 5;
    loadBoard(board);
    setBackground(mMath::random(5) + 1);
    placeBoardAndHud();
    logLayer("collisionLayer");
}

int SceneGame::getBgIdByMapId(int chapter) {
    switch (chapter) {
        case 1:
        case 10:
            return 3;
        case 2:
        case 7:
            return 5;
        case 4:
        case 5:
        case 9:
        case 12:
            return 4;
        case 6:
        case 8:
        case 11:
        case 15:
            return 2;
        default:
            return 1;
    }
}

void SceneGame::setBackground(int picture) {
    if (m_background) {
        m_background->removeFromParent();
        // Cleared at once, so the pointer does not dangle if the new picture fails to load.
        m_background = nullptr;
    }
    char path[48];
    std::snprintf(path, sizeof path, "image/gamebg/gamebg_%d.jpg", picture);
    auto bg = engine::Sprite::create(path);
    if (!bg) return;
    const float w = static_cast<float>(mData::m_WIDTH);
    const float h = static_cast<float>(mData::m_HEIGHT);
    const engine::Size size = bg->getContentSize();
    bg->setAnchorPoint(engine::Vec2(1, 0));
    // The larger ratio makes the picture cover the screen: 320 x 960 on a 640 x 960 screen takes
    // max(2, 1) = 2. It is anchored at the bottom right, so the excess runs off the left and the
    // top.
    if (size.width > 0 && size.height > 0) bg->setScale(std::max(w / size.width, h / size.height));
    bg->setPosition(engine::Vec2(w, 0));
    addChild(bg.get(), -2);
    m_background = bg.get();
}

float SceneGame::fitBoard(mMapBase& board, const engine::Rect& area, float scale) {
    const engine::Rect& p = board.playRect;
    const float t = board.tileSize.height;
    // Both end rows count: a rectangle from 1 to 9 with tiles 80 high needs 9 * 80 = 720. In an
    // area 600 high the scale becomes 600 / 720, about 0.83.
    const float needed = (p.getMaxY() - p.getMinY() + 1) * t;
    const float boardHeight = board.getContentSize().height;
    board.setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The bracket is the play rectangle's distance from the board's own centre, taken off so that
    // the rectangle and not the board is centred. With a middle of 5, tiles of 80 and a board 880
    // high it is 360 - 440 = -80, so the board moves up by 80, plus the fixed 13.
    board.setPosition(engine::Vec2(
        area.getMidX(), area.getMidY() + 13 - ((p.getMidY() - 0.5f) * t - boardHeight / 2)));
    if (needed > area.size.height && needed > 0) scale = area.size.height / needed;
    board.setScale(scale);
    return scale;
}

void SceneGame::placeBoardAndHud() {
    if (!m_board) return;
    // Null when the board has no display or one of another class; the full height at width 640
    // then serves as the area.
    auto* hud = dynamic_cast<mGameUI*>(m_board->gameUI.get());
    m_board->setTag(kBoardTag);
    const engine::Rect area =
        hud ? hud->getCenterRect() : engine::Rect(0, 0, 640, static_cast<float>(mData::m_HEIGHT));
    m_boardScale = fitBoard(*m_board, area, m_boardScale);
    // The parent checks here and below let the method run again to lay things out anew without
    // adding a node twice.
    if (!m_board->getParent()) addChild(m_board.get(), 1);
    if (hud) {
        hud->setTag(kBoardTag);
        hud->setLevel(m_board->level);
        if (!hud->getParent()) addChild(hud, 2);
    }
}

void SceneGame::logLayer(const char* layerName) const {
    // A board without a tile map or without the named layer logs nothing.
    if (!m_board || !m_board->getTiledMap()) return;
    const engine::TileMapLayer* layer = m_board->getTiledMap()->getLayer(layerName);
    if (!layer) return;
    for (int y = 0; y < 11; ++y) {
        std::string line;
        for (int x = 0; x < 11; ++x) {
            line += ' ';
            line += std::to_string(layer->getTileGIDAt(x, y));
        }
        engine::log("%s", line.c_str());
    }
}
