/*
 * Exercises sound playback at three levels: name lookup on real files, the shared AudioEngine
 * driving a recording backend, and the SDL mixer backend driven directly. The fixture builds a
 * temporary resource root and points FileUtils at it, so short names such as "1.mp3" resolve to
 * files the test wrote. Engine and FileUtils are process-wide, so whatever a test installs has to
 * be undone in TearDown. The captured log is part of the contract: several tests require it to be
 * empty or to match exactly.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundFileResolver.h"
#include "engine/platform/FileUtils.h"
#include "support/CapturedLogTest.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A short mono 8-bit WAV tone: a real file both the mixer and the resolver can use.
void writeWav(const fs::path& p, float seconds = 0.2f) {
    fs::create_directories(p.parent_path());
    const std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus one byte per sample. The default 0.2 s at 8000 Hz gives 1600
    // samples, so 1636.
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second equal the sample rate because a mono 8-bit frame is one byte; the block
    // size below is 1 for the same reason.
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(samples);
    // 8-bit PCM is unsigned with silence at 128, so an amplitude of 60 stays within 68 to 188 and
    // cannot wrap.
    for (std::uint32_t i = 0; i < samples; ++i)
        out.put(static_cast<char>(128 + 60 * std::sin(i * 0.3)));
}

// A resource root of its own with the game's two sound folders; FileUtils, the audio
// engine and the log are put back afterwards.
class AudioTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        // Process id plus test name keep test processes running at the same time out of each
        // other's files.
        root = fs::temp_directory_path() /
               ("pavix-audio-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a run that died before TearDown may have left a folder of
        // this name.
        fs::remove_all(root);
        writeWav(root / "music/1.ogg");  // content does not matter to the resolver
        writeWav(root / "music/2.wav");
        writeWav(root / "music/effect/sfx_button.wav");
        writeWav(root / "music/effect/sfx_spceial_6.mp3");
        writeWav(root / "music/effect/both.mp3");
        writeWav(root / "music/effect/both.ogg");
        writeWav(root / "music/shared.wav");
        writeWav(root / "music/effect/shared.wav");
        auto& fu = FileUtils::getInstance();
        // Saved before being overwritten below; TearDown puts both lists back.
        savedRoots = fu.getResourceRoots();
        savedSearch = fu.getSearchPaths();
        fu.setResourceRoots({root.string()});
        fu.setSearchPaths({});
        CapturedLogTest::SetUp();
    }
    void TearDown() override {
        // Drops the backend a test installed, which also ends the life of the recorder that
        // installRecorder returned by reference.
        AudioEngine::getInstance().setBackend(nullptr);
        AudioEngine::getInstance().end();
        CapturedLogTest::TearDown();
        FileUtils::getInstance().setResourceRoots(savedRoots);
        FileUtils::getInstance().setSearchPaths(savedSearch);
        fs::remove_all(root);
    }
    std::string path(const std::string& rel) const {
        // Normalized so that the text compares equal to the resolver's result, which the tests
        // match as a plain string.
        return (root / rel).lexically_normal().string();
    }
    // Hands ownership to the engine and keeps a reference for inspection, usable only while the
    // engine holds this backend. Calls recorded during installation are cleared, so a test's
    // counts start at zero.
    RecordingAudioBackend& installRecorder() {
        auto rec = std::make_unique<RecordingAudioBackend>();
        RecordingAudioBackend& ref = *rec;
        AudioEngine::getInstance().setBackend(std::move(rec));
        ref.calls.clear();
        return ref;
    }

    fs::path root;
    std::vector<std::string> savedRoots, savedSearch;
};

TEST_F(AudioTest, SoundNamesResolveToTheFilesWeShip) {
    // The order is the search order, which decides the "shared.wav" case since that file exists in
    // both folders.
    const std::vector<std::string> dirs = {"music/effect", "music"};
    struct Case {
        const char* name;
        const char* expected;  // relative to the root, "" for none
    };
    const Case cases[] = {
        {"1.mp3", "music/1.ogg"},  // missing .mp3, the .ogg plays
        {"2.mp3", "music/2.wav"},  // ... or the .wav
        {"sfx_button.mp3", "music/effect/sfx_button.wav"},
        {"sfx_spceial_6", "music/effect/sfx_spceial_6.mp3"},  // no extension given
        {"both.mp3", "music/effect/both.mp3"},                // the exact name wins
        {"shared.wav", "music/effect/shared.wav"},            // effect folder before music folder
        {"music/2.wav", "music/2.wav"},                       // a path from the root works too
        {"missing.mp3", ""},
        {"../escape.wav", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty string means not found and must bypass path(), which would turn it into the
        // root folder.
        std::string expected = *c.expected ? path(c.expected) : "";
        EXPECT_EQ(resolveSoundFile(c.name, dirs), expected);
    }
}

TEST_F(AudioTest, MusicAndEffectsReachTheBackendByFullPath) {
    auto& audio = AudioEngine::getInstance();
    RecordingAudioBackend& rec = installRecorder();

    audio.playBackgroundMusic("1.mp3", true);
    // A fatal check, because the lines after it make sense only if the backend was really asked to
    // play.
    ASSERT_NE(rec.last("playMusic"), nullptr);
    EXPECT_EQ(rec.musicPath, path("music/1.ogg"));
    EXPECT_TRUE(rec.musicLoop);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Ids are positive because 0 is the answer for an effect that could not be played.
    int a = audio.playEffect("sfx_button.mp3");
    int b = audio.playEffect("sfx_spceial_6", true);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(rec.playingEffects[a], path("music/effect/sfx_button.wav"));
    EXPECT_TRUE(rec.last("playEffect")->loop);
    audio.stopEffect(a);
    EXPECT_EQ(rec.playingEffects.count(a), 0u);
    audio.stopAllEffects();
    EXPECT_TRUE(rec.playingEffects.empty());

    // Loaded effects are keyed by the resolved file: asking for the .mp3 loads the .wav, and
    // unloading by the same short name has to reach that same entry.
    audio.preloadEffect("sfx_button.mp3");
    EXPECT_EQ(rec.loadedEffects.count(path("music/effect/sfx_button.wav")), 1u);
    audio.unloadEffect("sfx_button.mp3");
    EXPECT_TRUE(rec.loadedEffects.empty());

    // Volumes are limited before they are stored and forwarded: 1.5 becomes 1.0 both in the getter
    // and in the backend call.
    audio.setEffectsVolume(1.5f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(rec.last("setEffectsVolume")->volume, 1.0f);
    // NaN compares false with both limits, so a plain clamp would let it through; it has to end up
    // as 0.
    audio.setBackgroundMusicVolume(std::nanf(""));
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(log.empty()) << log;
}

// A failed lookup stops in the engine, so the backend sees no call. The complaint is made once per
// name: two tries at "sfx_nothing.mp3" give one line, while "9.mp3" still gets its own.
TEST_F(AudioTest, MissingSoundPlaysNothingAndIsReportedOnce) {
    auto& audio = AudioEngine::getInstance();
    RecordingAudioBackend& rec = installRecorder();
    EXPECT_EQ(audio.playEffect("sfx_nothing.mp3"), 0);
    EXPECT_EQ(audio.playEffect("sfx_nothing.mp3"), 0);
    audio.playBackgroundMusic("9.mp3", true);
    EXPECT_EQ(rec.count("playEffect"), 0);
    EXPECT_EQ(rec.count("playMusic"), 0);
    EXPECT_EQ(log,
              "AudioEngine: sound \"sfx_nothing.mp3\" not found\n"
              "AudioEngine: sound \"9.mp3\" not found\n");
}

// Sets an environment variable for the length of a scope.
struct EnvGuard {
    EnvGuard(const char* name, const char* value) : name(name) {
        // The old value is copied because the pointer from getenv may go stale once setenv runs.
        // The separate flag tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv(name)) saved = old;
        had = std::getenv(name) != nullptr;
        ::setenv(name, value, 1);
    }
    ~EnvGuard() {
        if (had)
            ::setenv(name, saved.c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Not copied, so the name must outlive the guard; string literals do.
    const char* name;
    std::string saved;
    bool had = false;
};

TEST_F(AudioTest, MixerPlaysOnTheDummyDevice) {
    // Must come before the mixer, because SDL picks its driver when audio is opened. Declared
    // first, it is also undone last, after the mixer is destroyed. The dummy driver needs no sound
    // hardware.
    EnvGuard driver("SDL_AUDIODRIVER", "dummy");
    SdlMixerBackend mixer;
    ASSERT_TRUE(mixer.hasDevice()) << log;
    EXPECT_TRUE(mixer.playMusic(path("music/2.wav"), true));
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.pauseMusic();
    EXPECT_FALSE(mixer.isMusicPlaying());
    mixer.resumeMusic();
    EXPECT_TRUE(mixer.isMusicPlaying());
    mixer.stopMusic(true);
    EXPECT_FALSE(mixer.isMusicPlaying());

    EXPECT_TRUE(mixer.preloadEffect(path("music/effect/sfx_button.wav")));
    int id = mixer.playEffect(path("music/effect/sfx_button.wav"), true);
    EXPECT_GT(id, 0);
    mixer.stopEffect(id);
    int again = mixer.playEffect(path("music/effect/sfx_button.wav"), true);
    // A later effect gets a higher id rather than the stopped one's, so an old id cannot stop a
    // newer sound by mistake.
    EXPECT_GT(again, id);
    // Unloading an effect while it plays stops it first.
    mixer.unloadEffect(path("music/effect/sfx_button.wav"));
    // Checked before the junk file below, which is expected to log.
    EXPECT_TRUE(log.empty()) << log;

    // A file the mixer cannot decode is refused with a log line, not a crash.
    std::ofstream(root / "music/junk.wav") << "not a sound";
    EXPECT_EQ(mixer.playEffect(path("music/junk.wav"), false), 0);
    EXPECT_FALSE(mixer.playMusic(path("music/junk.wav"), false));
    EXPECT_NE(log.find("junk.wav"), std::string::npos);
}

// With an unknown driver name SDL cannot open audio, yet callers must see the same state as with
// sound: music reports playing, paused and stopped, and effects get distinct positive ids. Game
// code therefore needs no branch for a silent machine.
TEST_F(AudioTest, WithoutADeviceEverythingWorksSilently) {
    EnvGuard driver("SDL_AUDIODRIVER", "pavix-no-such-driver");
    auto& audio = AudioEngine::getInstance();
    audio.setBackend(std::make_unique<SdlMixerBackend>());
    audio.playBackgroundMusic("1.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    int a = audio.playEffect("sfx_button.mp3");
    int b = audio.playEffect("sfx_button.mp3");
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    audio.stopEffect(a);
    audio.stopAllEffects();
    audio.preloadEffect("sfx_spceial_6");
    audio.unloadEffect("sfx_spceial_6");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_NE(log.find("sound is off"), std::string::npos) << log;
}

}  // namespace
