/*
 * Keeps a laid-out copy of the text and draws it from the font's page textures. Changing the font
 * reloads the configuration and pages and then lays out again, while changing the text, width or
 * alignment only lays out again. Drawing reuses the stored quads, so colour, opacity and blend
 * changes need no new layout. The content size follows the layout.
 */
#include "engine/text/LabelBMFont.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelQuad.h"
#include "engine/text/Utf8.h"

namespace engine {

RefPtr<LabelBMFont> LabelBMFont::create() {
    return makeRef<LabelBMFont>();
}

RefPtr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                        float width, TextHAlignment align) {
    return makeRef<LabelBMFont>(text, fntFile, width, align);
}

bool LabelBMFont::init() {
    return init("", "", 0, TextHAlignment::LEFT);
}

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, float width,
                       TextHAlignment align) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_text = text;
    m_fntFile = fntFile;
    m_width = width;
    m_align = align;
    // Must be set before relayout, which does nothing without it. The font is loaded first because
    // the layout reads its metrics.
    m_initialised = true;
    loadFont();
    relayout();
    return true;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    relayout();
}

void LabelBMFont::setFntFile(const std::string& fntFile) {
    if (fntFile == m_fntFile) return;
    m_fntFile = fntFile;
    // A different font may lack different characters, so it gets its own log line.
    m_missingLogged = false;
    loadFont();
    relayout();
}

void LabelBMFont::setWidth(float width) {
    if (width == m_width) return;
    m_width = width;
    relayout();
}

void LabelBMFont::setAlignment(TextHAlignment align) {
    if (align == m_align) return;
    m_align = align;
    relayout();
}

// Old pages are dropped first, so a failed load leaves neither a font nor textures from the
// previous one.
void LabelBMFont::loadFont() {
    m_pages.clear();
    m_font = m_fntFile.empty() ? nullptr : BMFontConfiguration::load(m_fntFile);
    if (!m_font) return;
    for (const auto& [id, name] : m_font->pages) {
        // The id becomes a vector index, so this limit keeps the list at 256 entries at most. A
        // font whose only page has id 3 gives four slots, the first three null.
        if (id < 0 || id > 255) {
            log("LabelBMFont %s: page id %d out of range", m_fntFile.c_str(), id);
            continue;
        }
        if (m_pages.size() <= static_cast<std::size_t>(id)) m_pages.resize(id + 1);
        m_pages[id] = TextureCache::getInstance().addImage(name);
        if (!m_pages[id]) log("LabelBMFont %s: page %s missing", m_fntFile.c_str(), name.c_str());
    }
}

void LabelBMFont::relayout() {
    if (!m_initialised) return;
    // Without a font the old quads are cleared and the size becomes zero, so nothing from the
    // previous font is still drawn.
    if (!m_font) {
        m_layout = BMFontLayoutResult();
        setContentSize(Size());
        return;
    }
    m_layout = layoutBMFontText(*m_font, m_text, m_width, m_align);
    // Later texts with missing characters stay quiet until the font file changes.
    if (m_layout.missingCount > 0 && !m_missingLogged) {
        m_missingLogged = true;
        std::string ch = encodeUtf8(m_layout.firstMissing);
        log("LabelBMFont %s: no glyph for '%s' (U+%04X) in \"%s\"; skipped", m_fntFile.c_str(),
            ch.c_str(), static_cast<unsigned>(m_layout.firstMissing), m_text.c_str());
    }
    setContentSize(m_layout.size);
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& world) {
    if (m_layout.quads.empty() || m_displayedOpacity == 0) return;
    const Color4B color{m_displayedColor.r, m_displayedColor.g, m_displayedColor.b,
                        m_displayedOpacity};
    // One draw call per page; fonts usually have one.
    std::vector<Vertex> vertices;
    // Quads are gathered by page because one draw call takes one texture. Glyphs on a page whose
    // texture is missing are left out, though they still take up space in the layout.
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        Texture* tex = m_pages[page].get();
        if (!tex) continue;
        vertices.clear();
        for (const auto& q : m_layout.quads) {
            if (q.page != static_cast<int>(page)) continue;
            appendTexturedQuad(vertices, world, q.dest, q.source, tex->getContentSize(), color);
        }
        if (!vertices.empty()) renderer.drawTriangles(tex, vertices, m_blend);
    }
}

}  // namespace engine
