/*
 * Checks that SettingsStore saves strings to a file and reads back the same bytes, and that a
 * damaged file is moved aside instead of being partly loaded. Most tests open a store on the
 * fixture's file, set values and flush, then open another store on the same path to see what
 * really reached the disk. Damaged files are built from serialize() output or written by hand; the
 * tests then look for the numbered .corrupt- copies and for messages in the captured log.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/CapturedLogTest.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

// Binary mode keeps line ends and other bytes as they are on disk. A file that cannot be opened
// gives an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Counts by name alone, so a directory that was set aside would count as well.
int corruptCopies(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++n;
    }
    return n;
}

class SettingsStoreTest : public testsupport::CapturedLogTest {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pavix-settings-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.txt";
        CapturedLogTest::SetUp();
    }
    void TearDown() override {
        CapturedLogTest::TearDown();
        fs::remove_all(dir);
    }

    // Values that exercise every escape: separators, line ends, NUL, UTF-8, empty strings.
    static std::map<std::string, std::string> awkwardValues() {
        // Strings with a NUL inside are built with an explicit length, because a plain literal
        // would be cut there: "nul\0key" is 7 bytes, not 3.
        return {{"plain", "value"},
                {"", "empty key"},
                {"empty value", ""},
                {"a=b", "c=d=="},
                {"multi\nline\r\n", "x\ny\r"},
                {std::string("nul\0key", 7), std::string("\0\x01\x7f", 3)},
                {"back\\slash\\", "\\n is not a newline\\"},
                {"元宝", "金币 6元 ✓"},
                {"high bytes", "\xff\xfe\x80"}};
    }

    fs::path dir, file;
};

TEST_F(SettingsStoreTest, RoundTripKeepsAnyBytes) {
    SettingsStore store;
    store.open(file.string());
    for (auto& [k, v] : awkwardValues()) store.setStringForKey(k, v);
    ASSERT_TRUE(store.flush());

    SettingsStore again;
    again.open(file.string());
    for (auto& [k, v] : awkwardValues()) {
        EXPECT_TRUE(again.hasKey(k)) << k;
        EXPECT_EQ(again.getStringForKey(k, "default"), v) << k;
    }
    // A loaded store must serialize to the same text as the one that wrote it, so saving again
    // without changes does not alter the contents.
    EXPECT_EQ(again.serialize(), store.serialize());
    EXPECT_EQ(again.getStringForKey("absent", "default"), "default");

    // Removals survive a flush too.
    again.removeKey("plain");
    ASSERT_TRUE(again.flush());
    SettingsStore third;
    third.open(file.string());
    EXPECT_FALSE(third.hasKey("plain"));
    EXPECT_TRUE(third.hasKey("a=b"));
    // A clean round trip must set nothing aside and log nothing.
    EXPECT_EQ(corruptCopies(dir), 0);
    EXPECT_EQ(log, "");
}

TEST_F(SettingsStoreTest, MissingFileIsAnEmptyStoreAndFlushCreatesIt) {
    SettingsStore store;
    // The folder sub does not exist either, so the flush below has to create it along with the
    // file.
    store.open((dir / "sub/none.txt").string());
    EXPECT_FALSE(store.hasKey("anything"));
    EXPECT_EQ(corruptCopies(dir), 0);
    store.setStringForKey("k", "v");
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(fs::exists(dir / "sub/none.txt"));
}

TEST_F(SettingsStoreTest, EveryTruncationLoadsFullyOrIsSetAside) {
    SettingsStore store;
    store.open(file.string());
    for (auto& [k, v] : awkwardValues()) store.setStringForKey(k, v);
    const std::string whole = store.serialize();

    // The loop ends before the full length, so each prefix it writes is incomplete. Length 0 is
    // included: an empty file is set aside, unlike a missing one, which is simply an empty store.
    for (size_t len = 0; len < whole.size(); ++len) {
        // The folder is emptied on each pass, so the copy is named corrupt-1 every time.
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(file, whole.substr(0, len));
        log.clear();
        SettingsStore torn;
        torn.open(file.string());
        // A truncated file is never whole, so it must be moved aside and nothing loaded.
        EXPECT_FALSE(torn.hasKey("plain")) << "length " << len;
        EXPECT_FALSE(torn.hasKey("empty value")) << "length " << len;
        EXPECT_FALSE(fs::exists(file)) << "length " << len;
        EXPECT_EQ(readFile(dir / "settings.txt.corrupt-1"), whole.substr(0, len));
        EXPECT_NE(log.find("moved to"), std::string::npos) << "length " << len;
    }
}

TEST_F(SettingsStoreTest, CorruptFilesAreSetAsideWithNumberedNames) {
    SettingsStore store;
    store.open(file.string());
    store.setStringForKey("coins", "100");
    store.setStringForKey("level", "7");
    const std::string good = store.serialize();

    std::string flipped = good;
    flipped[flipped.find("100")] = '9';  // same length, wrong checksum
    std::string extra = good + "junk=1\n";
    std::string badEscape = good;
    badEscape.replace(badEscape.find("coins"), 5, "co\\qns");
    // The last entry shows that two valid files back to back do not count as one valid file.
    const std::string cases[] = {flipped,
                                 extra,
                                 badEscape,
                                 "pavix-settings 2\nend 0 00000000\n",
                                 "not a settings file at all",
                                 good + good};
    int n = 0;
    for (const auto& bytes : cases) {
        writeFile(file, bytes);
        SettingsStore s;
        s.open(file.string());
        // n is both the case number and the expected suffix. Earlier copies are kept, so six cases
        // leave corrupt-1 to corrupt-6.
        ++n;
        EXPECT_FALSE(s.hasKey("coins")) << n;
        EXPECT_EQ(readFile(dir / ("settings.txt.corrupt-" + std::to_string(n))), bytes) << n;
    }
    EXPECT_EQ(corruptCopies(dir), n);

    // The store stays usable after setting a file aside.
    writeFile(file, "garbage");
    // The store starts empty after the garbage is moved away but keeps its path, so the flush
    // writes a new, valid file there.
    SettingsStore s;
    s.open(file.string());
    s.setStringForKey("coins", "5");
    ASSERT_TRUE(s.flush());
    SettingsStore back;
    back.open(file.string());
    EXPECT_EQ(back.getStringForKey("coins"), "5");
}

TEST_F(SettingsStoreTest, UnreadablePathIsSetAsideAndFlushFailureIsReported) {
    fs::create_directories(file);  // a directory where the file should be
    SettingsStore s;
    s.open(file.string());
    // The directory is moved as a whole, which frees the path for a later flush.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::is_directory(dir / "settings.txt.corrupt-1"));

    // Never opened, so it has no path to write to; flush() must return false and log something.
    SettingsStore noPath;
    log.clear();
    EXPECT_FALSE(noPath.flush());
    EXPECT_NE(log, "");

    // A directory appears where the file goes: writing over it fails with a log line.
    SettingsStore blocked;
    // Opened while the path is still free, so the failure comes from the flush and not from
    // loading.
    blocked.open((dir / "later.txt").string());
    fs::create_directories(dir / "later.txt");
    blocked.setStringForKey("k", "v");
    log.clear();
    EXPECT_FALSE(blocked.flush());
    EXPECT_NE(log.find("could not save"), std::string::npos);
}

}  // namespace

// The fixture can be used here, after its unnamed namespace has closed, because its names stay
// visible in the rest of this source file.
TEST_F(SettingsStoreTest, InMemoryStoreKeepsValuesAndWritesNothing) {
    SettingsStore store;
    store.open(file.string());
    store.setStringForKey("jewels", "12");
    ASSERT_TRUE(store.flush());
    // Kept for comparison, to prove that the in-memory phase leaves the file untouched.
    const std::string saved = readFile(file);

    store.openInMemory();
    EXPECT_TRUE(store.isInMemory());
    EXPECT_FALSE(store.hasKey("jewels"));  // starts empty, whatever was open before
    store.setStringForKey("jewels", "99");
    // Flushing in memory reports success although nothing is written, so callers need no special
    // case.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.getStringForKey("jewels"), "99");
    EXPECT_EQ(readFile(file), saved);
    // The one entry is settings.txt itself; a temporary or a corrupt copy would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);

    // Opening a file again leaves the in-memory mode.
    store.open(file.string());
    EXPECT_FALSE(store.isInMemory());
    // The 99 set in memory is dropped, and the 12 comes back from the file.
    EXPECT_EQ(store.getStringForKey("jewels"), "12");
}
