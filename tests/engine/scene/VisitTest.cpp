/*
 * Checks the order in which visiting a node tree draws it, which branches are skipped and how
 * positions combine, using nodes that record their draws. Markers append to a vector owned by the
 * test, which must outlive any drawing. The fixture resets the Director singleton around each test
 * so that no running scene carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Notes its name and the world position of its origin each time it is drawn.
struct Marker : Node {
    // Borrowed, and dereferenced by draw, so marker() sets it before handing the node out.
    std::vector<std::string>* order = nullptr;
    Vec2 drawnAt;
    void draw(Renderer&, const AffineTransform& world) override {
        order->push_back(getName());
        drawnAt = world.apply({0, 0});
    }
};

RefPtr<Marker> marker(const std::string& name, std::vector<std::string>& order) {
    RefPtr<Marker> m(new Marker());
    m->setName(name);
    m->order = &order;
    return m;
}

class VisitTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

TEST_F(VisitTest, DrawsBackChildrenThenTheNodeThenTheRestAndSkipsHiddenBranches) {
    auto renderer = Renderer::createOffscreen(32, 32);
    ASSERT_TRUE(renderer);
    std::vector<std::string> order;
    auto root = marker("root", order);
    auto front = marker("front", order), back = marker("back", order), tie = marker("tie", order);
    auto hidden = marker("hidden", order), underHidden = marker("underHidden", order);
    // A negative order draws before the parent, zero and above after it. Front and tie share 1, so
    // the order of adding decides.
    root->addChild(front, 1);
    root->addChild(back, -1);
    root->addChild(tie, 1);
    root->addChild(hidden, 0);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    root->setPosition(10, 0);
    // Relative to root: (10, 0) + (5, 5) gives the expected (15, 5).
    tie->setPosition(5, 5);
    root->visit(*renderer, AffineTransform::identity());
    EXPECT_EQ(order, (std::vector<std::string>{"back", "root", "front", "tie"}));
    EXPECT_EQ(tie->drawnAt, Vec2(15, 5));
}

TEST_F(VisitTest, DrawSceneVisitsTheRunningScene) {
    auto renderer = Renderer::createOffscreen(32, 32);
    ASSERT_TRUE(renderer);
    std::vector<std::string> order;
    Director& d = Director::getInstance();
    d.drawScene(*renderer);  // nothing runs yet: an empty frame
    auto scene = Scene::create();
    scene->addChild(marker("child", order));
    d.runWithScene(scene);
    d.drawScene(*renderer);
    EXPECT_EQ(order, (std::vector<std::string>{"child"}));
}

}  // namespace
