/*
 * Runs a scene change as a chain: create() checks the request, init() draws the screen, empties
 * the caches and requests the textures, and a counted completion sends the marker further along
 * the bar. tick() reads the percent back from where the marker stands, so the bar fills smoothly
 * and the change waits for the marker to arrive. The two counts are the shared state: they set the
 * marker's target and hold the change back until the last completion. Without a bar or marker the
 * percent comes from the counts alone.
 */
#include "navigation/SceneLoading.h"

#include <algorithm>

#include "core/mData.h"
#include "core/mMath.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"
#include "navigation/SceneRoutes.h"

namespace {

constexpr const char* kLayoutFile = "image/ui/loading.json";
// The layout is drawn for a screen this high; taller screens move the cloud and the
// bottom panel out to their edges.
constexpr float kLayoutHeight = 960.0f;
constexpr float kMarkerSwing = 8.0f;
constexpr float kMarkerSwingTime = 0.3f;
// The marker ends this far past its target, so the last move carries the bar past 100.
constexpr float kMarkerOvershoot = 5.0f;
constexpr int kTouchPriority = -129;

// Built on the first call and shared by the three level modes. texturesFor copies it, so a page's
// extra picture never ends up in this list.
const std::vector<std::string>& levelTextures() {
    static const std::vector<std::string> list = {
        "image/ui/gameui.png",         "image/ui/comment.png",  "image/ui/bear.png",
        "image/ui/achieve_getbox.png", "image/ui/buyjewel.png", "image/ui/item.png",
        "image/ui/nobrainover.png",    "image/ui/rank.png",     "image/ui/getbox.png",
    };
    return list;
}

SCENE_ID checkedScene(SCENE_ID id) {
    if (isKnownSceneId(id)) return id;
    engine::log("SceneLoading: no scene %d, going to the cover", static_cast<int>(id));
    return SCENE_COVER;
}

// The pages are compared one by one because their numbers have gaps: 0 and 1 lie between PAGE_NONE
// and PAGE_LEVEL_INFO but name nothing.
PAGE_ID checkedPage(PAGE_ID page) {
    if (page == PAGE_NONE || page == PAGE_LEVEL_INFO || page == PAGE_FIRST_LEVEL) return page;
    engine::log("SceneLoading: no page %d, none opened", static_cast<int>(page));
    return PAGE_NONE;
}

}  // namespace

