#pragma once
// The save store: typed values kept as text in the engine's settings store. Keys and values
// are both encoded with a Base64-style grouping over the game's own alphabet, so the settings
// file never shows a key or a value in plain text. A key never written reads as 0, false or
// "". Setters do not commit; callers ask for that with flush().
#include <string>

class mSave {
public:
    mSave() = delete;

    // The 62 symbols: every ASCII digit and letter once, in the game's own order.
    static const char* const encode_chars;

    static void setIntForKey(const std::string& key, int value);
    static void setLongForKey(const std::string& key, long value);
    static void setFloatForKey(const std::string& key, float value);
    static void setBoolForKey(const std::string& key, bool value);
    static void setStringForKey(const std::string& key, const std::string& value);

    static int getIntForKey(const std::string& key);
    static long getLongForKey(const std::string& key);
    static float getFloatForKey(const std::string& key);
    static bool getBoolForKey(const std::string& key);
    static std::string getStringForKey(const std::string& key);

    // Commits the settings store to storage.
    static void flush();

    static std::string encode(const std::string& text);
    // Stops at the end, at the first '=' or at the first byte that fails is_encodechars.
    static std::string decode(const std::string& text);
    // True for an ASCII letter, an ASCII digit or '_'.
    static bool is_encodechars(unsigned char c);

private:
    static void storeText(const std::string& key, const std::string& text);
    static std::string loadText(const std::string& key);
};
