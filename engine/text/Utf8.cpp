/*
 * Converts between UTF-8 bytes and code points, and classifies the code points that line breaking
 * treats as wide. Decoding keeps each character's place in the source, and encoding is its inverse
 * for well-formed text. A malformed byte comes back from the encoder as the three bytes of U+FFFD.
 */
#include "engine/text/Utf8.h"

namespace engine {

std::vector<Utf8Char> decodeUtf8(std::string_view text) {
    std::vector<Utf8Char> out;
    // Each entry uses up at least one byte, so this capacity is never exceeded.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        std::size_t len = 0;
        // min is the smallest code that needs this many bytes. For C3 A9, the lead byte gives 3
        // and the next byte makes it 0xE9, which passes min 0x80; C0 80 gives 0 and is refused as
        // overlong.
        char32_t code = 0, min = 0;
        if (b < 0x80) {
            out.push_back({b, i, 1});
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2, code = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, code = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, code = b & 0x07, min = 0x10000;
        }
        // A stray continuation byte leaves len at 0. The length test comes before the loop, so a
        // sequence cut off by the end of the text is never read past it.
        bool ok = len != 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back({0xFFFD, i, 1});
            // Only one byte is skipped, so the bytes after it get their own chance: E2 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back({code, i, len});
        i += len;
    }
    return out;
}

// Picks the shortest form and puts the high bits first: 0x20AC becomes E2 82 AC. The value is not
// checked, so callers pass valid code points, as decodeUtf8 produces.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string encodeUtf8(char32_t code) {
    std::string s;
    appendUtf8(s, code);
    return s;
}

bool isWideChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul Jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xA960 && c <= 0xA97F) ||  // Hangul Jamo extended
           (c >= 0xAC00 && c <= 0xD7FF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

}  // namespace engine
