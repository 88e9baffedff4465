/*
 * Sends touches through the Director's dispatcher to layers in a running scene and checks which
 * are asked and in what order; sizes, positions and colours of the layer kinds are checked too. A
 * layer with touch enabled is registered while it is in the running scene. Each Claimer writes its
 * name into a journal when asked and then claims the touch, so one touch leaves one name: that of
 * the layer asked first. The fixture starts a new Director and scene for each test.
 */
#include "engine/scene/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/touch/TouchDispatcher.h"

using namespace engine;

namespace {

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // The fixture's reference goes first, so that the reset drops the Director's hold on a
        // scene nobody here still keeps.
        scene.reset();
        Director::reset();
    }
    TouchDispatcher& touches() { return Director::getInstance().getTouchDispatcher(); }
    RefPtr<Scene> scene;
};

// A layer that claims every touch, as the game's blockers and menus do.
struct Claimer : Layer {
    std::vector<std::string>* journal = nullptr;
    bool removeSelfOnBegan = false;
    static RefPtr<Claimer> make(const std::string& name, std::int32_t priority,
                                std::vector<std::string>& j) {
        RefPtr<Claimer> l(new Claimer());
        l->init();
        l->setName(name);
        l->journal = &j;
        l->setTouchPriority(priority);
        // Enabled before the layer has a parent. Registration waits until the layer enters the
        // running scene.
        l->setTouchEnabled(true);
        return l;
    }
    bool onTouchBegan(Touch*) override {
        // The name is noted before the removal, which may destroy the layer; after it no member is
        // touched.
        journal->push_back(getName());
        if (removeSelfOnBegan) removeFromParent();
        return true;
    }
};

TEST_F(LayerTest, LayersFillTheDesignAndPlaceTheirCornerAtThePosition) {
    // A layer takes the design size when it is created, so the size has to be set first, on a
    // Director without the fixture's scene.
    Director::reset();
    Director::getInstance().setDesignResolutionSize(640, 1137, ResolutionPolicy::ShowAll);
    auto layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(640, 1137));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    layer->setPosition(10, 20);
    // The box starts exactly at the position because the anchor is ignored for placing; otherwise
    // it would be shifted by the anchor's share of the size.
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(10, 20));
    auto colour = LayerColor::create(Color4B{10, 20, 30, 200}, 50, 60);
    ASSERT_TRUE(colour);
    // The four-part colour is split: red, green and blue become the node's colour, and alpha
    // becomes its opacity.
    EXPECT_EQ(colour->getColor(), (Color3B{10, 20, 30}));
    EXPECT_EQ(colour->getOpacity(), 200);
    EXPECT_EQ(colour->getContentSize(), Size(50, 60));
    EXPECT_EQ(LayerColor::create()->getOpacity(), 0);
    auto gradient = LayerGradient::create({255, 0, 0, 255}, {0, 0, 255, 128});
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->getEndColor().a, 128);
    EXPECT_EQ(gradient->getContentSize(), Size(640, 1137));
}

TEST_F(LayerTest, RegistersOnEnterWhileHiddenAndLeavesOnExit) {
    std::vector<std::string> j;
    auto menu = Claimer::make("menu", -129, j);
    // Lower numbers are asked first, so this blocker comes before the menu although it is the
    // menu's child.
    auto blocker = Claimer::make("blocker", -2147483647, j);
    blocker->setVisible(false);                           // hidden blockers block just the same
    EXPECT_FALSE(touches().isRegistered(blocker.get()));  // not in the scene yet
    scene->addChild(menu);
    menu->addChild(blocker);
    EXPECT_TRUE(touches().isRegistered(blocker.get()));
    touches().touchBegan(1, {5, 5});
    touches().touchEnded(1, {5, 5});
    blocker->removeFromParent();
    EXPECT_FALSE(touches().isRegistered(blocker.get()));
    touches().touchBegan(2, {5, 5});
    touches().touchEnded(2, {5, 5});
    menu->setTouchEnabled(false);
    touches().touchBegan(3, {5, 5});
    // Touch 1 stops at the blocker, touch 2 reaches the menu once the blocker has left, and touch
    // 3 finds nobody because the menu's touch is disabled.
    EXPECT_EQ(j, (std::vector<std::string>{"blocker", "menu"}));
}

TEST_F(LayerTest, LaterEntryAtEqualPriorityIsAskedFirstAndPriorityCanMove) {
    std::vector<std::string> j;
    auto group = Claimer::make("group", -129, j);
    auto menu = Claimer::make("menu", -129, j);
    scene->addChild(menu);
    scene->addChild(group);  // enters after the menu: asked before it
    touches().touchBegan(1, {});
    touches().touchEnded(1, {});
    // A layer already registered moves at once: -130 is asked before the group's -129, although
    // the group entered later.
    menu->setTouchPriority(-130);
    touches().touchBegan(2, {});
    EXPECT_EQ(j, (std::vector<std::string>{"group", "menu"}));
}

TEST_F(LayerTest, ChildLayersEnteringWithTheirParentAreAskedBeforeIt) {
    std::vector<std::string> j;
    auto menu = Claimer::make("menu", -129, j);
    auto widgets = Claimer::make("widgets", -129, j);
    menu->addChild(widgets);
    // With equal priorities the later registration is asked first, so the widgets get the touch
    // before the menu that contains them.
    scene->addChild(menu);  // both enter now: the menu registers first
    touches().touchBegan(1, {});
    EXPECT_EQ(j, (std::vector<std::string>{"widgets"}));
}

TEST_F(LayerTest, ALayerMayRemoveItselfWhileClaimingATouch) {
    std::vector<std::string> j;
    auto popup = Claimer::make("popup", -999, j);
    auto below = Claimer::make("below", 0, j);
    popup->removeSelfOnBegan = true;
    scene->addChild(below);
    scene->addChild(popup);
    popup.reset();  // the scene holds it alone: it dies inside its own touch handler
    touches().touchBegan(1, {});
    // The claimer is gone by now. The rest of touch 1 must neither reach a dead layer nor stop the
    // dispatcher, and touch 2 then goes to the layer below.
    touches().touchMoved(1, {1, 1});
    touches().touchEnded(1, {});
    touches().touchBegan(2, {});
    EXPECT_EQ(j, (std::vector<std::string>{"popup", "below"}));
    EXPECT_EQ(scene->getChildrenCount(), 1);
}

}  // namespace
