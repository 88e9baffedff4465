// The base of the boosters: counts, spending and the description text.
#include "board/mMapProps.h"
#include "core/mData.h"
#include "engine/base/Log.h"

bool mPropNode::init() {
    if (!engine::Node::init()) return false;
    // Id 0 names no booster, so available() gives 0 and consumeOne() does nothing until an id from
    // 1 to kPropCount is set after init.
    propId = 0;
    num = 10;
    description.clear();
    board = nullptr;
    bar = nullptr;
    return true;
}

void mPropNode::doLogic() {
    engine::log("mPropNode::doLogic()");
}

bool mPropNode::canDoLogicOnItem(mMapItem*) {
    return false;
}

int mPropNode::available() const {
    if (propId < 1 || propId > mData::kPropCount) return 0;
    const auto i = static_cast<std::size_t>(propId - 1);
    return mData::m_zPropNum[i] + mData::m_zPresentProp[i];
}

// num follows m_zPropNum alone, while available() adds m_zPresentProp too: with 2 in the first and
// 1 in the second, available() is 3.
void mPropNode::consumeOne() {
    if (propId < 1 || propId > mData::kPropCount) return;
    mData::addProp(propId - 1, -1, true);
    num = mData::m_zPropNum[static_cast<std::size_t>(propId - 1)];
}

void mPropNode::takeDescription(const char* key) {
    const auto& table = mData::m_vecLanguagesFont;
    const auto it = table.find(key);
    // An unknown key leaves the description empty and is no error.
    description = it != table.end() ? it->second : std::string();
}
