#pragma once
// A bitmap-font label: glyphs of an AngelCode .fnt font (docs/formats/bitmap-font.md) drawn
// as quads from the font's page textures, tinted with the label's displayed colour and
// opacity. Lines break at '\n' and, with a width set, wrap inside it. Characters the font
// lacks are skipped, with one log line per label.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/BMFontLayout.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class LabelBMFont : public Node {
public:
    static RefPtr<LabelBMFont> create();
    // A font that cannot be loaded still gives a label (empty, with a log line).
    static RefPtr<LabelBMFont> create(const std::string& text, const std::string& fntFile,
                                      float width = 0, TextHAlignment align = TextHAlignment::LEFT);

    bool init() override;
    bool init(const std::string& text, const std::string& fntFile, float width,
              TextHAlignment align);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return m_fntFile; }
    // Wrapping width; 0 for none.
    void setWidth(float width);
    float getWidth() const { return m_width; }
    void setAlignment(TextHAlignment align);
    TextHAlignment getAlignment() const { return m_align; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    BMFontConfiguration* getConfiguration() const { return m_font.get(); }
    // The placed glyphs of the current text (node space).
    const std::vector<BMGlyphQuad>& getGlyphQuads() const { return m_layout.quads; }
    int getLineCount() const { return m_layout.lineCount; }

    void draw(Renderer& renderer, const AffineTransform& world) override;

private:
    void loadFont();
    void relayout();

    std::string m_text;
    std::string m_fntFile;
    float m_width = 0;
    TextHAlignment m_align = TextHAlignment::LEFT;
    BlendFunc m_blend;
    RefPtr<BMFontConfiguration> m_font;
    std::vector<RefPtr<Texture>> m_pages;  // by page id; null where a page is missing
    BMFontLayoutResult m_layout;
    bool m_missingLogged = false;
    bool m_initialised = false;
};

}  // namespace engine
