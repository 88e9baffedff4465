// Armature exports: loading, movement timing and events, bone places, drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Surface.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixtureTest.h"

using namespace engine;

namespace {

const char* kRobot = "armature/robot.ExportJson";

// One movement event as the listener saw it, with the director's frame count at that moment, so
// tests can check when it came as well as what it was.
struct Heard {
    MovementEventType type;
    std::string movement;
    std::uint64_t frame;
};

class ArmatureTest : public testsupport::SceneFixtureTest {
protected:
    // The pictures are plain white frames under the names the export uses. Their sizes matter: the
    // content size, the display swap and the pixel checks below are worked out from them.
    void SetUp() override {
        SceneFixtureTest::SetUp();
        testsupport::addWhiteFrame("robot_body.png", 20, 40);
        testsupport::addWhiteFrame("robot_arm.png", 10, 4);
        testsupport::addWhiteFrame("robot_fist.png", 6, 6);
    }
    // The data manager and the frame cache outlive a test, so both are emptied; otherwise the next
    // test would find this one's armatures and pictures already loaded.
    void TearDown() override {
        SceneFixtureTest::TearDown();
        ArmatureDataManager::getInstance().clear();
        SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    // Loads the export and builds a fresh armature. It uses EXPECT because ASSERT cannot be used
    // in a function that returns a value, so a failed load can come back as null and callers may
    // check for it. It can be called twice in a test, since adding the same file again is
    // harmless.
    RefPtr<Armature> robot() {
        EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(kRobot));
        auto a = Armature::create("robot");
        EXPECT_TRUE(a);
        return a;
    }
    // Records events into heard. The callback holds a pointer to the fixture, so the armature must
    // not report events after the test object is gone.
    void listen(Armature* a) {
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& id) {
                heard.push_back({t, id, Director::getInstance().getTotalFrames()});
            });
    }
    int count(MovementEventType t) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& h : heard) n += h.type == t;
        return n;
    }

    std::vector<Heard> heard;
};

// Everything a bone shows, for exact comparison.
struct BoneLook {
    BonePose pose;
    AffineTransform toArmature;
    int display = 0, z = 0;
    Size picture;  // of the picture shown; zero when none is
};

// Copies the state of the bones in armature order. The getters are reads, so taking a look also
// brings bones that are posed on demand up to date; the lazy and eager comparison at the end
// depends on that.
std::vector<BoneLook> lookOf(const Armature& a) {
    std::vector<BoneLook> looks;
    for (const auto& bone : a.getBones()) {
        BoneLook look{bone->getPose(), bone->getNodeToArmatureTransform(), bone->getDisplayIndex(),
                      bone->getZOrder(), Size()};
        // A bone can show nothing, in which case there is no node and the picture size stays zero.
        if (Sprite* shown = bone->getDisplayNode()) look.picture = shown->getContentSize();
        looks.push_back(look);
    }
    return looks;
}

// Compares without tolerance on purpose: both sides should have run the same arithmetic, so even a
// last-bit difference means the poses were reached differently.
void expectSameLook(const std::vector<BoneLook>& got, const std::vector<BoneLook>& want,
                    int frame) {
    // Returns from this helper alone when the counts differ, which keeps the indexing below in
    // range; the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frame) + ", bone " + std::to_string(i));
        const BonePose &g = got[i].pose, &w = want[i].pose;
        EXPECT_EQ(g.x, w.x);
        EXPECT_EQ(g.y, w.y);
        EXPECT_EQ(g.rotation, w.rotation);
        EXPECT_EQ(g.scaleX, w.scaleX);
        EXPECT_EQ(g.scaleY, w.scaleY);
        EXPECT_EQ(g.opacity, w.opacity);
        EXPECT_EQ(g.color, w.color);
        const AffineTransform &gt = got[i].toArmature, &wt = want[i].toArmature;
        EXPECT_EQ(gt.a, wt.a);
        EXPECT_EQ(gt.b, wt.b);
        EXPECT_EQ(gt.c, wt.c);
        EXPECT_EQ(gt.d, wt.d);
        EXPECT_EQ(gt.tx, wt.tx);
        EXPECT_EQ(gt.ty, wt.ty);
        EXPECT_EQ(got[i].display, want[i].display);
        EXPECT_EQ(got[i].z, want[i].z);
        EXPECT_EQ(got[i].picture, want[i].picture);
    }
}

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(ArmatureTest, LoadsBonesParentsFirstAndSizesToThePictures) {
    auto a = robot();
    ASSERT_TRUE(a);
    std::vector<std::string> order;
    for (auto& b : a->getBones()) order.push_back(b->getName());
    // The order has arm before hand, its parent first. The bone called lost names a parent that
    // does not exist and is kept as a root, with a log line.
    EXPECT_EQ(order, (std::vector<std::string>{"body", "lost", "arm", "hand"}));
    EXPECT_EQ(a->getBone("hand")->getParentBone(), a->getBone("arm"));
    // Body 20x40 round (100, 50); the arm 10x4 turned a quarter round (110, 70).
    EXPECT_EQ(a->getContentSize(), Size(22, 45));
    EXPECT_NE(logged.find("missing parent \"nobody\""), std::string::npos) << logged;
    EXPECT_NE(logged.find("missing bone \"ghost\""), std::string::npos) << logged;
    EXPECT_EQ(a->getBone("lost")->getParentBone(), nullptr);
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
}

