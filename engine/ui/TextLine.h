#pragma once
// One line of typed text counted in whole UTF-8 characters, with an optional limit on
// their number. Line breaks and other control characters in typed text are dropped.
#include <string>

namespace engine::ui {

class TextLine {
public:
    // Returns what was actually added (cut at the limit).
    std::string insert(const std::string& utf8);
    // False when there was nothing to delete.
    bool deleteBackward();
    void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    int getCharCount() const;
    // 0 or less: no limit.
    void setMaxLength(int chars);
    int getMaxLength() const { return m_maxLength; }

private:
    std::string m_text;
    int m_maxLength = 0;
};

}  // namespace engine::ui
