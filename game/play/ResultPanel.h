#pragma once
// A plain dimmed panel with the outcome of a level, shown until the real end screens take
// its place. It swallows every touch; a tap, once it has been up for a moment, leaves the
// level for the map (or the cover after the timed mode).
#include <string>

#include "engine/base/Ref.h"
#include "play/LevelExit.h"
#include "toolkit/mMenu.h"

class ResultPanel : public mMenu {
public:
    // Taps that come sooner do nothing, so a click meant for the board does not skip it.
    static constexpr float kTapDelay = 0.5f;

    static engine::RefPtr<ResultPanel> create(const std::string& text,
                                              LevelExit::To to = LevelExit::To::Map,
                                              bool won = false);
    bool initWithText(const std::string& text, LevelExit::To to, bool won);
    void make() override;

    const std::string& getText() const { return m_text; }
    LevelExit::To getDestination() const { return m_to; }
    bool isWon() const { return m_won; }
    bool isLeaving() const { return m_leaving; }

    void onTouchEnded(engine::Touch* touch) override;

private:
    std::string m_text;
    LevelExit::To m_to = LevelExit::To::Map;
    bool m_won = false;
    bool m_leaving = false;
    float m_age = 0;
};
