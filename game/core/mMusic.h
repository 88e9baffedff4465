#pragma once
// The one gate through which the game plays sound: a looping background track and
// one-shot effects, each under its own switch. Sounds are named by file name ("1.mp3",
// "sfx_spceial_6"); the audio engine finds the file in "music/effect" and "music".
#include <string>

class mMusic {
public:
    mMusic() = delete;

    // Names handed to the audio engine fit a 100-byte buffer: at most 99 characters.
    static constexpr std::size_t kMaxNameLength = 99;

    static bool m_bgOn;
    static bool m_effectOn;
    static std::string bgUrl;  // the last track requested, kept while music is off

    // keep: leave the track alone when it is the one already requested.
    static void playBg(const std::string& file, bool loop, bool keep);
    static void playBg(const std::string& file) { playBg(file, true, false); }
    static void playEffect(const std::string& file);
    // Plays once, unless the same name was played within the last `window` seconds.
    static void playEffect(const std::string& file, float window);
    static void setBgOn(bool on);
    static void setEffectOn(bool on);

    static void preloadBg(const std::string& file);
    static void stopBG();
    static void resumeBG();

    // Switches on, no track requested (tests, and nothing else).
    static void restoreInitialValues();
};
