#pragma once
// The share card: the level and the score of a story-mode win on a designed card, drawn
// off screen at 0.67 of its 640 x 960 size and written as "myShare.png" into the writable
// directory, where the Java side picks it up for the WeChat timeline.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class mShareNode : public engine::Node {
public:
    static constexpr float kCardWidth = 640;
    static constexpr float kCardHeight = 960;
    static constexpr float kShareScale = 0.67f;
    static constexpr const char* kSheet = "image/ui/share.plist";
    static constexpr const char* kLayout = "image/ui/share.json";
    static constexpr const char* kFileName = "myShare.png";

    // Builds, renders and saves the card; a failed write is only logged.
    static void SaveSharePng(unsigned int level, unsigned int score);

    static engine::RefPtr<mShareNode> create();
    bool init() override;

    void setLevel(unsigned int level) { m_level = level; }
    void setScore(unsigned int score) { m_score = score; }
    unsigned int getLevel() const { return m_level; }
    unsigned int getScore() const { return m_score; }

    // Builds the card's content from the numbers set before.
    virtual void make();
    // The layout's root: its children "level" and "score" are bitmap-font labels.
    engine::Node* getRoot() const { return m_root.get(); }

    mShareNode() = default;

private:
    unsigned int m_level = 0;
    unsigned int m_score = 0;
    engine::RefPtr<engine::Node> m_root;
};
