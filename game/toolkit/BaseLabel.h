#pragma once
// A TrueType label that types its text out one character at a time, with an end
// character (a space unless set) blinking behind it. It shows its whole text until
// setWordsShowDelay starts the typing; setOver shows the rest at once.
//
// Characters are whole UTF-8 sequences: a step never shows half of one.
#include <string>

#include "engine/text/LabelTTF.h"

class BaseLabel : public engine::LabelTTF {
public:
    static constexpr float kBlinkInterval = 0.5f;
    static constexpr float kDefaultWordDelay = 0.1f;

    static engine::RefPtr<BaseLabel> create(const std::string& text, const std::string& fontName,
                                            float fontSize, const engine::Size& dimensions,
                                            engine::TextHAlignment hAlign,
                                            engine::TextVAlignment vAlign);
    // One line, centred horizontally, aligned to the top.
    static engine::RefPtr<BaseLabel> create(const std::string& text, const std::string& fontName,
                                            float fontSize);
    static engine::RefPtr<BaseLabel> create(const std::string& text, float fontSize);

    bool initWithText(const std::string& text, const std::string& fontName, float fontSize,
                      const engine::Size& dimensions, engine::TextHAlignment hAlign,
                      engine::TextVAlignment vAlign);

    // Starts typing (the first call) and sets the time per character; a later call only
    // changes the pace.
    void setWordsShowDelay(float seconds);
    void setFirstWordShowDelay(float seconds);
    void setOver();
    bool isShowOver() const { return m_finished; }
    void setEndWord(char endWord);
    void tick(float dt);

    bool isTyping() const { return m_typing; }
    const std::string& getFullText() const { return m_fullText; }
    // Bytes of the full text shown so far.
    int getShowPosition() const { return static_cast<int>(m_position); }

    // Bytes of the UTF-8 character whose lead byte this is (1 for a stray byte).
    static std::size_t utf8SequenceLength(unsigned char leadByte);

    BaseLabel() = default;

private:
    void showPrefix(bool withEnd);

    bool m_typing = false;
    char m_endWord = ' ';
    std::size_t m_position = 0;
    bool m_endShown = false;
    float m_blinkInterval = kBlinkInterval;
    float m_blinkTime = 0;
    bool m_finished = false;
    float m_wordDelay = kDefaultWordDelay;
    float m_wordTime = 0;
    float m_firstDelay = 0;
    std::string m_fullText;
};
