#pragma once
// The level's pause panel, opened by the display's pause button. While it is open the
// level stands still (mGameUI::onPause); it is released once the panel has closed. Resume
// closes it; give up leaves the level for the map (for the cover after the timed mode).
// The options and help buttons of its layout have no screens to open yet: they show
// dimmed and take no touch.
#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "toolkit/mMenu.h"

class mGameUI;

class PausePanel : public mMenu {
public:
    static constexpr int kResumeTag = 1300;
    static constexpr int kGiveUpTag = 1301;
    static constexpr int kOptionTag = 1302;
    static constexpr int kHelpTag = 1303;
    static constexpr int kZOrder = 3;

    static engine::RefPtr<PausePanel> create();
    // The open panel, or null.
    static PausePanel* getInstance();
    // Builds and shows a panel over the display, on the level scene's layer; null when the
    // display stands in no layer or a panel is already open.
    static PausePanel* open(mGameUI& hud);

    ~PausePanel() override;
    void make() override;
    void onActionOver() override;
    void onExit() override;

    void OnButtonUp(engine::Ref* sender, engine::ui::TouchEventType type);
    // Without a layout a tap anywhere closes the panel.
    void onTouchEnded(engine::Touch* touch) override;
    // The panel's layout root, once made.
    engine::ui::Widget* getLayout() const { return m_layout.get(); }

private:
    engine::RefPtr<engine::ui::Widget> m_layout;
    bool m_leaving = false;
};
