/*
 * Shows the pause panel over a level, one at a time, and pairs the display's pause with its
 * resume. open() creates the panel, builds it with make(), which pauses the display, starts it and
 * adds it to the level scene's layer. Closing ends in onActionOver(), which resumes the display,
 * while giving up hands over to LevelExit without resuming. A file-level pointer marks the open
 * panel and is cleared on exit or destruction.
 */
#include "play/PausePanel.h"

#include "core/mData.h"
#include "core/mMusic.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIHelper.h"
#include "play/LevelExit.h"
#include "play/mGameUI.h"

namespace {

PausePanel* g_instance = nullptr;

constexpr const char* kLayout = "image/ui/pause.json";
constexpr const char* kSheet = "image/ui/pause.plist";
constexpr const char* kSheetTexture = "image/ui/pause.png";
constexpr std::uint8_t kUnavailableOpacity = 110;

}  // namespace

engine::RefPtr<PausePanel> PausePanel::create() {
    auto panel = engine::RefPtr<PausePanel>(new PausePanel());
    if (!panel->init()) return nullptr;
    // Registered after init has succeeded, so a failed panel does not block the next open().
    g_instance = panel.get();
    return panel;
}

PausePanel* PausePanel::getInstance() {
    return g_instance;
}

PausePanel::~PausePanel() {
    // The pointer may already belong to a newer panel, which must stay registered.
    if (g_instance == this) g_instance = nullptr;
}

PausePanel* PausePanel::open(mGameUI& hud) {
    if (g_instance) return nullptr;
    engine::Node* layer = hud.getParent();
    if (!layer) {
        engine::log("PausePanel: the display stands in no scene, nothing to pause");
        return nullptr;
    }
    auto panel = create();
    if (!panel) return nullptr;
    panel->make();
    panel->in();
    layer->addChild(panel.get(), kZOrder);
    return panel.get();
}

void PausePanel::make() {
    const float w = static_cast<float>(mData::m_WIDTH);
    const float h = static_cast<float>(mData::m_HEIGHT);
    if (auto dim = engine::LayerColor::create(engine::Color4B{0, 0, 0, 200}, w, h))
        addChild(dim.get());
    // The display is paused before the layout is read, so the level also stands still under a
    // panel that has no layout.
    if (mGameUI* hud = mGameUI::getInstance()) hud->onPause();

    auto group = engine::ui::TouchGroup::create();
    group->setTouchPriority(kTouchPriority);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    m_layout = engine::ui::GUIReader::getInstance().widgetFromJsonFile(kLayout);
    addChild(group.get());
    if (!m_layout) {
        // Without its buttons the panel still closes on a tap anywhere.
        engine::log("PausePanel: no layout %s; a tap resumes the level", kLayout);
        // m_layout stays null here, and onTouchEnded takes that as leave to close on a tap.
        return;
    }
    m_layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_layout->setPosition(engine::Vec2(w / 2, h / 2));
    group->addWidget(m_layout.get());
    m_rootWidget = m_layout.get();

    using engine::ui::UIHelper;
    for (int tag : {kResumeTag, kGiveUpTag, kOptionTag, kHelpTag}) {
        engine::ui::Widget* button = UIHelper::seekWidgetByTag(m_layout.get(), tag);
        if (!button) {
            engine::log("PausePanel: %s has no widget %d", kLayout, tag);
            // A missing button costs only itself; the remaining tags are still wired.
            continue;
        }
        button->addTouchEventListener(this, &PausePanel::OnButtonUp);
        if (tag == kOptionTag || tag == kHelpTag) {
            button->setTouchEnabled(false);
            button->setOpacity(kUnavailableOpacity);
        }
    }
}

void PausePanel::OnButtonUp(engine::Ref* sender, engine::ui::TouchEventType type) {
    if (type == engine::ui::TOUCH_EVENT_BEGAN) {
        mMusic::playEffect("sfx_button.mp3");
        return;
    }
    // Once the panel is leaving or closing, further releases are dropped, so a quick second tap
    // cannot start a second exit.
    if (type != engine::ui::TOUCH_EVENT_ENDED || m_leaving || isClosing()) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    switch (widget->getTag()) {
        case kResumeTag:
            out();
            break;
        case kGiveUpTag: {
            // Nothing is saved: the stamina spent on the level stays spent.
            m_leaving = true;
            const bool timed = mData::m_CurMode == Game_Type_Time;
            LevelExit::leave(timed ? LevelExit::To::Cover : LevelExit::To::Map, false);
            break;
        }
        default:
            break;
    }
}

void PausePanel::onTouchEnded(engine::Touch* /*touch*/) {
    // With a layout the buttons decide, and taps beside them do nothing.
    if (m_layout || m_leaving) return;
    m_leaving = true;
    // Holds a reference until onActionOver() has returned, so the object survives even if closing
    // drops the last other one.
    engine::RefPtr<PausePanel> keep(this);
    onActionOver();
}

void PausePanel::onActionOver() {
    mMenu::onActionOver();
    // The display is looked up afresh, as it may be gone by the time the panel has closed.
    if (mGameUI* hud = mGameUI::getInstance()) hud->onResume();
}

void PausePanel::onExit() {
    // Cleared here as well as in the destructor, so a new panel can open even while something
    // still holds a reference to this one.
    if (g_instance == this) g_instance = nullptr;
    // The sheet's frames and texture are dropped from the caches with the panel; make() loads the
    // sheet again at the next opening.
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(kSheet);
    engine::TextureCache::getInstance().removeTextureForKey(kSheetTexture);
    mMenu::onExit();
}
