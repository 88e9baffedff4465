/*
 * Drives the loading screen through whole scene changes and checks that every texture request is
 * counted once before the next scene takes over. SceneLoading::scene builds the screen and makes
 * its requests, show() puts it up, and runToHandOver() steps frames until the director runs
 * another scene. A test keeps the loading scene in a RefPtr, because it still reads the counts
 * from the raw SceneLoading pointer after the change. Tests that need missing files switch the
 * resource roots before they build the scene. Tests that need the screen to stay up pause the
 * texture cache in the scheduler before the first frame.
 */
#include "navigation/SceneLoading.h"

#include <unistd.h>
#include <cmath>
#include <filesystem>

#include "NavigationTestSupport.h"
#include "engine/actions/Action.h"
#include "navigation/ScenePlaceholder.h"

namespace {

namespace fs = std::filesystem;
using navtest::NavigationTest;

// The screen is expected as the scene's first child. A null scene, an empty one or a first child
// of another type gives nullptr, so the result also tells whether a loading scene is running.
SceneLoading* loadingIn(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<SceneLoading*>(scene->getChildren().front().get());
}

// Works like loadingIn for the plain screens that the fixture's route builder supplies, so a
// non-null result after a change proves the hand-over reached the builder.
ScenePlaceholder* placeholderIn(engine::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<ScenePlaceholder*>(scene->getChildren().front().get());
}

class SceneLoadingTest : public NavigationTest {
protected:
    // The path is empty unless useOnlyTheseFiles ran, so tests on the game's own files delete
    // nothing. The base class then puts the saved resource roots back.
    void TearDown() override {
        if (!tempRoot.empty()) fs::remove_all(tempRoot);
        NavigationTest::TearDown();
    }

    // A resource root of its own holding only the files named (copied from the game's).
    void useOnlyTheseFiles(const std::vector<std::string>& names) {
        // The process id and the test name keep test processes running side by side out of each
        // other's directories.
        tempRoot = fs::temp_directory_path() /
                   ("pavix-loading-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers under the same name would make copy_file fail, since it does not overwrite by
        // default, and could supply a file the test wants missing.
        fs::remove_all(tempRoot);
        fs::create_directories(tempRoot);
        for (const std::string& name : names) {
            // Sources are looked up through the roots still in force, so the switch to the new
            // root has to come after the loop.
            const std::string from = engine::FileUtils::getInstance().fullPathForFilename(name);
            // A failed assertion here leaves only this helper, not the test that called it; the
            // roots then stay as they were.
            ASSERT_FALSE(from.empty()) << name;
            // Names carry subdirectories such as image/ui/loading, which copy_file does not create
            // itself.
            fs::create_directories((tempRoot / name).parent_path());
            fs::copy_file(from, tempRoot / name);
        }
        engine::FileUtils::getInstance().setResourceRoots({tempRoot.string()});
    }

    // Runs a change to the end; false when the scene never changed.
    bool runToHandOver(engine::Scene* loadingScene) {
        // Taken before stepping, while the scene is known to hold the screen. The caller must own
        // the scene, or this pointer would dangle once the director lets it go.
        SceneLoading* loading = loadingIn(loadingScene);
        bool early = false;
        const bool changed = stepUntil([&] {
            if (director().getRunningScene() == loadingScene) return false;
            // Evaluated at the first check that sees another scene running, so a count still short
            // of the requests means the change did not wait for them.
            early = early || loading->getLoadedCount() < loading->getRequestedCount();
            return true;
        });
        EXPECT_FALSE(early) << "the scene changed before every request completed";
        return changed;
    }

    // The layout and the six pictures of the loading screen itself, so a test can take away a
    // route's textures and still have a complete screen.
    static std::vector<std::string> loadingScreenFiles() {
        return {"image/ui/loading.json",
                "image/ui/loading/loading_cloud.png",
                "image/ui/loading/loading_title.png",
                "image/ui/loading/loading_bar_bg.png",
                "image/ui/loading/loading_bar.png",
                "image/ui/loading/loading_bracket.png",
                "image/ui/loading/loading_tip_bg.png"};
    }

    fs::path tempRoot;
};

// One route with the number of texture requests it must make; a name listed twice counts as two
// requests.
struct ChangeCase {
    SCENE_ID id;
    PAGE_ID page;
    unsigned int requests;
};

class SceneChangeTest : public SceneLoadingTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SceneChangeTest, CompletesEveryRequestOnceThenChangesScene) {
    const ChangeCase c = GetParam();
    // Both start values differ from what a change may write: 7 shows whether the level was reset
    // to 0, and -1 is replaced by the id of the route.
    mData::m_CurSelLevel = 7;
    mData::m_CurSceneID = -1;
    engine::RefPtr<engine::Scene> scene = SceneLoading::scene(c.id, c.page);
    ASSERT_TRUE(scene);
    SceneLoading* loading = loadingIn(scene);
    ASSERT_NE(loading, nullptr);
    // The id is recorded before anything loads; the requests are all made at once.
    EXPECT_EQ(mData::m_CurSceneID, c.id);
    EXPECT_EQ(loading->getRequestedCount(), c.requests);
    EXPECT_EQ(SceneLoading::texturesFor(c.id, c.page).size(), c.requests);
    EXPECT_EQ(loading->getLoadedCount(), 0u);

