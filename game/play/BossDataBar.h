#pragma once
// The boss's health bar in the story top panel: the front bar jumps to the new health at
// once and a paler trailing bar follows it over half a second.
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

class BossDataBar : public engine::Node {
public:
    static engine::RefPtr<BossDataBar> create();
    bool init() override;

    // Health in percent; below 0 counts as 0.
    void setHealth(float health);
    float getHealth() const { return m_health; }
    // Moves both bars to the current health.
    void setDataToPreData();

    engine::Sprite* getFrontBar() const { return m_front; }
    engine::Sprite* getTrailBar() const { return m_trail; }

private:
    float m_health = 0;
    float m_barWidth = 173;             // how far the bar travels from full to empty
    engine::Sprite* m_front = nullptr;  // in the clip node
    engine::Sprite* m_trail = nullptr;
};