TEST_F(ArmatureTest, BonePositionsFollowTheParentChain) {
    auto a = robot();
    ASSERT_TRUE(a);
    // Node space starts at the picture box's corner (90, 30) of bone space.
    expectNear(a->getBone("body")->getWorldPosition(), {10, 20});
    // The arm sits at (110, 70) in bone space; less the corner (90, 30) that gives (20, 40).
    expectNear(a->getBone("arm")->getWorldPosition(), {20, 40});
    // The hand is 8 along the arm, which is turned a quarter clockwise: 8 down.
    expectNear(a->getBone("hand")->getWorldPosition(), {20, 32});

    scene->addChild(a);
    a->getAnimation()->play("once");
    frames(10);
    // The body moved 20 to the right; its children came along.
    expectNear(a->getBone("body")->getWorldPosition(), {30, 20});
    expectNear(a->getBone("hand")->getWorldPosition(), {40, 32});

    a->setPosition(100, 200);
    // The hand's place in the node, (40, 32), plus the node's new position (100, 200). No frame
    // has to pass before the move shows.
    expectNear(a->getBone("hand")->getScreenPosition(), {140, 232});
    // An unknown name gives null and a log line.
    EXPECT_EQ(a->getBone("nothing"), nullptr);
    EXPECT_NE(logged.find("no bone \"nothing\""), std::string::npos);
}

TEST_F(ArmatureTest, OneOffMovementCompletesOnceAtItsLastFrame) {
    auto a = robot();
    scene->addChild(a);
    listen(a);
    // Taken before the play, so the completion can be checked as a distance in frames from the
    // start.
    std::uint64_t begin = Director::getInstance().getTotalFrames();
    a->getAnimation()->play("once");
    frames(9);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    EXPECT_EQ(count(COMPLETE), 0);
    // The body goes from x 100 to 120 in ten frames, 2 per frame, so after nine it stands at 118.
    EXPECT_NEAR(a->getBone("body")->getPose().x, 118, 1e-3);
    frames(1);
    ASSERT_EQ(count(COMPLETE), 1);
    // The event belongs to the tenth frame itself, not the one after it.
    EXPECT_EQ(heard.back().frame, begin + 10);
    EXPECT_EQ(heard.back().movement, "once");
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // A long wait after the end shows that the completion is not repeated and the last pose is
    // held.
    frames(60);
    EXPECT_EQ(count(COMPLETE), 1);
    EXPECT_EQ(count(START), 1);
    EXPECT_EQ(count(LOOP_COMPLETE), 0);
    EXPECT_NEAR(a->getBone("body")->getPose().x, 120, 1e-3);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "once");
}

TEST_F(ArmatureTest, LoopingMovementReportsEachLapAndNeverCompletes) {
    auto a = robot();
    scene->addChild(a);
    listen(a);
    std::uint64_t begin = Director::getInstance().getTotalFrames();
    a->getAnimation()->play("cycle");
    frames(20);
    std::vector<std::uint64_t> laps;
    for (auto& h : heard)
        if (h.type == LOOP_COMPLETE) laps.push_back(h.frame - begin);
    // A lap takes five frames, and its event comes on the frame that ends it.
    EXPECT_EQ(laps, (std::vector<std::uint64_t>{5, 10, 15, 20}));
    EXPECT_EQ(count(COMPLETE), 0);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    // Lap 4 ended on the first key again.
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 0, 1e-3);
}