    // No frame has run up to here, which is why the loaded count above is still 0.
    show(scene);
    ASSERT_TRUE(runToHandOver(scene));
    EXPECT_EQ(loading->getLoadedCount(), c.requests);
    ScenePlaceholder* next = placeholderIn(director().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getSceneId(), c.id);
    EXPECT_TRUE(logged("go to sceneID = " + std::to_string(c.id)));
    // Only the first-level page resets the chosen level; the other routes must leave the 7 set
    // above.
    EXPECT_EQ(mData::m_CurSelLevel, c.page == PAGE_FIRST_LEVEL ? 0 : 7);

    // Draining before counting gives a late or doubled completion the chance to show up in the
    // log.
    drainTextureRequests();
    EXPECT_EQ(countLogged("LoadingPercent"), static_cast<int>(c.requests));
    EXPECT_FALSE(logged("a completion more than"));
}

// The level info page adds one request to its scene, 7 to 8 for the map and 9 to 10 for a level,
// while the first-level page adds none.
INSTANTIATE_TEST_SUITE_P(EveryRoute, SceneChangeTest,
                         ::testing::Values(ChangeCase{SCENE_COVER, PAGE_NONE, 4},
                                           ChangeCase{SCENE_MAP, PAGE_NONE, 7},
                                           ChangeCase{SCENE_GAME_LEVEL, PAGE_NONE, 9},
                                           ChangeCase{SCENE_GAME_CHALLENGE, PAGE_NONE, 9},
                                           ChangeCase{SCENE_GAME_NOBRAIN, PAGE_NONE, 9},
                                           ChangeCase{SCENE_MAP, PAGE_LEVEL_INFO, 8},
                                           ChangeCase{SCENE_GAME_LEVEL, PAGE_LEVEL_INFO, 10},
                                           ChangeCase{SCENE_MAP, PAGE_FIRST_LEVEL, 7},
                                           ChangeCase{SCENE_GAME_LEVEL, PAGE_FIRST_LEVEL, 9}));

TEST_F(SceneLoadingTest, MissingAndDuplicateTexturesEachCompleteOnce) {
    // The map names its sheet twice; five of its seven files are missing here.
    std::vector<std::string> files = loadingScreenFiles();
    // With this one map file present, the two requests for it succeed and the other five of the
    // seven fail.
    files.push_back("image/ui/bigmap.png");
    useOnlyTheseFiles(files);

    engine::RefPtr<engine::Scene> scene = SceneLoading::scene(SCENE_MAP, PAGE_NONE);
    SceneLoading* loading = loadingIn(scene);
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->getProgressBar(), nullptr);
    show(scene);
    ASSERT_TRUE(runToHandOver(scene));
    drainTextureRequests();

    // Failed and repeated requests count like the rest: 2 for the sheet plus 5 missing make 7.
    // Were one of them not counted, the screen would wait for ever.
    EXPECT_EQ(loading->getLoadedCount(), 7u);
    EXPECT_EQ(countLogged("LoadingPercent"), 7);
    EXPECT_EQ(countLogged("TextureCache: cannot find image"), 5);
    EXPECT_NE(cache().getTextureForKey("image/ui/bigmap.png"), nullptr);
    EXPECT_FALSE(logged("a completion more than"));
    ScenePlaceholder* next = placeholderIn(director().getRunningScene());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getSceneId(), SCENE_MAP);
}

