// Armature exports: loading, movement timing and events, bone places, drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixtureTest.h"

using namespace engine;

namespace {

const char* kRobot = "armature/robot.ExportJson";

struct Heard {
    MovementEventType type;
    std::string movement;
    std::uint64_t frame;
};

class ArmatureTest : public testsupport::SceneFixtureTest {
protected:
    void SetUp() override {
        SceneFixtureTest::SetUp();
        testsupport::addWhiteFrame("robot_body.png", 20, 40);
        testsupport::addWhiteFrame("robot_arm.png", 10, 4);
        testsupport::addWhiteFrame("robot_fist.png", 6, 6);
    }
    void TearDown() override {
        SceneFixtureTest::TearDown();
        ArmatureDataManager::getInstance().clear();
        SpriteFrameCache::getInstance().removeSpriteFrames();
    }

    RefPtr<Armature> robot() {
        EXPECT_TRUE(ArmatureDataManager::getInstance().addArmatureFileInfo(kRobot));
        auto a = Armature::create("robot");
        EXPECT_TRUE(a);
        return a;
    }
    void listen(Armature* a) {
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& id) {
                heard.push_back({t, id, Director::getInstance().getTotalFrames()});
            });
    }
    int count(MovementEventType t) const {
        int n = 0;
        for (auto& h : heard) n += h.type == t;
        return n;
    }

    std::vector<Heard> heard;
};

void expectNear(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << "x";
    EXPECT_NEAR(got.y, want.y, 1e-3) << "y";
}

TEST_F(ArmatureTest, LoadsBonesParentsFirstAndSizesToThePictures) {
    auto a = robot();
    ASSERT_TRUE(a);
    std::vector<std::string> order;
    for (auto& b : a->getBones()) order.push_back(b->getName());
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
    expectNear(a->getBone("hand")->getScreenPosition(), {140, 232});
    EXPECT_EQ(a->getBone("nothing"), nullptr);
    EXPECT_NE(logged.find("no bone \"nothing\""), std::string::npos);
}

TEST_F(ArmatureTest, OneOffMovementCompletesOnceAtItsLastFrame) {
    auto a = robot();
    scene->addChild(a);
    listen(a);
    std::uint64_t begin = Director::getInstance().getTotalFrames();
    a->getAnimation()->play("once");
    frames(9);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    EXPECT_EQ(count(COMPLETE), 0);
    EXPECT_NEAR(a->getBone("body")->getPose().x, 118, 1e-3);
    frames(1);
    ASSERT_EQ(count(COMPLETE), 1);
    EXPECT_EQ(heard.back().frame, begin + 10);
    EXPECT_EQ(heard.back().movement, "once");
    EXPECT_TRUE(a->getAnimation()->isComplete());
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
    EXPECT_NEAR(a->getBone("body")->getPose().x, 110, 1e-3);
    frames(30);
    EXPECT_NEAR(a->getBone("body")->getPose().x, 110, 1e-3);
    EXPECT_EQ(count(COMPLETE), 0);
    EXPECT_FALSE(a->getAnimation()->isComplete());
    a->getAnimation()->resume();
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
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    EXPECT_EQ(arm->getDisplayNode()->getContentSize(), Size(6, 6));
    frames(2);
    EXPECT_EQ(arm->getPose().opacity, 55) << "hold easing keeps the value until the next key";
    frames(1);
    EXPECT_EQ(arm->getDisplayNode(), nullptr);
}

TEST_F(ArmatureTest, MissingMovementIsLoggedAndChangesNothing) {
    auto a = robot();
    a->getAnimation()->play("once");
    a->getAnimation()->play("dance");
    a->getAnimation()->playByIndex(7);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "once");
    EXPECT_NE(logged.find("no movement \"dance\""), std::string::npos);
    EXPECT_NE(logged.find("no movement 7"), std::string::npos);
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
            self->removeFromParent();
        });
    a->getAnimation()->play("once");
    a.reset();  // the scene holds the last reference
    frames(12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(ArmatureTest, ListenerMayChainTheNextMovement) {
    auto a = robot();
    scene->addChild(a);
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* self, MovementEventType t, const std::string& id) {
            if (t == COMPLETE && id == "once") self->getAnimation()->play("cycle");
        });
    a->getAnimation()->play("once");
    frames(11);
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
    EXPECT_EQ(Armature::create("robot"), nullptr);
    EXPECT_NE(logged.find("no loaded export holds the armature \"robot\""), std::string::npos);
    // An armature made before keeps its data.
    ASSERT_TRUE(kept);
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
        logged.clear();
        EXPECT_FALSE(ArmatureDataManager::getInstance().addArmatureFileInfo(c.file)) << c.file;
        EXPECT_NE(logged.find(c.says), std::string::npos) << c.file << ": " << logged;
        EXPECT_FALSE(ArmatureDataManager::getInstance().isArmatureFileLoaded(c.file));
    }
    EXPECT_EQ(ArmatureDataManager::getInstance().getArmatureCount(), 0);
}

TEST_F(ArmatureTest, ColourAndOpacityCascadeToTheBonePictures) {
    auto a = robot();
    ASSERT_TRUE(a);
    auto parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(255);
    parent->addChild(a);
    a->setColor(Color3B::RED);

    auto renderer = Renderer::createOffscreen(40, 60);
    ASSERT_TRUE(renderer);
    renderer->setClearColor({0, 0, 0, 255});
    renderer->beginFrame();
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
    EXPECT_LT(renderer->readPixel(10, 60 - 20).r, 15);
}

}  // namespace
