#include "board/mMapItemKinds.h"

#include <string>

#include "board/BoardArmature.h"
#include "engine/base/Log.h"

namespace {

template <class T>
engine::RefPtr<mMapItem> makeKind(int id) {
    engine::RefPtr<T> item = engine::makeRef<T>();
    if (!item) return nullptr;
    item->index = id;
    item->makeBody();
    if (item->body) item->body->setPosition(34, 34);
    item->setContentSize(engine::Size(mMapItem::kSize, mMapItem::kSize));
    return engine::RefPtr<mMapItem>(item.get());
}

}  // namespace

engine::RefPtr<mMapItem> mMapItem_Ghost::createByID(int id) {
    return makeKind<mMapItem_Ghost>(id);
}

bool mMapItem_Ghost::init() {
    if (!mMapItem::init()) return false;
    stunTurns = 0;
    engine::log("ghost init");
    return true;
}

void mMapItem_Ghost::setStun() {
    stunTurns = 2;
    if (auto* armature = dynamic_cast<BoardArmature*>(body))
        armature->play("feng" + std::to_string(index - 12) + "_d");
}

engine::RefPtr<mMapItem> mMapitem_Gun::createByID(int id) {
    return makeKind<mMapitem_Gun>(id);
}

bool mMapitem_Gun::init() {
    if (!mMapItem::init()) return false;
    bullet = nullptr;
    engine::log("gun init");
    return true;
}

engine::RefPtr<mMapItem> mMapitem_Little::createByID(int id) {
    return makeKind<mMapitem_Little>(id);
}
