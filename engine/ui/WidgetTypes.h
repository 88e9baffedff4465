#pragma once
// Small enumerations shared by the layout widgets.
namespace engine::ui {

// What a widget's touch listener hears, in this order for one touch: began, any moves,
// then ended (lifted inside the widget) or cancelled (lifted outside it, or taken away).
enum TouchEventType {
    TOUCH_EVENT_BEGAN = 0,
    TOUCH_EVENT_MOVED = 1,
    TOUCH_EVENT_ENDED = 2,
    TOUCH_EVENT_CANCELED = 3,
};

// Where a widget's picture comes from: a picture file, or a frame of the sprite-frame cache.
enum class TextureResType { Local, Plist };
inline constexpr TextureResType UI_TEX_TYPE_LOCAL = TextureResType::Local;
inline constexpr TextureResType UI_TEX_TYPE_PLIST = TextureResType::Plist;

}  // namespace engine::ui
