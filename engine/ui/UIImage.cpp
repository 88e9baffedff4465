// Picture loading for widgets.
#include "engine/ui/UIImage.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

// Turns a picture name into a sprite frame: Plist names are looked up in the sprite-frame cache,
// and other types are loaded as files and wrapped in a frame covering the whole texture. An empty
// name gives null without a log line.
RefPtr<SpriteFrame> loadWidgetFrame(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::Plist)
        return RefPtr<SpriteFrame>(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
    Texture* texture = TextureCache::getInstance().addImage(name);
    if (!texture) {
        log("Widget: no picture \"%s\"", name.c_str());
        return nullptr;
    }
    Size s = texture->getContentSize();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, s.width, s.height));
}

}  // namespace engine::ui