TEST_F(SceneLoadingTest, WithoutItsLayoutTheScreenStillHandsOver) {
    // The new root is an empty directory, so the layout is missing as well as the cover's
    // textures.
    useOnlyTheseFiles({});
    engine::RefPtr<engine::Scene> scene = SceneLoading::scene(SCENE_COVER, PAGE_NONE);
    SceneLoading* loading = loadingIn(scene);
    ASSERT_NE(loading, nullptr);
    // Without a layout there is no widget and no bar, so the hand-over cannot depend on a marker
    // reaching the end of the bar.
    EXPECT_EQ(loading->getRootWidget(), nullptr);
    EXPECT_EQ(loading->getProgressBar(), nullptr);
    show(scene);
    ASSERT_TRUE(runToHandOver(scene));
    EXPECT_TRUE(logged("no layout image/ui/loading.json"));
    EXPECT_NE(placeholderIn(director().getRunningScene()), nullptr);
}

TEST_F(SceneLoadingTest, UnknownSceneOrPageIsReadAsTheCover) {
    // Both casts give values outside the routes tested above. The request count of 4 below matches
    // the cover's entry in the route table.
    engine::RefPtr<SceneLoading> loading =
        SceneLoading::create(static_cast<SCENE_ID>(9), static_cast<PAGE_ID>(7));
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->getSceneId(), SCENE_COVER);
    EXPECT_EQ(loading->getPageId(), PAGE_NONE);
    EXPECT_EQ(mData::m_CurSceneID, SCENE_COVER);
    EXPECT_EQ(loading->getRequestedCount(), 4u);
    EXPECT_TRUE(logged("no scene 9"));
    EXPECT_TRUE(logged("no page 7"));
}

// With the cache's deliveries held, completions are handed in one at a time.
TEST_F(SceneLoadingTest, MarkerFollowsCompletionsAndTheBarFillsPastFull) {
    engine::RefPtr<engine::Scene> scene = SceneLoading::scene(SCENE_MAP, PAGE_NONE);
    SceneLoading* loading = loadingIn(scene);
    ASSERT_NE(loading, nullptr);
    // Must come before show(), whose frame could already deliver a completion. TearDown resumes
    // the cache, as its drain would otherwise step in vain.
    director().getScheduler().pauseTarget(&cache());
    show(scene);
    engine::ui::LoadingBar* bar = loading->getProgressBar();
    engine::ui::Widget* marker = loading->getMarker();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(marker, nullptr);
    const float barX = bar->getPositionX();
    const float w = bar->getContentSize().width;
    const float startX = marker->getPositionX();
    // Places a percentage along the bar, with 50 at barX. One of seven done is 14.29 percent, so
    // the target lies 0.357 widths left of barX; seven of seven lies half a width right of it.
    auto targetFor = [&](int done) { return barX + (done * 100.0f / 7 - 50) / 100 * w; };

    loading->_loadResourceCallBack(nullptr);
    ASSERT_NE(marker->getActionByTag(SceneLoading::kMarkerMoveTag), nullptr);
    // 100 / 7 is 14.2857, so the search text holds just the leading digits and does not depend on
    // how many decimals are logged.
    EXPECT_TRUE(logged("LoadingPercent 14.28"));
    step(0.1f);
    const float midX = marker->getPositionX();
    EXPECT_GT(midX, startX);
    // The move aims 5 units beyond the target, so after 0.1 s the marker must be under way but
    // short of that end.
    EXPECT_LT(midX, targetFor(1) + 5);

    // A second completion mid-move starts over from where the marker stands.
    loading->_loadResourceCallBack(nullptr);
    EXPECT_FLOAT_EQ(marker->getPositionX(), midX);
    EXPECT_EQ(marker->getNumberOfRunningActions(), 2);  // the swing and one move
    // The time allows for a speed of half the bar's width per second from where the marker stands;
    // the extra 0.1 s is for the 5 units beyond the target and for frame rounding.
    run((targetFor(2) - midX) / (w / 2) + 0.1f);
    EXPECT_NEAR(marker->getPositionX(), targetFor(2) + 5, 0.01f);
    EXPECT_EQ(marker->getActionByTag(SceneLoading::kMarkerMoveTag), nullptr);
    step();
    // The bar holds whole percents, so the screen's float is truncated before comparing.
    EXPECT_EQ(bar->getPercent(), static_cast<int>(loading->getPercent()));
    EXPECT_FALSE(loading->hasHandedOver());

    // Two completions were handed in above, so five more make the seven that the map requests.
    for (int i = 0; i < 5; ++i) loading->_loadResourceCallBack(nullptr);
    // The last move ends 5 units past the bar: the percent passes 100 for one frame, the
    // bar keeps what it showed, and the change follows on the next frame.
    ASSERT_TRUE(stepUntil([&] { return loading->getPercent() >= 100; }, 600));
    // On a bar 500 units wide, for example, 5 units past the end read as 101 percent.
    EXPECT_GT(loading->getPercent(), 100.0f);
    EXPECT_LE(bar->getPercent(), 100);
    EXPECT_FALSE(loading->hasHandedOver());
    step();
    EXPECT_TRUE(loading->hasHandedOver());
    // The step before only asked for the change; the director puts the new scene in place on this
    // one.
    step(0);
    EXPECT_NE(placeholderIn(director().getRunningScene()), nullptr);
}

