// The factories and set-up of the self-acting pieces. Unlike plain pieces they get no
// count label and keep the default score of 50.
#include "board/mMapItemKinds.h"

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

engine::RefPtr<mMapItem> mMapitem_Gun::createByID(int id) {
    return makeKind<mMapitem_Gun>(id);
}

bool mMapitem_Gun::init() {
    if (!mMapItem::init()) return false;
    bullet.reset();
    shotInFlight = false;
    engine::log("gun init");
    return true;
}

engine::RefPtr<mMapItem> mMapitem_Little::createByID(int id) {
    return makeKind<mMapitem_Little>(id);
}