TEST_F(ArmatureTest, PlayArgumentsOverrideTheMovementsOwnSettings) {
    auto a = robot();
    scene->addChild(a);
    listen(a);
    // Played once although it loops, stretched to 10 frames.
    a->getAnimation()->play("cycle", -1, 10, 0);
    frames(5);
    // Halfway through the stretched ten frames. Without the stretch, frame 5 would end the lap and
    // the rotation would be back at 0.
    EXPECT_NEAR(a->getBone("arm")->getPose().rotation, 45, 1e-3);
    frames(5);
    EXPECT_EQ(count(COMPLETE), 1);
    EXPECT_EQ(count(LOOP_COMPLETE), 0);

    // Twice the speed: the ten frames of "once" pass in five.
    heard.clear();
    a->getAnimation()->setSpeedScale(2);
    a->getAnimation()->play("once");
    frames(5);
    EXPECT_EQ(count(COMPLETE), 1);
}

TEST_F(ArmatureTest, PauseAtAFrameHoldsItUntilPlayedAgain) {
    auto a = robot();
    scene->addChild(a);
    listen(a);
    a->getAnimation()->play("once");
    a->getAnimation()->gotoAndPause(5);
    // The jump shows at once, before any frame has run: 100 + 5 * 2 = 110.
    EXPECT_NEAR(a->getBone("body")->getPose().x, 110, 1e-3);
    frames(30);
    EXPECT_NEAR(a->getBone("body")->getPose().x, 110, 1e-3);
    EXPECT_EQ(count(COMPLETE), 0);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    a->getAnimation()->resume();
    // Resuming goes on from frame 5, so the five frames left bring the completion.
    frames(5);
    EXPECT_EQ(count(COMPLETE), 1);
}

TEST_F(ArmatureTest, KeysChangeTheDisplayAndHoldEasingJumps) {
    auto a = robot();
    scene->addChild(a);
    Bone* arm = a->getBone("arm");
    a->getAnimation()->play("swap");
    frames(2);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    frames(1);
    // The key at frame 3 switches the arm to its second display, the 6x6 fist. Two frames give the
    // old picture and the third the new one.
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    EXPECT_EQ(arm->getDisplayNode()->getContentSize(), Size(6, 6));
    frames(2);
    EXPECT_EQ(arm->getPose().opacity, 55) << "hold easing keeps the value until the next key";
    frames(1);
    // From frame 6 the key shows no picture at all, which reads as a null display node.
    EXPECT_EQ(arm->getDisplayNode(), nullptr);
}

TEST_F(ArmatureTest, MissingMovementIsLoggedAndChangesNothing) {
    auto a = robot();
    a->getAnimation()->play("once");
    a->getAnimation()->play("dance");
    // The export holds three movements, so index 7 is out of range; it is refused like an unknown
    // name and the running movement stays current.
    a->getAnimation()->playByIndex(7);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "once");
    EXPECT_NE(logged.find("no movement \"dance\""), std::string::npos);
    EXPECT_NE(logged.find("no movement 7"), std::string::npos);
    // Indexes count from 0, and 1 is the movement called cycle.
    a->getAnimation()->playByIndex(1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "cycle");
}

TEST_F(ArmatureTest, ListenerMayRemoveTheArmatureOnCompletion) {
    auto a = robot();
    scene->addChild(a);
    int calls = 0;
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* self, MovementEventType t, const std::string&) {
            if (t != COMPLETE) return;
            ++calls;
            // Removes the armature from inside its own event. The engine has to keep it alive
            // until its update has finished, since the scene's reference goes away here.
            self->removeFromParent();
        });
    a->getAnimation()->play("once");
    a.reset();  // the scene holds the last reference
    // Completion comes at frame 10; the two frames after it would show a second call or an update
    // of the removed node.
    frames(12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ArmatureTest, ListenerMayChainTheNextMovement) {
    auto a = robot();
    scene->addChild(a);
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* self, MovementEventType t, const std::string& id) {
            // Starts a new movement while the old one is still reporting its end.
            if (t == COMPLETE && id == "once") self->getAnimation()->play("cycle");
        });
    a->getAnimation()->play("once");
    frames(11);
    // Ten frames finish the first movement and one more runs the second. The end of the first must
    // not overwrite the state the listener just set, so the armature counts as not complete.
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "cycle");
    EXPECT_FALSE(a->getAnimation()->isComplete());
}

