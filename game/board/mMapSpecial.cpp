#include "board/mMapSpecial.h"

#include <string>

engine::RefPtr<mMapSpecial> mMapSpecial::createByID(int id) {
    return engine::makeRef<mMapSpecial>(id);
}

bool mMapSpecial::init(int id) {
    specialId = id;
    setContentSize(engine::Size(68, 68));
    if (auto s = engine::Sprite::create("image/item/item" + std::to_string(id) + ".png")) {
        s->setPosition(34, 34);
        addChild(s.get());
        sprite = s.get();
    }
    return true;
}
