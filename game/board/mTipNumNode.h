#pragma once
// The "+n" that rises over a group of target pieces and removes itself.
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"

class mTipNumNode : public engine::Node {
public:
    static engine::RefPtr<mTipNumNode> create();

    void make(int n);
    // Rises 50 units in 0.8 s, then goes.
    void startMove();
    void onActionOver();

    engine::LabelBMFont* getLabel() const { return m_label; }

private:
    engine::LabelBMFont* m_label = nullptr;  // child
};
