#pragma once
// The level scene's layer: the board of one level in one mode, its background, the
// heads-up display above it and the fly layer above both for flying pieces and
// projectiles. While it is in the scene it is the board's host, so the board builds the
// real display and finds the fly layer through it.
#include "board/BoardHost.h"
#include "board/BoardTypes.h"
#include "core/BaseSingleton.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class mMapBase;

class SceneGame : public engine::Layer, public BaseSingleton<SceneGame> {
public:
    static engine::RefPtr<engine::Scene> scene(Game_Type type);
    static engine::RefPtr<SceneGame> create(Game_Type type);
    ~SceneGame() override;

    virtual bool initWithType(Game_Type type);
    virtual int getLevel() { return m_level; }
    virtual void setLevel(int level) { m_level = level; }

    static int getBgIdByMapId(int chapter);
    static engine::Node* getItemFlyLayer() { return itemFlyLayer; }

    void onExit() override;

    mMapBase* getBoard() const { return m_board.get(); }
    float getBoardScale() const { return m_boardScale; }
    engine::Sprite* getBackground() const { return m_background; }
    Game_Type getMode() const { return m_mode; }

    // Scales and places the board in the display's free area and adds both to the layer.
    void placeBoardAndHud();
    // Centres the board's play rectangle in an area of the screen, shrunk from the given
    // scale when its rows need more height than the area has; returns the scale used.
    static float fitBoard(mMapBase& board, const engine::Rect& area, float scale);

private:
    // What the board asks of the level scene while it loads and plays.
    class Host : public BoardHost {
    public:
        engine::RefPtr<BoardHud> createHud(int gameType) override;
        engine::Node* getItemFlyLayer() override { return SceneGame::itemFlyLayer; }
    };

    void initStoryModel();
    void initchallengeModel();
    void initnobrainModel();
    void loadBoard(int level);
    void loadSelectedLevel(const char* layerToLog);
    void setBackground(int picture);
    void logLayer(const char* layerName) const;

    static inline engine::Node* itemFlyLayer = nullptr;

    int m_level = 0;
    Game_Type m_mode = Game_Type_Story;
    engine::RefPtr<mMapBase> m_board;
    float m_boardScale = 1;
    engine::Sprite* m_background = nullptr;  // child
    Host m_host;
    engine::Node* m_flyLayer = nullptr;  // child; the static points at it while it is the latest
};
