/*
 * Every typed setter turns its value into text and hands it to storeText, which encodes key and
 * text and puts them in the settings store. The getters go the other way through loadText and
 * parse the text with mMath, so a missing key becomes empty text and then 0. Encoding gives the
 * same output for the same key, which is what lets a lookup find it again. Changing the alphabet
 * or the grouping would make existing saves unreadable.
 */
#include "core/mSave.h"

#include <cstdio>
#include <cstdlib>

#include "core/mMath.h"
#include "engine/platform/SettingsStore.h"

const char* const mSave::encode_chars =
    "uSHIFbAVe2vPgO4W8YURaody6XDfTtZ0KCxkB5lrMQ37zJhiE1wsmjN9pGLnqc";

namespace {

// Six-bit values 62 and 63 have no symbol of their own; they only come from bytes the game
// never stores (128 and above, or '?' and DEL in the last byte of a group), and share '_'.
constexpr char kNoSymbol = '_';
// Decoding has to pick one of the two values that share the symbol, and takes the lower.
constexpr int kNoSymbolValue = 62;

char symbolOf(unsigned value) {
    return value < 62 ? mSave::encode_chars[value] : kNoSymbol;
}

// Value of an accepted character; built once from the alphabet.
struct DecodeTable {
    // Entries not filled below stay 0, the same as the first symbol's value, so decode has to test
    // a character with is_encodechars before looking it up.
    unsigned char value[256] = {};
    DecodeTable() {
        for (int i = 0; i < 62; ++i)
            value[static_cast<unsigned char>(mSave::encode_chars[i])] =
                static_cast<unsigned char>(i);
        value[static_cast<unsigned char>(kNoSymbol)] = kNoSymbolValue;
    }
};

const DecodeTable& decodeTable() {
    static const DecodeTable table;
    return table;
}

}  // namespace

bool mSave::is_encodechars(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string mSave::encode(const std::string& text) {
    std::string out;
    // Rounds 4n/3 up, the exact output length without padding: 1 byte gives 2 characters, 2 give
    // 3, 3 give 4.
    out.reserve((text.size() * 4 + 2) / 3);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; i += 3) {
        const std::size_t left = n - i;
        const unsigned b0 = static_cast<unsigned char>(text[i]);
        const unsigned b1 = left > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
        const unsigned b2 = left > 2 ? static_cast<unsigned char>(text[i + 2]) : 0;
        // Three bytes become four six-bit values. The single byte 49 ("1") gives 12 and (1 << 4) =
        // 16, so two symbols and no padding.
        out += symbolOf(b0 >> 2);
        out += symbolOf(((b0 & 3) << 4) | (b1 >> 4));
        if (left > 1) out += symbolOf(((b1 & 15) << 2) | (b2 >> 6));
        if (left > 2) out += symbolOf(b2 & 63);
    }
    return out;
}

std::string mSave::decode(const std::string& text) {
    const DecodeTable& table = decodeTable();
    std::string out;
    unsigned s[4] = {};
    int k = 0;
    // Rebuilds three bytes from the four values but appends only the first ones asked for. Values
    // 12 and 16 give 48 + 1 = 49, and a leftover of two characters asks for just that byte.
    auto emit = [&](int bytes) {
        const char b[3] = {static_cast<char>(((s[0] << 2) + ((s[1] & 0x30) >> 4)) & 255),
                           static_cast<char>(((s[1] << 4) + ((s[2] & 0x3C) >> 2)) & 255),
                           static_cast<char>(((s[2] << 6) + s[3]) & 255)};
        out.append(b, static_cast<std::size_t>(bytes));
    };
    for (unsigned char c : text) {
        if (c == '=' || !is_encodechars(c)) break;
        s[k++] = table.value[c];
        if (k == 4) {
            emit(3);
            k = 0;
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }
    // A leftover of k characters carries k - 1 bytes; a single one carries none.
    if (k > 1) emit(k - 1);
    return out;
}

void mSave::storeText(const std::string& key, const std::string& text) {
    engine::SettingsStore::getInstance().setStringForKey(encode(key), encode(text));
}

std::string mSave::loadText(const std::string& key) {
    const std::string stored = engine::SettingsStore::getInstance().getStringForKey(encode(key));
    return stored.empty() ? std::string() : decode(stored);
}

void mSave::setIntForKey(const std::string& key, int value) {
    storeText(key, std::to_string(value));
}

void mSave::setLongForKey(const std::string& key, long value) {
    storeText(key, std::to_string(value));
}

void mSave::setFloatForKey(const std::string& key, float value) {
    char buffer[64];
    // Six decimals are kept, so 0.1 is stored as "0.100000" and anything that rounds to zero at
    // that precision reads back as 0. The largest float needs 47 characters with its sign, which
    // fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    storeText(key, buffer);
}

void mSave::setBoolForKey(const std::string& key, bool value) {
    storeText(key, value ? "1" : "0");
}

void mSave::setStringForKey(const std::string& key, const std::string& value) {
    storeText(key, value);
}

int mSave::getIntForKey(const std::string& key) {
    return mMath::charToInt(loadText(key).c_str());
}

long mSave::getLongForKey(const std::string& key) {
    return mMath::charToLong(loadText(key).c_str());
}

float mSave::getFloatForKey(const std::string& key) {
    return mMath::charToFloat(loadText(key).c_str());
}

bool mSave::getBoolForKey(const std::string& key) {
    // Reads through the int getter, so any non-zero number counts as true, not just the "1" that
    // setBoolForKey writes.
    return getIntForKey(key) != 0;
}

std::string mSave::getStringForKey(const std::string& key) {
    return loadText(key);
}

void mSave::flush() {
    engine::SettingsStore::getInstance().flush();
}
