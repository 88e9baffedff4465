#pragma once
// A TrueType text label. The text is laid out (wrapping inside the dimensions' width when
// one is set), rasterised once into a texture of white glyphs, and drawn as one quad
// tinted with the label's displayed colour and opacity. The label re-renders only when
// its text, font, size, dimensions or alignment change. Its content size is the rendered
// text's size, or the dimensions where they are set.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class LabelTTF : public Node {
public:
    static RefPtr<LabelTTF> create();
    // One line (no dimensions), centred horizontally, aligned to the top.
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName,
                                   float fontSize);
    // dimensions: width 0 for no wrapping, height 0 for as tall as the text.
    static RefPtr<LabelTTF> create(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign = TextVAlignment::TOP);

    bool init() override;
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    void setHorizontalAlignment(TextHAlignment align);
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    void setVerticalAlignment(TextVAlignment align);
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    // The rendered text (white glyphs, alpha coverage); null while there is nothing to draw.
    Texture* getTexture() const { return m_texture.get(); }
    // Lines in the current layout.
    int getLineCount() const { return m_lineCount; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    void render();

    std::string m_text;
    std::string m_fontName = "Arial";
    std::string m_fontFile;
    float m_fontSize = 12;
    Size m_dimensions;
    TextHAlignment m_hAlign = TextHAlignment::CENTER;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    BlendFunc m_blend;
    RefPtr<Texture> m_texture;
    int m_lineCount = 0;
    bool m_initialised = false;
};

}  // namespace engine
