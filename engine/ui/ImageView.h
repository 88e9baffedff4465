#pragma once
// A picture widget: from a file or a sprite frame, at the picture's own size, or 9-sliced
// with cap insets at any size. A picture that cannot be loaded is logged and the old one
// stays.
#include <string>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static RefPtr<ImageView> create();
    // The widget's size becomes the picture's unless it is 9-sliced.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    const std::string& getTextureFile() const { return m_picture.getName(); }
    // Keeps the current size; later sizes stretch the slices.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return m_picture.isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { m_picture.setCapInsets(insets); }
    const Rect& getCapInsets() const { return m_picture.getCapInsets(); }
    bool hasPicture() const { return m_picture.hasPicture(); }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "ImageView"; }

    ImageView() = default;

private:
    WidgetPicture m_picture;
};

}  // namespace engine::ui