TEST_F(ArmatureTest, UnloadingForgetsTheArmatures) {
    auto& m = ArmatureDataManager::getInstance();
    ASSERT_TRUE(m.addArmatureFileInfo(kRobot));
    EXPECT_TRUE(m.addArmatureFileInfo(kRobot)) << "a second add is harmless";
    EXPECT_TRUE(m.isArmatureFileLoaded(kRobot));
    auto kept = Armature::create("robot");
    m.removeArmatureFileInfo(kRobot);
    EXPECT_FALSE(m.isArmatureFileLoaded(kRobot));
    // Once the file is removed, creating by name gives null with a log line, even though an
    // armature built from it still exists.
    EXPECT_EQ(Armature::create("robot"), nullptr);
    EXPECT_NE(logged.find("no loaded export holds the armature \"robot\""), std::string::npos);
    // An armature made before keeps its data.
    ASSERT_TRUE(kept);
    // Playing looks up a movement by name, so this would fail if the data had gone with the file.
    kept->getAnimation()->play("once");
    EXPECT_EQ(kept->getAnimation()->getCurrentMovementID(), "once");
}

TEST_F(ArmatureTest, MalformedExportsAreRefusedWithALogLine) {
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"armature/truncated.ExportJson", "is no armature export"},
        {"armature/badvalue.ExportJson", "\"x\" is not a number"},
        {"armature/ring.ExportJson", "in a ring"},
        {"armature/absent.ExportJson", "cannot read"},
    };
    for (const Case& c : cases) {
        // Empties the log so that the search below finds this file's message and not an earlier
        // one.
        logged.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo(c.file)) << c.file;
        EXPECT_NE(logged.find(c.says), std::string::npos) << c.file << ": " << logged;
        EXPECT_FALSE(ArmatureDataManager::getInstance().isArmatureFileLoaded(c.file));
    }
    // A refused file leaves nothing behind, even if part of it could be read before the fault was
    // found.
    EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureCount(), 0);
}

TEST_F(ArmatureTest, ColourAndOpacityCascadeToTheBonePictures) {
    auto a = robot();
    ASSERT_TRUE(a);
    auto parent = Node::create();
    // The opacity is set on the parent, so it has to pass through the armature to reach the bone
    // pictures.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(255);
    parent->addChild(a);
    // The frames are white, so tinting them red gives plain red pixels. The test sets no cascade
    // flag on the armature itself.
    a->setColor(Color3B::RED);

    auto renderer = Renderer::createOffscreen(40, 60);
    ASSERT_TRUE(renderer);
    // An opaque black background makes a hidden body read as red 0, which the last check relies
    // on.
    renderer->setClearColor({0, 0, 0, 255});
    renderer->beginFrame();
    // Flips the y axis: node y goes up and pixel rows go down, so y becomes 60 - y.
    renderer->setViewTransform({1, 0, 0, -1, 0, 60});
    parent->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    // The body covers node x 0..20, y 0..40.
    Color4B body = renderer->readPixel(10, 60 - 20);
    EXPECT_GT(body.r, 240);
    EXPECT_LT(body.g, 15);

    parent->setOpacity(0);
    renderer->beginFrame();
    renderer->setViewTransform({1, 0, 0, -1, 0, 60});
    parent->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    // The same pixel shows the background again, so the parent's opacity reached the picture two
    // levels down.
    EXPECT_LT(renderer->readPixel(10, 60 - 20).r, 15);
}

