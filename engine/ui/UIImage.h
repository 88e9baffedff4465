#pragma once
// Picture loading shared by the widgets: a file through the texture cache or a frame of
// the sprite-frame cache, as one sprite frame. Missing pictures are logged and give null.
#include <string>

#include "engine/render/SpriteFrame.h"
#include "engine/ui/WidgetTypes.h"

namespace engine::ui {

RefPtr<SpriteFrame> loadWidgetFrame(const std::string& name, TextureResType type);

}  // namespace engine::ui
