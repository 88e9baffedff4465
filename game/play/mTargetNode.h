#pragma once
// One level target in the display's top panel: the target piece's picture with the number
// still to collect. Pieces that fly to it count the number down; on boss levels the
// counter shows only the picture and keeps no count.
#include "board/BoardHost.h"
#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"

class mTargetNode : public BoardTargetCounter {
public:
    static engine::RefPtr<mTargetNode> create();
    bool init() override;

    void make(int kind, int count, bool hideCount);

    int getTargetId() const override { return m_kind; }
    int getCollected() const override { return m_collected; }
    int getRequired() const override { return m_targetCount; }
    void addNum(int n) override;

    void setOK() { m_done = true; }
    bool isOK() const { return m_done; }
    bool isHideCount() const { return m_hideCount; }
    // The count label, or null when the count is hidden.
    engine::LabelBMFont* getCountLabel() const { return m_label; }

private:
    engine::Sprite* m_picture = nullptr;     // child
    engine::LabelBMFont* m_label = nullptr;  // child
    int m_kind = 0;
    int m_collected = 0;
    int m_targetCount = 0;
    bool m_done = false;
    bool m_hideCount = false;
};
