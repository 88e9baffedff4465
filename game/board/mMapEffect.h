#pragma once
// A one-shot effect of the board: one movement of the "texiao" armature, removed when the
// movement completes.
#include <string>

#include "board/BoardArmature.h"
#include "engine/scene/Node.h"

class mMapEffect : public engine::Node {
public:
    static engine::RefPtr<mMapEffect> create();

    void make(const std::string& name);
    void onArmatureActionOver(const std::string& movement);

    BoardArmature* getArmature() const { return m_armature; }

private:
    BoardArmature* m_armature = nullptr;  // child
};
