#pragma once
// A progress bar: the part of a picture from one end up to a percentage of its width. A
// percentage outside 0-100 is ignored and the bar keeps what it showed.
#include <string>
#include <vector>

#include "engine/ui/Widget.h"
#include "engine/ui/WidgetPicture.h"

namespace engine::ui {

enum class LoadingBarType { Left, Right };  // the end the bar grows from

class LoadingBar : public Widget {
public:
    static RefPtr<LoadingBar> create();
    // The bar's size becomes the picture's.
    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    void setDirection(LoadingBarType direction) { m_direction = direction; }
    LoadingBarType getDirection() const { return m_direction; }
    void setPercent(int percent);
    int getPercent() const { return m_percent; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    const char* getDescription() const override { return "LoadingBar"; }

    LoadingBar() = default;

private:
    WidgetPicture m_picture;
    LoadingBarType m_direction = LoadingBarType::Left;
    int m_percent = 100;
    std::vector<Vertex> m_vertices;
};

}  // namespace engine::ui
