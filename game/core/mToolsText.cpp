#include "core/mTools.h"

namespace {

// Bytes 0x80-0xBF never start a sequence; they stand alone, as any other malformed byte.
int sequenceLength(unsigned char lead) {
    if (lead >= 252 && lead <= 253) return 6;
    if (lead > 247) return lead >= 254 ? 1 : 5;
    if (lead > 239) return 4;
    if (lead > 223) return 3;
    if (lead > 191) return 2;
    return 1;
}

}  // namespace

int mTools::getUtfBytes(const std::string& text, std::size_t index) {
    if (index >= text.size()) return 0;
    const std::size_t n =
        static_cast<std::size_t>(sequenceLength(static_cast<unsigned char>(text[index])));
    // A sequence cut short or broken counts as its lead byte alone, so a damaged text never
    // swallows the separator or quote that follows it.
    if (n > text.size() - index) return 1;
    for (std::size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(text[index + k]) & 0xC0) != 0x80) return 1;
    return static_cast<int>(n);
}

void mTools::StringSplit(const std::string& text, char separator, std::vector<std::string>& out) {
    out.clear();
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = static_cast<std::size_t>(getUtfBytes(text, i));
        const bool isSeparator = step == 1 && text[i] == separator;
        if (isSeparator) {
            if (i != 0) out.push_back(text.substr(start, i - start));
            start = i + 1;
        } else if (i + step >= text.size()) {
            out.push_back(text.substr(start));
        }
        i += step;
    }
}

int mTools::string2intByNum(const std::string& text) {
    int value = 0;
    int digits = 0;
    for (std::size_t i = 0; i < text.size() && digits < 9;
         i += static_cast<std::size_t>(getUtfBytes(text, i))) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            ++digits;
        }
    }
    return value;
}