engine::RefPtr<engine::Scene> SceneLoading::scene(SCENE_ID id, PAGE_ID page) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    if (!scene) return nullptr;
    engine::RefPtr<SceneLoading> layer = create(id, page);
    if (!layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<SceneLoading> SceneLoading::create(SCENE_ID id, PAGE_ID page) {
    id = checkedScene(id);
    page = checkedPage(page);
    // Written after the check, so the shared id is a known scene even when the request was not:
    // asking for 9 records 2.
    mData::m_CurSceneID = id;
    return engine::makeRef<SceneLoading>(id, page);
}

SceneLoading::~SceneLoading() {
    *m_alive = false;
}

std::vector<std::string> SceneLoading::texturesFor(SCENE_ID id, PAGE_ID page) {
    std::vector<std::string> list;
    switch (id) {
        case SCENE_COVER:
            list = {"image/ui/cover/cover.png", "image/ui/cover/fengmianAnimation0.png",
                    "image/ui/cover/cover_bg1.png", "image/ui/cover/cover_bg2.png"};
            break;
        case SCENE_MAP:
            // The map's sheet is named twice; both requests count.
            list = {"image/ui/comment.png",     "image/ui/bear.png", "image/ui/bigmap.png",
                    "image/ui/exit_normal.png", "image/ui/star.png", "image/ui/jewel.png",
                    "image/ui/bigmap.png"};
            break;
        case SCENE_GAME_LEVEL:
        case SCENE_GAME_CHALLENGE:
        case SCENE_GAME_NOBRAIN:
            list = levelTextures();
            break;
    }
    if (page == PAGE_LEVEL_INFO) list.push_back("image/ui/challengeinfo.png");
    return list;
}

bool SceneLoading::init(SCENE_ID id, PAGE_ID page) {
    m_loadedCount = 0;
    m_requestedCount = 0;
    m_percent = 0;
    m_rootWidget = nullptr;
    m_progressBar = nullptr;
    m_tipLabel = nullptr;
    m_marker = nullptr;
    m_sceneId = id;
    m_pageId = page;

    // Drawn before buildLayout, which already shows the tip at this index. An empty list gives 0
    // without a draw.
    const int tips = static_cast<int>(mData::m_vecLoadingTip.size());
    m_tipIndex = tips > 0 ? mMath::random(tips) : 0;

    if (!Layer::init()) return false;

    const float w = static_cast<float>(mData::m_WIDTH);
    const float h = static_cast<float>(mData::m_HEIGHT);
    if (auto ground = engine::LayerColor::create(engine::Color4B{255, 171, 193, 255}, w, h))
        addChild(ground.get());

    buildLayout();

    schedule([this](float dt) { tick(dt); }, "SceneLoading.tick");
    // The caches are emptied before the first request; the other way round, the clearing could
    // throw away textures just asked for.
    _releaseResouce();
    _loadResouce();
    schedule([this](float dt) { tip(dt); }, "SceneLoading.tip", kTipInterval);
    return true;
}

void SceneLoading::buildLayout() {
    const float w = static_cast<float>(mData::m_WIDTH);
    const float h = static_cast<float>(mData::m_HEIGHT);
    engine::RefPtr<engine::ui::TouchGroup> group = engine::ui::TouchGroup::create();
    if (!group) return;
    group->setTouchPriority(kTouchPriority);
    addChild(group.get());

    m_rootWidget = engine::ui::GUIReader::getInstance().widgetFromJsonFile(kLayoutFile);
    if (!m_rootWidget) {
        // The screen still loads and hands over; it only has nothing to show.
        engine::log("SceneLoading: no layout %s, loading without a bar", kLayoutFile);
        return;
    }
    m_rootWidget->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_rootWidget->setPosition(w / 2, h / 2);
    group->addWidget(m_rootWidget.get());

    using engine::ui::UIHelper;
    if (engine::ui::Widget* cloud = UIHelper::seekWidgetByName(m_rootWidget, "cloud")) {
        cloud->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        // With a height of 1136 the centred layout starts 88 above the screen's lower edge, so
        // 1136 - 88 = 1048 inside it is the top of the screen. The bottom panel goes to -88 for
        // the same reason.
        cloud->setPositionY(h - (h - kLayoutHeight) / 2);
    }
    m_progressBar = dynamic_cast<engine::ui::LoadingBar*>(
        UIHelper::seekWidgetByName(m_rootWidget, "progressbar"));
    if (m_progressBar)
        m_progressBar->setPercent(0);
    else
        engine::log("SceneLoading: %s has no loading bar \"progressbar\"", kLayoutFile);

    if (engine::ui::Widget* bottom = UIHelper::seekWidgetByName(m_rootWidget, "bottom")) {
        bottom->setPosition(0, (kLayoutHeight - h) / 2);
        m_tipLabel = dynamic_cast<engine::ui::Label*>(UIHelper::seekWidgetByName(bottom, "tip"));
        if (!m_tipLabel) engine::log("SceneLoading: %s has no text \"tip\"", kLayoutFile);
    }
    showTip();

    m_marker = UIHelper::seekWidgetByName(m_rootWidget, "bracket");
    // The swing never ends and runs alongside the move that _loadResourceCallBack starts. That
    // move has its own tag, so it can be stopped without stopping the swing.
    if (m_marker) {
        m_marker->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::RotateTo::create(kMarkerSwingTime, -kMarkerSwing),
                                     engine::RotateTo::create(kMarkerSwingTime, kMarkerSwing))));
    }
}

void SceneLoading::_releaseResouce() {
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAllTextures();
}

void SceneLoading::_loadResouce() {
    // A request may finish after this screen is gone. The callback keeps only a weak reference to
    // the token and uses the screen only while the token exists and is true; the destructor sets
    // it to false.
    std::weak_ptr<bool> alive = m_alive;
    for (const std::string& file : texturesFor(m_sceneId, m_pageId)) {
        engine::TextureCache::getInstance().addImageAsync(file,
                                                          [this, alive](engine::Texture* texture) {
                                                              auto token = alive.lock();
                                                              if (token && *token)
                                                                  _loadResourceCallBack(texture);
                                                          });
        // Duplicates count too, since the callback counts completions and not different textures.
        // The count goes up after the request, so a completion is expected later than the call
        // that asked for it.
        ++m_requestedCount;
    }
}

