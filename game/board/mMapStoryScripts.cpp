// The level's story scripts as the loader sees them: whether there is a conversation or a
// tutorial, and the drivers that run them.
#include <string>

#include "board/mMapBase.h"
#include "board/mMapDialog.h"
#include "board/mMapHelp.h"
#include "engine/base/Log.h"

namespace {

std::string dataProperty(mMapBase* board, const std::string& name) {
    if (!board || !board->getTiledMap()) return {};
    const engine::ObjectGroup* group = board->getTiledMap()->getObjectGroup("dataLayer");
    const engine::MapObject* data = group ? group->findObject("data") : nullptr;
    return data ? data->properties.getString(name) : std::string();
}

}  // namespace

engine::RefPtr<mMapDialog> mMapDialog::create() {
    return engine::makeRef<mMapDialog>();
}

bool mMapDialog::init() {
    step = 0;
    ready = true;
    return true;
}

bool mMapDialog::isHaveDialog(mMapBase* board) {
    const std::string line = dataProperty(board, "dialog1");
    engine::log("%s", line.c_str());
    return !line.empty();
}

engine::RefPtr<mMapHelp> mMapHelp::create() {
    return engine::makeRef<mMapHelp>();
}

bool mMapHelp::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    stepIndex = 0;
    isReady = true;
    helpNode = nullptr;
    return true;
}

bool mMapHelp::isHaveHelp(mMapBase* board) {
    return !dataProperty(board, "help1").empty();
}

void mMapHelp::onDelItem(engine::Vec2 cell) {
    m_events.push_back({0, cell});
}
void mMapHelp::onFreezeItem(engine::Vec2 cell) {
    m_events.push_back({1, cell});
}
void mMapHelp::onItemAdd(engine::Vec2 cell) {
    m_events.push_back({2, cell});
}
void mMapHelp::onChangeItem(engine::Vec2 cell) {
    m_events.push_back({3, cell});
}
