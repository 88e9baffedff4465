// Typed lines of text.
#include "engine/ui/TextLine.h"

#include "engine/text/Utf8.h"

namespace engine::ui {

// Stores a line as UTF-8 bytes but edits it in whole characters, using the offsets and lengths
// that decodeUtf8 gives. setText goes through insert, so text set by code meets the same filter
// and limit as typed text.
int TextLine::getCharCount() const {
    return static_cast<int>(decodeUtf8(m_text).size());
}

void TextLine::setMaxLength(int chars) {
    m_maxLength = chars;
}

std::string TextLine::insert(const std::string& utf8) {
    std::string added;
    int count = getCharCount();
    for (const Utf8Char& c : decodeUtf8(utf8)) {
        if (c.code < 0x20 || c.code == 0x7f) continue;
        // Dropped control characters use up no room: with a limit of 3 and "ab" held, inserting
        // "\ncd" adds "c".
        if (m_maxLength > 0 && count >= m_maxLength) break;
        added.append(utf8, c.offset, c.length);
        ++count;
    }
    m_text += added;
    return added;
}

bool TextLine::deleteBackward() {
    if (m_text.empty()) return false;
    auto chars = decodeUtf8(m_text);
    m_text.erase(chars.back().offset);
    return true;
}

void TextLine::setText(const std::string& text) {
    m_text.clear();
    insert(text);
}

}  // namespace engine::ui