void SceneLoading::_loadResourceCallBack(engine::Texture* /*texture*/) {
    // Keeps m_loadedCount from passing m_requestedCount, so p stays at 100 or below, and with no
    // requests the division below is not reached.
    if (m_loadedCount >= m_requestedCount) {
        engine::log("SceneLoading: a completion more than the %u requests, ignored",
                    m_requestedCount);
        return;
    }
    ++m_loadedCount;
    const float p = static_cast<float>(m_loadedCount) / static_cast<float>(m_requestedCount) * 100;
    engine::log("LoadingPercent %f", p);
    if (!m_progressBar || !m_marker) return;
    const float barX = m_progressBar->getPositionX();
    const float barW = m_progressBar->getContentSize().width;
    if (!(barW > 0)) return;
    const engine::Vec2 marker = m_marker->getPosition();
    // The bar's x is its middle, so 50 percent is barX itself. For a bar 400 wide at 320 with 1 of
    // 4 loaded, p is 25 and the target 320 - 100 = 220; a marker at 120 gets 100 / 200 = 0.5 s for
    // the way.
    const float target = barX + (p - 50) / 100 * barW;
    engine::log("MoveToPointX %f", target);
    m_marker->stopActionByTag(kMarkerMoveTag);
    // Half the bar's width per second, from wherever the marker stands.
    const float duration = std::max(0.0f, (target - marker.x) / (barW / 2));
    engine::RefPtr<engine::MoveTo> move =
        engine::MoveTo::create(duration, engine::Vec2(target + kMarkerOvershoot, marker.y));
    move->setTag(kMarkerMoveTag);
    m_marker->runAction(move.get());
}

// The reverse of the target sum in _loadResourceCallBack: on a bar 400 wide at 320, a marker at
// 420 gives (100 + 200) / 400 = 75 percent. The last move ends at 525, which reads 101.25 and so
// passes the 100 that tick waits for.
float SceneLoading::markerPercent() const {
    if (m_requestedCount == 0) return 100;
    const float barW = m_progressBar && m_marker ? m_progressBar->getContentSize().width : 0.0f;
    if (!(barW > 0)) {
        // Nothing to slide: the bar is as full as the requests are done.
        return static_cast<float>(m_loadedCount) / static_cast<float>(m_requestedCount) * 100;
    }
    return (m_marker->getPositionX() - m_progressBar->getPositionX() + barW * 0.5f) / barW * 100;
}

// Tests the percent left by the previous call before working out a new one, so the full bar is set
// one tick before the scene changes.
void SceneLoading::tick(float /*dt*/) {
    if (m_handedOver) return;
    // A very narrow bar could show 100 before the last texture is in; wait for it.
    if (m_percent >= 100 && m_loadedCount >= m_requestedCount) {
        // Unscheduled first, so the change is tried once and not on every frame.
        unschedule("SceneLoading.tick");
        replaceOtherScene();
        return;
    }
    m_percent = markerPercent();
    if (m_progressBar) m_progressBar->setPercent(static_cast<int>(m_percent));
}

void SceneLoading::showTip() {
    if (!m_tipLabel) return;
    const auto& tips = mData::m_vecLoadingTip;
    if (tips.empty()) {
        m_tipLabel->setText("");
        return;
    }
    // The list is shared and its length can differ from when the index was drawn.
    if (m_tipIndex < 0 || m_tipIndex >= static_cast<int>(tips.size())) m_tipIndex = 0;
    m_tipLabel->setText(tips[static_cast<std::size_t>(m_tipIndex)]);
}

void SceneLoading::tip(float /*dt*/) {
    const int n = static_cast<int>(mData::m_vecLoadingTip.size());
    // With fewer than two tips there is no other one to change to.
    if (n < 2) {
        if (n == 1 && m_tipIndex != 0) {
            m_tipIndex = 0;
            showTip();
        }
        return;
    }
    // One draw among the other tips: never the same twice in a row, and no retry loop.
    int next = mMath::random(n - 1);
    // With 4 tips and index 1 on show, the draw is 0, 1 or 2; 1 and 2 move up to 2 and 3, so 1
    // cannot come back.
    if (m_tipIndex >= 0 && m_tipIndex < n && next >= m_tipIndex) ++next;
    m_tipIndex = next;
    showTip();
}

void SceneLoading::replaceOtherScene() {
    if (m_handedOver) return;
    engine::log("go to sceneID = %d", static_cast<int>(m_sceneId));
    // Set before buildScene, so the level is already selected when the level scene is built.
    if (m_pageId == PAGE_FIRST_LEVEL) mData::m_CurSelLevel = 0;

    engine::RefPtr<engine::Scene> next = SceneRoutes::buildScene(m_sceneId);
    if (!next && m_sceneId != SCENE_COVER) {
        engine::log("SceneLoading: scene %d could not be built, going to the cover",
                    static_cast<int>(m_sceneId));
        next = SceneRoutes::buildScene(SCENE_COVER);
    }
    if (!next) {
        engine::log("SceneLoading: no scene to go to");
        return;
    }
    // The page goes onto the finished scene before it runs, and a failure to open it does not stop
    // the change. replaceScene comes last, as it may release this screen.
    if (m_pageId == PAGE_LEVEL_INFO) SceneRoutes::openLevelInfo(next.get());
    m_handedOver = true;
    engine::Director::getInstance().replaceScene(next.get());
}
