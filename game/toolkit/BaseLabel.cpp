/*
 * Reveals a stored text step by step by setting the label's string to ever longer prefixes of it.
 * setWordsShowDelay blanks the label and schedules tick, which first waits out the initial delay,
 * then advances the byte position and blinks the end character. The full text is kept apart from
 * the displayed string, so showPrefix can rebuild the display at any time.
 */
#include "toolkit/BaseLabel.h"

namespace {

const char* const kTickKey = "BaseLabel::tick";

}  // namespace

engine::RefPtr<BaseLabel> BaseLabel::create(const std::string& text, const std::string& fontName,
                                            float fontSize, const engine::Size& dimensions,
                                            engine::TextHAlignment hAlign,
                                            engine::TextVAlignment vAlign) {
    engine::RefPtr<BaseLabel> label(new BaseLabel());
    if (!label->initWithText(text, fontName, fontSize, dimensions, hAlign, vAlign)) return nullptr;
    return label;
}

engine::RefPtr<BaseLabel> BaseLabel::create(const std::string& text, const std::string& fontName,
                                            float fontSize) {
    return create(text, fontName, fontSize, engine::Size(), engine::TextHAlignment::CENTER,
                  engine::TextVAlignment::TOP);
}

engine::RefPtr<BaseLabel> BaseLabel::create(const std::string& text, float fontSize) {
    return create(text, "Arial", fontSize);
}

bool BaseLabel::initWithText(const std::string& text, const std::string& fontName, float fontSize,
                             const engine::Size& dimensions, engine::TextHAlignment hAlign,
                             engine::TextVAlignment vAlign) {
    if (!LabelTTF::init(text, fontName, fontSize, dimensions, hAlign, vAlign)) return false;
    m_typing = false;
    m_endWord = ' ';
    m_position = 0;
    m_endShown = false;
    m_blinkInterval = kBlinkInterval;
    m_blinkTime = 0;
    m_finished = false;
    m_wordDelay = kDefaultWordDelay;
    m_wordTime = 0;
    m_firstDelay = 0;
    m_fullText = text;
    return true;
}

void BaseLabel::setWordsShowDelay(float seconds) {
    // Guards against a restart: a second call keeps the position and does not schedule another
    // tick.
    if (!m_typing) {
        setString(" ");
        m_position = 0;
        m_typing = true;
        schedule([this](float dt) { tick(dt); }, kTickKey);
    }
    m_wordDelay = seconds;
    m_wordTime = 0;
}

void BaseLabel::setFirstWordShowDelay(float seconds) {
    m_firstDelay = seconds;
}

// Works without typing as well, since it just shows the full text. If tick is running it stays
// scheduled, so the end character keeps blinking.
void BaseLabel::setOver() {
    m_position = m_fullText.size();
    m_finished = true;
    showPrefix(false);
}

void BaseLabel::setEndWord(char endWord) {
    m_endWord = endWord;
}

// The lead byte alone gives the length: 0xE5 lies between 0xE0 and 0xF0, so that character takes 3
// bytes.
std::size_t BaseLabel::utf8SequenceLength(unsigned char leadByte) {
    if (leadByte >= 0xF0) return 4;
    if (leadByte >= 0xE0) return 3;
    if (leadByte >= 0xC0) return 2;
    return 1;
}

void BaseLabel::tick(float dt) {
    if (!m_typing) return;
    if (m_firstDelay > 0) {
        m_firstDelay -= dt;
        // The frame that uses up the delay shows nothing either, and blinking waits too.
        return;
    }
    if (!m_finished) {
        m_wordTime += dt;
        if (m_wordTime >= m_wordDelay) {
            m_wordTime -= m_wordDelay;  // one step a frame, however long the frame
            if (m_position < m_fullText.size())
                m_position +=
                    utf8SequenceLength(static_cast<unsigned char>(m_fullText[m_position]));
            // A sequence cut short at the end of the text can carry the position past it, so it is
            // pulled back to the size.
            if (m_position >= m_fullText.size()) {
                m_position = m_fullText.size();
                m_finished = true;
            }
            showPrefix(m_endShown);
        }
    }
    m_blinkTime += dt;
    if (m_blinkTime >= m_blinkInterval) {
        m_blinkTime -= m_blinkInterval;
        m_endShown = !m_endShown;
        showPrefix(m_endShown);
    }
}

void BaseLabel::showPrefix(bool withEnd) {
    // Built from the full text every time, so a real trailing space of the text is never
    // mistaken for the blinking end character.
    std::string shown = m_fullText.substr(0, m_position);
    if (withEnd) shown.push_back(m_endWord);
    setString(shown);
}
