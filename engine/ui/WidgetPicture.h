#pragma once
// One picture of a widget, drawn to fill the widget's rectangle: stretched as a plain
// sprite, or 9-sliced with cap insets. Not a node of the tree: the widget draws it.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/WidgetTypes.h"

namespace engine::ui {

class WidgetPicture {
public:
    // False (the picture stays as it was) when the picture cannot be loaded.
    bool load(const std::string& name, TextureResType type);
    void clear();
    bool hasPicture() const { return m_frame != nullptr; }
    SpriteFrame* getFrame() const { return m_frame.get(); }
    const std::string& getName() const { return m_name; }
    // The picture's own size (zero without one).
    Size getOriginalSize() const;

    void setScale9Enabled(bool on) { m_scale9 = on; }
    bool isScale9Enabled() const { return m_scale9; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_insets; }

    // Fills (0, 0)-(size) of the widget's space, tinted like `owner`.
    void draw(Renderer& renderer, const AffineTransform& world, Size size, const Node& owner,
              Vec2 scaleAroundCentre = Vec2(1, 1));

private:
    RefPtr<SpriteFrame> m_frame;
    std::string m_name;
    RefPtr<Sprite> m_sprite;
    RefPtr<Scale9Sprite> m_slices;
    Rect m_insets;
    bool m_scale9 = false;
};

}  // namespace engine::ui