// The bones are posed only when read or drawn. One armature read after every play and
// every frame (posed as often as it moves) and one read now and then must agree exactly,
// through blends from a running movement and from a running blend, stretched and eased
// plays, jumps, a pause with a pose set by hand, and in what they draw.
TEST_F(ArmatureTest, PosesWorkedOutWhenReadMatchPosingEveryFrame) {
    auto eager = robot();
    auto lazy = robot();
    ASSERT_TRUE(eager && lazy);
    // Both are in the scene, so they are stepped by the same frames.
    scene->addChild(eager);
    scene->addChild(lazy);
    std::vector<std::string> eagerHeard, lazyHeard;
    // Builds a listener that writes the frame number, event type and movement as one string, so
    // comparing two lists checks order and timing together. It keeps a reference, so the list must
    // outlive the armature's events.
    auto record = [](std::vector<std::string>& into) {
        return [&into](Armature*, MovementEventType t, const std::string& id) {
            into.push_back(std::to_string(Director::getInstance().getTotalFrames()) + " " +
                           std::to_string(t) + " " + id);
        };
    };
    eager->getAnimation()->setMovementEventCallFunc(record(eagerHeard));
    lazy->getAnimation()->setMovementEventCallFunc(record(lazyHeard));

    // Actions keyed by the frame before which they run; both armatures get the same ones. The
    // blend started at 4 lasts three frames, so the play at 6 cuts into it.
    const std::map<int, std::function<void(Armature&)>> script = {
        {0, [](Armature& a) { a.getAnimation()->play("once"); }},
        // Blends from the middle of "once", then again while that blend runs.
        {4, [](Armature& a) { a.getAnimation()->play("cycle", 3); }},
        {6, [](Armature& a) { a.getAnimation()->play("swap", 4); }},
        {14,
         [](Armature& a) {
             a.getAnimation()->play("once", 5, 20, 1, static_cast<int>(ArmatureEasing::ElasticOut));
         }},
        {30, [](Armature& a) { a.getAnimation()->gotoAndPlay(3); }},
        {31,
         [](Armature& a) {
             a.getAnimation()->play("cycle", 2, -1, -1,
                                    static_cast<int>(ArmatureEasing::BounceOut));
         }},
        {40, [](Armature& a) { a.getAnimation()->pause(); }},
        {42,
         [](Armature& a) {
             // Starts from the bone's own stored pose and changes the rotation alone. It is set
             // during the pause, so the reading at 43 must still show it.
             BonePose bent = a.getBone("arm")->getBoneData().pose;
             bent.rotation = 30;
             a.getBone("arm")->setPose(bent);
         }},
        {44, [](Armature& a) { a.getAnimation()->resume(); }},
        {48, [](Armature& a) { a.getAnimation()->play("swap", 2); }},
    };
    // The frames at which the lazy armature is read. Some fall inside a blend, one right after a
    // play and one in the pause; the long gaps, such as 13 to 22, make it catch up over many
    // frames at once.
    const std::vector<int> readings = {5, 7, 13, 22, 31, 38, 43, 47, 50, 56};
    for (int frame = 0; frame <= 60; ++frame) {
        if (auto act = script.find(frame); act != script.end()) {
            act->second(*eager);
            act->second(*lazy);
        }
        // Reads the eager armature after the scripted action and before the frame, and the read
        // after the frame below covers the other moment. Leaving either out would let it skip
        // poses and weaken the comparison.
        const std::vector<BoneLook> want = lookOf(*eager);
        if (std::find(readings.begin(), readings.end(), frame) != readings.end())
            expectSameLook(lookOf(*lazy), want, frame);
        frames(1);
        lookOf(*eager);
    }
    EXPECT_EQ(lazyHeard, eagerHeard);
    // Two empty lists would also be equal, so this makes sure events were heard.
    EXPECT_FALSE(eagerHeard.empty());

    // Drawn without a read since the last frames: the picture is of the current pose.
    eager->getAnimation()->play("once");
    lazy->getAnimation()->play("once");
    frames(7);
    // The lazy armature is left unread here, so drawing alone has to bring its bones to frame 7.
    lookOf(*eager);
    auto renderer = Renderer::createOffscreen(60, 60);
    ASSERT_TRUE(renderer);
    // Draws one armature by itself at the origin and copies the pixels out, so the next drawing
    // with the same renderer does not change the result.
    auto picture = [&](Armature& a) {
        renderer->beginFrame();
        renderer->setViewTransform({1, 0, 0, -1, 0, 60});
        a.visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        return renderer->readPixels();
    };
    SurfacePtr lazyPicture = picture(*lazy);
    SurfacePtr eagerPicture = picture(*eager);
    ASSERT_TRUE(lazyPicture && eagerPicture);
    int lit = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            const Color4B p = getSurfacePixel(lazyPicture.get(), x, y);
            // Stops at the first pixel that differs, instead of reporting up to 3600 of them.
            ASSERT_EQ(p, getSurfacePixel(eagerPicture.get(), x, y)) << x << ", " << y;
            lit += p.r > 128;
        }
    }
    // Two blank pictures would match as well; some bright pixels show that the robot was really
    // drawn.
    EXPECT_GT(lit, 0);
}

}  // namespace
