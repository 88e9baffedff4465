/*
 * Runs FileUtils against real files in a temporary folder: lookup through roots and search paths,
 * refusal of names that lead outside, atomic writes, and remembered paths. FileUtils is a shared
 * instance, so the fixture saves its roots and search paths, points it at two folders of its own
 * and puts the old values back at the end. The tests then create, swap or remove files and check
 * what the next lookup gives. The final test needs no files and derives the default data directory
 * from environment variables.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// Parent folders are made first because ofstream does not create them. The stream is a temporary
// that closes at the end of its statement, so the text is in the file when this returns.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Two resource roots and a place outside them, in a fresh temp folder; the shared
// FileUtils state is put back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders. Remains of an earlier run with the same name are removed before use.
        base = fs::temp_directory_path() /
               ("pavix-fileutils-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        gen = base / "gen";
        src = base / "src";
        outside = base / "outside";
        fs::create_directories(gen);
        fs::create_directories(src);
        fs::create_directories(outside);
        savedRoots = fu().getResourceRoots();
        savedSearch = fu().getSearchPaths();
        // The order matters: gen is searched before src, and the lookup tests rely on that.
        fu().setResourceRoots({gen.string(), src.string()});
        fu().setSearchPaths({});
    }
    void TearDown() override {
        fu().setResourceRoots(savedRoots);
        fu().setSearchPaths(savedSearch);
        fu().setWritablePath("");
        fs::remove_all(base);
    }
    static FileUtils& fu() { return FileUtils::getInstance(); }

    fs::path base, gen, src, outside;
    std::vector<std::string> savedRoots, savedSearch;
};

// Four files share one name, and each removal uncovers the next place in the order. This also
// shows that a remembered path is given up once its file is gone.
TEST_F(FileUtilsTest, LookupOrderIsRootThenSearchPathThenPlainName) {
    writeText(src / "music/effect/click.mp3", "src-effect");
    writeText(src / "music/click.mp3", "src-music");
    writeText(src / "click.mp3", "src-plain");
    writeText(gen / "click.mp3", "gen-plain");
    writeText(src / "only-src.txt", "only");
    // One path has a trailing slash and the other has none; both forms must join correctly with
    // the file name.
    fu().setSearchPaths({"music/effect", "music/"});

    // The first root wins even with a plain name, before the second root's search paths.
    EXPECT_EQ(*fu().getFileData("click.mp3"), "gen-plain");
    fs::remove(gen / "click.mp3");
    EXPECT_EQ(*fu().getFileData("click.mp3"), "src-effect");
    fs::remove(src / "music/effect/click.mp3");
    EXPECT_EQ(*fu().getFileData("click.mp3"), "src-music");
    fs::remove(src / "music/click.mp3");
    EXPECT_EQ(*fu().getFileData("click.mp3"), "src-plain");

    EXPECT_EQ(fu().fullPathForFilename("only-src.txt"), (src / "only-src.txt").string());
    EXPECT_TRUE(fu().isFileExist("only-src.txt"));
    EXPECT_FALSE(fu().isFileExist("missing.txt"));
    EXPECT_EQ(fu().fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(fu().getFileData("missing.txt").has_value());
}

TEST_F(FileUtilsTest, NamesNeverLeaveTheRoot) {
    writeText(outside / "secret.txt", "secret");
    writeText(src / "data/ok.txt", "ok");
    fs::create_directory_symlink(outside, src / "escape");
    fs::create_symlink(outside / "secret.txt", src / "link.txt");
    fs::create_directory_symlink(src / "data", src / "inner");  // stays inside: allowed

    // These cover names that climb, an absolute path outside the roots, links that lead out, and
    // the empty name. "data/../data/ok.txt" would end up inside the root and is refused all the
    // same, so a ".." is not excused by where it resolves.
    for (const std::string& name :
         std::vector<std::string>{"../outside/secret.txt", "data/../../outside/secret.txt",
                                  (outside / "secret.txt").string(), "escape/secret.txt",
                                  "link.txt", "data/../data/ok.txt", ""}) {
        EXPECT_EQ(fu().fullPathForFilename(name), "") << name;
        EXPECT_FALSE(fu().getFileData(name).has_value()) << name;
    }
    EXPECT_EQ(*fu().getFileData("inner/ok.txt"), "ok");
    // A search path that climbs is dropped rather than followed.
    fu().setSearchPaths({"../outside"});
    // The list itself must be empty, which shows that the path is rejected when set and not just
    // skipped during lookup.
    EXPECT_TRUE(fu().getSearchPaths().empty());
    EXPECT_EQ(fu().fullPathForFilename("secret.txt"), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreReadOnlyInsideRootsOrWritableDir) {
    fu().setWritablePath((base / "data").string());
    std::string dir = fu().getWritablePath();
    // The path was given without a trailing slash and comes back with one, so the lines below can
    // append a file name directly.
    EXPECT_EQ(dir, (base / "data").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir));

    writeText(dir + "save.bin", "saved");
    writeText(src / "a.txt", "a");
    writeText(outside / "b.txt", "b");
    EXPECT_EQ(*fu().getFileData(dir + "save.bin"), "saved");
    EXPECT_EQ(fu().fullPathForFilename(dir + "save.bin"), dir + "save.bin");
    // This spells the path of an existing file inside the writable folder, yet the ".." gets it
    // refused.
    EXPECT_EQ(fu().fullPathForFilename(dir + "../data/save.bin"), "");
    // A result of fullPathForFilename() is absolute and must be accepted when passed back in.
    EXPECT_EQ(*fu().getFileData(fu().fullPathForFilename("a.txt")), "a");
    EXPECT_FALSE(fu().getFileData((outside / "b.txt").string()).has_value());
    EXPECT_FALSE(fu().isFileExist((outside / "b.txt").string()));
}

TEST_F(FileUtilsTest, WriteFileAtomicallyReplacesWholeFileAndLeavesNoTemporary) {
    // Neither new nor new/dir exists yet, so the write has to create both.
    fs::path target = base / "new/dir/file.bin";
    // The explicit length keeps the bytes after the NUL; without it the string would end after
    // "a".
    std::string bytes("a\0b\nc", 5);
    ASSERT_TRUE(FileUtils::writeFileAtomically(target.string(), bytes));
    // The second write replaces 5 bytes with 10, so the read below also shows that the file was
    // replaced and not appended to, which would give 15.
    ASSERT_TRUE(FileUtils::writeFileAtomically(target.string(), bytes + bytes));
    std::ifstream in(target, std::ios::binary);
    std::string back((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(back, bytes + bytes);
    int files = 0;
    for (auto& e : fs::directory_iterator(target.parent_path())) {
        (void)e;
        ++files;
    }
    // A temporary left beside the target would make this 2.
    EXPECT_EQ(files, 1);

    fs::create_directories(base / "adir");
    // A file cannot take the place of a directory, so the call must report failure.
    EXPECT_FALSE(FileUtils::writeFileAtomically((base / "adir").string(), "x"));
}

TEST_F(FileUtilsTest, StaleTemporariesOfDeadWritersAreRemoved) {
    fs::path target = base / "settings.txt";
    writeText(target, "keep");
    // Process ids above the kernel's limit belong to nobody: a writer that is gone.
    writeText(base / "settings.txt.tmp-99999999-0", "torn");
    // This process is running, so a temporary carrying its id counts as a write in progress and
    // must stay.
    std::string live = "settings.txt.tmp-" + std::to_string(::getpid()) + "-7";
    writeText(base / live, "in progress");
    // The writer is just as dead, but the file belongs to another target; cleanup is limited to
    // the name it is given.
    writeText(base / "other.txt.tmp-99999999-0", "not ours");
    FileUtils::removeStaleTemporaries(target.string());
    EXPECT_FALSE(fs::exists(base / "settings.txt.tmp-99999999-0"));
    EXPECT_TRUE(fs::exists(base / live));
    EXPECT_TRUE(fs::exists(base / "other.txt.tmp-99999999-0"));
    EXPECT_TRUE(fs::exists(target));
}

// Found paths are remembered, but never past a change that could give another answer.
TEST_F(FileUtilsTest, RememberedPathsFollowRootsSearchPathsWritesAndRemovals) {
    writeText(src / "a.txt", "src");
    // This first read makes the path a remembered one; without it the steps below would not test
    // whether stale answers are dropped.
    EXPECT_EQ(*fu().getFileData("a.txt"), "src");

    // A search path added later wins over the remembered plain name.
    writeText(src / "hd/a.txt", "hd");
    fu().setSearchPaths({"hd"});
    EXPECT_EQ(*fu().getFileData("a.txt"), "hd");

    // A new first root wins too.
    writeText(outside / "a.txt", "outside");
    fu().setResourceRoots({outside.string(), gen.string(), src.string()});
    // The search path "hd" is still set, but outside has no hd folder. Its plain a.txt wins over
    // src/hd/a.txt because roots are compared before search paths.
    EXPECT_EQ(*fu().getFileData("a.txt"), "outside");
    fu().setResourceRoots({gen.string(), src.string()});
    EXPECT_EQ(*fu().getFileData("a.txt"), "hd");

    // A file written here shadows the remembered one at once.
    ASSERT_TRUE(FileUtils::writeFileAtomically((gen / "hd/a.txt").string(), "written"));
    // gen/hd/a.txt comes before src/hd/a.txt, as gen is the earlier root.
    EXPECT_EQ(*fu().getFileData("a.txt"), "written");

    // A removed file falls back to the next place; a miss is not remembered.
    fs::remove(gen / "hd/a.txt");
    EXPECT_EQ(*fu().getFileData("a.txt"), "hd");
    EXPECT_EQ(fu().fullPathForFilename("late.txt"), "");
    writeText(src / "late.txt", "late");
    EXPECT_EQ(*fu().getFileData("late.txt"), "late");

    // Put by hand where it would shadow: seen after a purge.
    writeText(gen / "late.txt", "hand");
    // writeText() goes around FileUtils, which therefore gets no notice of the new file; the purge
    // makes the next lookup search again.
    fu().purgeCachedEntries();
    EXPECT_EQ(*fu().getFileData("late.txt"), "hand");
}

// A file found once and then swapped for a symlink out of the root is not followed.
TEST_F(FileUtilsTest, RememberedPathSwappedForEscapingSymlinkIsRefused) {
    writeText(src / "a.txt", "src");
    writeText(outside / "secret.txt", "secret");
    // The lookup has to succeed once before the swap, or there would be no remembered path to
    // test.
    ASSERT_EQ(*fu().getFileData("a.txt"), "src");
    fs::remove(src / "a.txt");
    fs::create_symlink(outside / "secret.txt", src / "a.txt");
    EXPECT_EQ(fu().fullPathForFilename("a.txt"), "");
    EXPECT_FALSE(fu().getFileData("a.txt").has_value());
}

TEST(DefaultDataDirectory, FollowsXdgThenHome) {
    // The values are copied because later setenv and unsetenv calls may invalidate the pointers
    // that getenv returned. The flag tells an unset variable from one set to nothing.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    ::setenv("XDG_DATA_HOME", "/xdg/data/", 1);
    // The trailing slash of the variable must not be doubled in the result.
    EXPECT_EQ(engine::defaultDataDirectory(), "/xdg/data/pavix");
    ::setenv("XDG_DATA_HOME", "relative", 1);
    ::setenv("HOME", "/home/someone", 1);
    // A relative XDG_DATA_HOME is ignored, so the path falls back to .local/share under HOME.
    EXPECT_EQ(engine::defaultDataDirectory(), "/home/someone/.local/share/pavix");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::defaultDataDirectory(), "/home/someone/.local/share/pavix");

    // The variable is unset at this point, so it needs setting only if it existed before.
    if (hadXdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
