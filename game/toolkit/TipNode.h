#pragma once
// The toast tip: a brown message in a rounded box that rises 70 units and vanishes on its
// own. A screen-sized node anchored at its centre (z order 10000); the caller sets the
// text, places it at the screen's centre and adds it to a running node.
//
// Live tips are listed so a caller can ask whether a tip with a tag still shows
// (haveSameTip) and not stack the same message. A tip counts as live from the moment it is
// built until it leaves the scene or is destroyed, so one that is never added does not
// linger in the list.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelTTF.h"

class TipNode : public engine::Node {
public:
    static constexpr int kZOrder = 10000;
    static constexpr float kRise = 70.0f;
    static constexpr float kLife = 1.5f;
    static constexpr float kWrapWidth = 450.0f;
    static constexpr float kMargin = 50.0f;  // added to the text's width and height
    static constexpr int kFontSize = 24;
    static constexpr const char* kBoxImage = "image/ingame_ui/map_box.png";

    static engine::RefPtr<TipNode> create();
    // What every caller does: a tip with the text at the centre of the design space, tagged
    // when a tag is given, added to the parent. Null (and a log line) without a parent.
    static TipNode* show(const std::string& text, engine::Node* parent,
                         int tag = engine::kNodeTagInvalid);
    bool init() override;
    ~TipNode() override;

    void setString(const std::string& text);
    // Replaces the 1.5 s rise by a fade-out of the box while it rises over `seconds`.
    void setDelay(float seconds);
    // Adds the node to the tip (z order 1) and makes it what setDelay fades.
    void setContent(engine::Node* node);

    engine::Node* getContent() const { return m_content.get(); }
    engine::LabelTTF* getLabel() const { return m_label.get(); }
    engine::Scale9Sprite* getBox() const { return m_box.get(); }

    static bool haveSameTip(int tag);
    // The live tips in the order they were built; made when there is none.
    static std::vector<TipNode*>& getTipList();
    // Whether the list exists at all (it is dropped with its last tip).
    static bool hasTipList() { return tipList != nullptr; }

    void onExit() override;

    TipNode() = default;

private:
    void leaveTipList();

    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<engine::LabelTTF> m_label;
    engine::RefPtr<engine::Scale9Sprite> m_box;

    // Not counted references: each tip takes itself out when it leaves or dies.
    static std::unique_ptr<std::vector<TipNode*>> tipList;
};
