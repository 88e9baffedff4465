/*
 * Renders text to a texture when its inputs change and draws that texture as a single quad. The
 * setters store a value and call render, which packs the stored state into a request and replaces
 * the texture, line count and content size together. Colour, opacity and blend are applied at draw
 * time, so changing them leaves the texture alone. The resolved font path is kept beside the
 * requested name, so the font is looked up again only when the name changes.
 */
#include "engine/text/LabelTTF.h"

#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/text/FontResolver.h"
#include "engine/text/LabelQuad.h"
#include "engine/text/TtfText.h"

namespace engine {

RefPtr<LabelTTF> LabelTTF::create() {
    return makeRef<LabelTTF>();
}

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName,
                                  float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

RefPtr<LabelTTF> LabelTTF::create(const std::string& text, const std::string& fontName,
                                  float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                  TextVAlignment vAlign) {
    return makeRef<LabelTTF>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool LabelTTF::init() {
    return init("", "Arial", 12, Size(), TextHAlignment::CENTER, TextVAlignment::TOP);
}

bool LabelTTF::init(const std::string& text, const std::string& fontName, float fontSize,
                    const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_fontName = fontName;
    m_fontFile = resolveFontFile(fontName);
    m_fontSize = fontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    // render returns at once until this is set, so it comes after all the fields are filled in and
    // just before the first rendering.
    m_initialised = true;
    render();
    // A label without a usable font still exists: it shows nothing and keeps its box.
    return true;
}

void LabelTTF::setString(const std::string& text) {
    // An unchanged value returns early, which spares a new rasterisation and texture when a game
    // sets the same text every frame.
    if (text == m_text) return;
    m_text = text;
    render();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == m_fontName) return;
    m_fontName = fontName;
    // The path must be refreshed before render, which reads only the resolved file and not the
    // name.
    m_fontFile = resolveFontFile(fontName);
    render();
}

void LabelTTF::setFontSize(float size) {
    if (size == m_fontSize) return;
    m_fontSize = size;
    render();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    render();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment align) {
    if (align == m_hAlign) return;
    m_hAlign = align;
    render();
}

void LabelTTF::setVerticalAlignment(TextVAlignment align) {
    if (align == m_vAlign) return;
    m_vAlign = align;
    render();
}

void LabelTTF::render() {
    if (!m_initialised) return;
    TtfTextRequest req;
    req.text = m_text;
    req.fontFile = m_fontFile;
    // Rounds to the nearest whole size, halves away from zero: 12.4 renders at 12 and 12.5 at 13.
    // getFontSize still returns the unrounded value.
    req.fontSize = static_cast<int>(std::lround(m_fontSize));
    req.dimensions = m_dimensions;
    req.hAlign = m_hAlign;
    req.vAlign = m_vAlign;
    TtfTextResult result = renderTtfText(req);
    m_lineCount = static_cast<int>(result.lines.size());
    // The surface is moved into the new texture. No surface means a null texture, which drops the
    // previous picture and makes draw return early.
    m_texture = result.surface ? Texture::createWithSurface(std::move(result.surface)) : nullptr;
    // Taken from the result and not from the texture, so the label has a size even when there is
    // nothing to draw.
    setContentSize(result.size);
}

void LabelTTF::draw(Renderer& renderer, const AffineTransform& world) {
    if (!m_texture || m_displayedOpacity == 0) return;
    const Size texSize = m_texture->getContentSize();
    const Color4B color{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b,
                        m_displayedOpacity};
    std::vector<Vertex> quad;
    quad.reserve(6);
    // The texture's top row is the box's top edge (the texture may be a fraction taller).
    const Rect dest(0, m_contentSize.height - texSize.height, texSize.width, texSize.height);
    // The source is the whole texture at its own size, so it is not scaled here. With a box 30
    // high and a texture 31 high, dest starts at y = -1 and the extra row hangs below the box.
    appendTexturedQuad(quad, world, dest, Rect(Vec2(), texSize), texSize, color);
    renderer.drawTriangles(m_texture.get(), quad, m_blend);
}

}  // namespace engine