TEST_F(SceneLoadingTest, TipsNeverRepeatAndZeroOrOneTipIsSafe) {
    // No tip, one tip and several tips are separate cases: with fewer than two there is no other
    // tip to change to.
    const std::vector<std::vector<std::string>> tables = {
        {}, {"only one"}, {"first", "second", "third"}};
    for (const auto& tips : tables) {
        SCOPED_TRACE(tips.size());
        mData::m_vecLoadingTip = tips;
        engine::RefPtr<engine::Scene> scene = SceneLoading::scene(SCENE_COVER, PAGE_NONE);
        SceneLoading* loading = loadingIn(scene);
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(loading->getTipLabel(), nullptr);
        director().getScheduler().pauseTarget(&cache());  // keeps the screen up
        show(scene);
        auto shown = [&] { return loading->getTipLabel()->getString(); };
        if (tips.empty())
            EXPECT_EQ(shown(), "");
        else
            EXPECT_EQ(shown(), tips[static_cast<std::size_t>(loading->getTipIndex())]);

        const std::string before = shown();
        // Slightly more than one interval, so that the scheduled change has happened despite frame
        // rounding.
        run(SceneLoading::kTipInterval + 0.05f);  // the scheduled change
        if (tips.size() < 2)
            EXPECT_EQ(shown(), before);
        else
            EXPECT_NE(shown(), before);

        std::vector<int> seen(tips.size(), 0);
        int last = loading->getTipIndex();
        for (int i = 0; i < 300; ++i) {
            // Called directly, so 300 changes need no game time.
            loading->tip(SceneLoading::kTipInterval);
            const int now = loading->getTipIndex();
            if (tips.size() >= 2) {
                ASSERT_NE(now, last);
                ASSERT_GE(now, 0);
                ASSERT_LT(now, static_cast<int>(tips.size()));
                ++seen[static_cast<std::size_t>(now)];
                EXPECT_EQ(shown(), tips[static_cast<std::size_t>(now)]);
            } else {
                // With no tips the index is 0 too, although no entry stands behind it; it must not
                // be used to read the table then.
                ASSERT_EQ(now, 0);
            }
            last = now;
        }
        if (tips.size() >= 2) {
            // Three tips share 300 changes, about 100 each if evenly chosen, so more than 50
            // leaves room for chance.
            for (int n : seen) EXPECT_GT(n, 50);  // every tip gets its turn
        }
        // The requests held back in this round must complete before the next table builds its
        // screen, and the drain cannot end while the cache is paused.
        director().getScheduler().resumeTarget(&cache());
        drainTextureRequests();
    }
}

TEST_F(SceneLoadingTest, PurgesTheTextureCacheWhenMade) {
    // This picture stands for one left by an earlier scene; it is loaded at once, so it is surely
    // in the cache before the screen is made.
    ASSERT_NE(cache().addImage("image/ui/star.png"), nullptr);
    const int before = cache().getTextureCount();
    engine::RefPtr<engine::Scene> scene = SceneLoading::scene(SCENE_COVER, PAGE_NONE);
    ASSERT_TRUE(scene);
    EXPECT_LT(cache().getTextureCount(), before);
    EXPECT_EQ(cache().getTextureForKey("image/ui/star.png"), nullptr);
    // The screen's own pictures were taken before the purge and still draw.
    SceneLoading* loading = loadingIn(scene);
    ASSERT_NE(loading->getProgressBar(), nullptr);
}

}  // namespace
