#pragma once
// The screen between any two scenes. It drops every cached texture and sprite frame, asks
// the texture cache for the next scene's textures in the background, slides a marker
// along a progress bar as they arrive, shows a changing tip, and once the bar is full
// builds the next scene and replaces the running one with it.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Widget.h"
#include "navigation/SceneIds.h"

class SceneLoading : public engine::Layer {
public:
    static constexpr int kMarkerMoveTag = 10001;
    static constexpr float kTipInterval = 2.0f;

    // A new scene whose only child is a loading screen for (id, page). The caller replaces
    // the running scene with it at once.
    static engine::RefPtr<engine::Scene> scene(SCENE_ID id, PAGE_ID page);
    // Records the id in mData::m_CurSceneID first, then builds the screen. An id or page
    // that does not exist is logged and read as the cover and no page.
    static engine::RefPtr<SceneLoading> create(SCENE_ID id, PAGE_ID page);

    using engine::Layer::init;
    virtual bool init(SCENE_ID id, PAGE_ID page);
    ~SceneLoading() override;

    void tick(float dt);
    void tip(float dt);
    void _releaseResouce();
    void _loadResouce();
    void _loadResourceCallBack(engine::Texture* texture);
    void replaceOtherScene();

    // The textures a change to (id, page) asks for, in request order (duplicates kept).
    static std::vector<std::string> texturesFor(SCENE_ID id, PAGE_ID page);

    unsigned int getLoadedCount() const { return m_loadedCount; }
    unsigned int getRequestedCount() const { return m_requestedCount; }
    SCENE_ID getSceneId() const { return m_sceneId; }
    PAGE_ID getPageId() const { return m_pageId; }
    float getPercent() const { return m_percent; }
    int getTipIndex() const { return m_tipIndex; }
    engine::ui::Widget* getRootWidget() const { return m_rootWidget.get(); }
    engine::ui::LoadingBar* getProgressBar() const { return m_progressBar; }
    engine::ui::Label* getTipLabel() const { return m_tipLabel; }
    engine::ui::Widget* getMarker() const { return m_marker; }
    bool hasHandedOver() const { return m_handedOver; }

    SceneLoading() = default;

private:
    void showTip();
    void buildLayout();
    float markerPercent() const;

    unsigned int m_loadedCount = 0;
    unsigned int m_requestedCount = 0;
    SCENE_ID m_sceneId = SCENE_COVER;
    PAGE_ID m_pageId = PAGE_NONE;
    engine::RefPtr<engine::ui::Widget> m_rootWidget;
    engine::ui::LoadingBar* m_progressBar = nullptr;  // held by the root widget
    float m_percent = 0;
    int m_tipIndex = 0;
    engine::ui::Label* m_tipLabel = nullptr;
    engine::ui::Widget* m_marker = nullptr;

    bool m_handedOver = false;
    // Completions reach the screen only while it lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
