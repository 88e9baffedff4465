#pragma once
// A small showcase of the engine, shown until the game's own start-up takes over: a
// gradient background, TrueType labels (Latin and Chinese), a bitmap-font counter (when a
// .fnt font is among the assets), a 9-slice panel, spinning sprites made at run time, a
// clip node with pieces sliding through it, draw-node shapes, and a marker that follows
// the finger (the mouse). The back key (Escape) pauses and resumes everything.
#include "engine/platform/Keypad.h"
#include "engine/scene/Scene.h"

namespace engine {
class LabelBMFont;
}

namespace pavix {

class DemoScene : public engine::Scene, public engine::KeypadDelegate {
public:
    static engine::RefPtr<DemoScene> create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

private:
    void addBackground(engine::Size size);
    void addLabels(engine::Size size);
    void addBitmapCounter(engine::Size size);
    void addPanelWithSpinner(engine::Size size);
    void addClipStrip(engine::Size size);
    void addFingerMarker();

    engine::Node* m_pausedNote = nullptr;
    engine::LabelBMFont* m_counter = nullptr;
    int m_count = 0;
};

}  // namespace pavix
