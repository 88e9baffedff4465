/*
 * Exercises the node tree: child order and lookup by tag, life-cycle calls, transforms, cascading
 * colour, and callbacks and actions tied to a node's running state. Changes made to a parent are
 * observed through getChildren(), whose read puts the children in draw order, so the tests
 * alternate changes and reads. Where a hand-written result would not cover enough, random or
 * exhaustive changes are compared with a plain walk or a full sort. Tests about entering,
 * callbacks and actions first run a scene on the Director, because nodes run only inside one. The
 * fixture resets the Director around each test.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

using namespace engine;

namespace {

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
};

// Returns the names in draw order, not in the order the children were added, since getChildren()
// sorts before it returns.
std::vector<std::string> names(const Node& parent) {
    std::vector<std::string> out;
    for (auto& c : parent.getChildren()) out.push_back(c->getName());
    return out;
}

RefPtr<Node> named(const std::string& n) {
    auto node = Node::create();
    node->setName(n);
    return node;
}

TEST_F(NodeTest, ChildrenSortByZWithTiesInArrivalOrder) {
    auto parent = Node::create();
    parent->addChild(named("a"), 0);
    // The extreme values catch a comparison made by subtraction, which would overflow between
    // INT_MIN and INT_MAX.
    parent->addChild(named("max"), INT_MAX);
    parent->addChild(named("b"), 0);
    parent->addChild(named("min"), INT_MIN);
    parent->addChild(named("neg"), -1);
    parent->addChild(named("c"), 0);
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"min", "neg", "a", "b", "c", "max"}));
    // A reorder counts as a new arrival: "a" goes behind its equals.
    parent->reorderChild(parent->getChildByName("a"), 0);
    // Changing z on the child itself has the same effect as a reorder through the parent: "max"
    // arrives anew at -1 and goes behind "neg".
    parent->getChildByName("max")->setLocalZOrder(-1);
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"min", "neg", "max", "b", "c", "a"}));
    // Children added to a list already in order: one at the back's z, then one below it.
    parent->addChild(named("d"), 0);
    EXPECT_EQ(names(*parent), (std::vector<std::string>{"min", "neg", "max", "b", "c", "a", "d"}));
    parent->addChild(named("low"), -2);
    parent->addChild(named("top"), 1);
    EXPECT_EQ(names(*parent),
              (std::vector<std::string>{"min", "low", "neg", "max", "b", "c", "a", "d", "top"}));
}

TEST_F(NodeTest, ChildrenAddedInReverseOrderStillSortByZ) {
    auto parent = Node::create();
    parent->addChild(named("first"), 1000);
    // Each newcomer belongs in front of those added by this loop before it, the opposite of the
    // order in which they arrive.
    for (int z = 199; z >= 0; --z) parent->addChild(Node::create(), z);
    parent->addChild(named("tie"), 1000);
    const auto& children = parent->getChildren();
    ASSERT_EQ(children.size(), 202u);
    // The last two children, both at z 1000, are left out of the loop. The 200 before them must
    // have a z equal to their index.
    for (std::size_t i = 0; i + 2 < children.size(); ++i)
        EXPECT_EQ(children[i]->getLocalZOrder(), static_cast<int>(i));
    EXPECT_EQ(children[200]->getName(), "first");
    EXPECT_EQ(children[201]->getName(), "tie");
}

TEST_F(NodeTest, ChildByTagFindsTheFirstInChildOrderNegativeTagsIncluded) {
    auto parent = Node::create();
    auto late = named("late"), early = named("early"), other = named("other");
    parent->addChild(late, 5, -7);
    parent->addChild(early, -5, -7);
    parent->addChild(other, 0, INT_MIN + 1);
    // "late" was added first, but "early" has the lower z and so comes first in child order, which
    // is what the search follows.
    EXPECT_EQ(parent->getChildByTag(-7), early.get());
    EXPECT_EQ(parent->getChildByTag(INT_MIN + 1), other.get());
    EXPECT_EQ(parent->getChildByTag(kNodeTagInvalid), nullptr);  // untagged nodes stay hidden
    EXPECT_EQ(Node::create()->getTag(), kNodeTagInvalid);
    // Only the first match is removed. The other child with the same tag stays and is found by the
    // next search.
    parent->removeChildByTag(-7);
    EXPECT_EQ(parent->getChildByTag(-7), late.get());
    EXPECT_EQ(early->getParent(), nullptr);
}

TEST_F(NodeTest, RejectsNullSecondParentsAndCycles) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    a->addChild(b);
    b->addChild(c);
    a->addChild(nullptr);
    // Accepting this would close the ring a, b, c, a: walks up or down the tree would not end, and
    // the nodes would keep each other alive.
    c->addChild(a);               // a cycle
    b->addChild(b);               // itself
    Node::create()->addChild(c);  // c already has a parent
    // Each refused call must leave the tree as it was, so the counts and c's parent are those of
    // the first two adds.
    EXPECT_EQ(a->getChildrenCount(), 1);
    EXPECT_EQ(c->getChildrenCount(), 0);
    EXPECT_EQ(c->getParent(), b.get());
    EXPECT_TRUE(a->isAncestorOf(c));
    EXPECT_FALSE(c->isAncestorOf(a));
}

// A node that runs a hook from its life-cycle calls.
struct Hooked : Node {
    std::function<void(Hooked*)> enter, exit;
    std::vector<std::string>* journal = nullptr;
    // The base call comes first, so the journal and the hook see a node that has already entered.
    // The hook comes last because it may remove this node from the tree.
    void onEnter() override {
        Node::onEnter();
        if (journal) journal->push_back(getName() + ":enter");
        if (enter) enter(this);
    }
    void onExit() override {
        Node::onExit();
        if (journal) journal->push_back(getName() + ":exit");
        if (exit) exit(this);
    }
};

RefPtr<Hooked> hooked(const std::string& n, std::vector<std::string>& journal) {
    RefPtr<Hooked> h(new Hooked());
    h->setName(n);
    // Kept as a plain pointer: the journal must outlive the node, or the pointer must be cleared
    // before the node leaves a running scene.
    h->journal = &journal;
    return h;
}

TEST_F(NodeTest, ChildrenMayRemoveThemselvesOrSiblingsDuringEnterAndExit) {
    std::vector<std::string> journal;
    auto scene = Scene::create();
    auto holder = Node::create();
    auto a = hooked("a", journal), b = hooked("b", journal), c = hooked("c", journal);
    holder->addChild(a);
    holder->addChild(b);
    holder->addChild(c);
    // On enter, a removes its sibling b before b is entered; c removes itself on exit.
    a->enter = [](Hooked* self) { self->getParent()->getChildByName("b")->removeFromParent(); };
    c->exit = [](Hooked* self) { self->removeFromParent(); };
    // Usable only while the tree holds c, that is, until the holder is removed below.
    Node* cRaw = c.get();
    b.reset();
    c.reset();  // the tree holds c alone now: it dies in its own removal
    Director::getInstance().runWithScene(scene);
    // Adding the holder to a running scene enters its children one after the other. The removal of
    // b happens in the middle of that walk, which must neither enter b nor skip c.
    scene->addChild(holder);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "c:enter"}));
    EXPECT_EQ(holder->getChildrenCount(), 2);
    EXPECT_TRUE(cRaw->isRunning());
    // Now the walk is the exit walk, and c takes itself out of the list during it. Only a is left
    // under the holder, and both exits are still noted exactly once.
    holder->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "c:enter", "a:exit", "c:exit"}));
    EXPECT_EQ(holder->getChildrenCount(), 1);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(NodeTest, UpdateMayRemoveTheNodeAndASibling) {
    auto scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    auto first = Node::create(), second = Node::create();
    int secondCalls = 0;
    Node* firstRaw = first.get();
    scene->addChild(first);
    scene->addChild(second);
    // The callback holds its own node by plain pointer, so that once the test's reference is
    // dropped the scene's is the last one. The node's removal is the final statement, since the
    // node is gone after it.
    first->schedule(
        [firstRaw, &second](float) {
            second->removeFromParent();    // cleanup: its callback is dropped this very frame
            firstRaw->removeFromParent();  // the last reference: firstRaw dies here
        },
        "go");
    second->schedule([&](float) { ++secondCalls; }, "count");
    first.reset();
    Director::getInstance().step(1.0f / 60);
    // A second step shows that nothing of the two removed nodes is left in the scheduler to be
    // called later.
    Director::getInstance().step(1.0f / 60);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_FALSE(second->isScheduled("count"));
}

TEST_F(NodeTest, ChildrenVersionMovesWithEveryChangeOfTheListAndOnlyThen) {
    auto parent = Node::create();
    auto other = Node::create();
    auto a = named("a"), b = named("b"), stranger = named("stranger");
    parent->addChild(a, 0, 1);
    parent->addChild(b, 1, 2);
    other->addChild(stranger);
    // The cases run in order on the same nodes and build on each other: setting tag 9 again
    // changes nothing only because the case before it set 9, and the last case needs the parent
    // emptied by the one before.
    const struct {
        const char* label;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"add", [&] { parent->addChild(named("c"), -1); }, true},
        {"sort after the add", [&] { parent->getChildren(); }, false},
        {"reorder", [&] { parent->reorderChild(a, 3); }, true},
        {"a child's own z", [&] { b->setLocalZOrder(-4); }, true},
        {"a child's tag", [&] { a->setTag(9); }, true},
        {"the same tag again", [&] { a->setTag(9); }, false},
        {"a child of another parent", [&] { stranger->setTag(5); }, false},
        {"a child's position", [&] { a->setPosition(3, 4); }, false},
        {"remove", [&] { b->removeFromParent(); }, true},
        {"remove a node that is no child", [&] { parent->removeChild(stranger); }, false},
        {"remove all", [&] { parent->removeAllChildren(); }, true},
        {"remove all of none", [&] { parent->removeAllChildren(); }, false},
    };
    for (const auto& c : cases) {
        const std::uint64_t before = parent->getChildrenVersion();
        c.change();
        // Only whether the version differs is checked, not by how much, so one change may move it
        // by more than one.
        EXPECT_EQ(parent->getChildrenVersion() != before, c.moves) << c.label;
    }
}

// Adds, removals, retags (of children and of detached nodes), reorders and sorts at random:
// the index files exactly the children of each tag, and the list always ends in draw order.
TEST_F(NodeTest, TagIndexAndOrderMatchAWalkThroughRandomChanges) {
    // A fixed seed repeats the same sequence on each run, so the round named in a failure can be
    // reached again.
    std::mt19937 random(7);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    const int tags[] = {-9999, -1025, -1024, -1, 0, 1, 1023, 1024, 5000, kNodeTagInvalid};
    auto parent = Node::create();
    std::vector<RefPtr<Node>> pool;
    for (int i = 0; i < 24; ++i) pool.push_back(Node::create());
    for (int i = 0; i < 5; ++i) parent->addChild(pool[i], pick(3), tags[pick(10)]);
    // From here on the index has to be kept up to date by each change below. It is not built
    // again.
    parent->indexChildrenByTag();  // built over children already there

    for (int round = 0; round < 3000; ++round) {
        RefPtr<Node> node = pool[pick(24)];
        // Removing all children can be drawn only in rounds 499, 999 and so on, six of the 3000,
        // and then with a chance of one in seven. Otherwise the list would seldom grow long enough
        // to test the order.
        switch (pick(round % 500 == 499 ? 7 : 6)) {
            case 0:
                if (!node->getParent()) parent->addChild(node, pick(5) - 2, tags[pick(10)]);
                break;
            case 1:
                node->removeFromParent();
                break;
            case 2:
                node->setTag(tags[pick(10)]);
                break;
            case 3:
                // Also called for nodes that are not children of this parent. Such a call must
                // change neither the list nor the index.
                parent->reorderChild(node, pick(5) - 2);
                break;
            case 4:
                node->setLocalZOrder(pick(5) - 2);
                break;
            case 5:
                parent->getChildren();  // a sort between changes
                break;
            default:
                parent->removeAllChildren();
                break;
        }
        const auto& children = parent->getChildren();
        ASSERT_TRUE(std::is_sorted(children.begin(), children.end(),
                                   [](const RefPtr<Node>& x, const RefPtr<Node>& y) {
                                       return Node::drawsBefore(x.get(), y.get());
                                   }))
            << "round " << round;
        for (int tag : tags) {
            std::vector<Node*> walked, indexed;
            for (const auto& c : children)
                if (c->getTag() == tag) walked.push_back(c.get());
            // The index promises which children have a tag, not their order, so its answer is
            // sorted before it is compared with the walk, which is already in draw order.
            for (Node* c : parent->childrenWithTag(tag)) indexed.push_back(c);
            std::sort(indexed.begin(), indexed.end(), Node::drawsBefore);
            // The tags include kNodeTagInvalid, so the index must list untagged children too,
            // although getChildByTag does not find them.
            ASSERT_EQ(indexed, walked) << "round " << round << " tag " << tag;
        }
    }
}

// The children as the parent gives them, and those of `nodes` still on it as a full sort
// orders them.
std::vector<Node*> childrenAsRead(const Node& parent) {
    // The read is part of the test: it makes the parent put its list in order, and the next change
    // then starts from an ordered list.
    std::vector<Node*> read;
    for (const auto& c : parent.getChildren()) read.push_back(c.get());
    return read;
}

// Decides who is a child by each node's own parent pointer, without asking the parent's list, so a
// child lost from or left behind in that list shows up as a difference.
std::vector<Node*> liveChildrenSorted(const Node& parent, const std::vector<RefPtr<Node>>& nodes) {
    std::vector<Node*> live;
    for (const auto& node : nodes)
        if (node->getParent() == &parent) live.push_back(node.get());
    std::sort(live.begin(), live.end(), Node::drawsBefore);
    return live;
}

// Bursts of changes between two reads, so that a read finds one child reordered on an
// ordered list (placed by a rotation) as often as a list changed in several ways: the
// children always read as exactly the live ones sorted by drawsBefore.
TEST_F(NodeTest, ChildrenReadAsAFullSortAfterAnyBurstOfChanges) {
    std::mt19937 random(31);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    auto parent = Node::create();
    std::vector<RefPtr<Node>> pool;
    for (int i = 0; i < 40; ++i) pool.push_back(Node::create());
    int rotations = 0;
    for (int round = 0; round < 4000; ++round) {
        // One round in four draws from 1 to 4 changes, the others make a single one. That makes
        // about 81 percent single changes: 3/4 + 1/4 * 1/4.
        const int changes = pick(4) == 0 ? 1 + pick(4) : 1;
        // Stays true only if the round's single change is drawn as a reorder. Drawing an add or a
        // removal clears it, even if the node was not in a state for it.
        bool oneReorder = changes == 1;
        for (int c = 0; c < changes; ++c) {
            RefPtr<Node> node = pool[static_cast<std::size_t>(pick(40))];
            switch (pick(5)) {
                case 0:
                case 1:
                    if (!node->getParent()) parent->addChild(node, pick(4) == 0 ? 99 : pick(3));
                    oneReorder = false;
                    break;
                case 2:
                    node->removeFromParent();
                    oneReorder = false;
                    break;
                default: {
                    // The z values are few, so ties are frequent, and 99 keeps a group at the far
                    // end for long moves.
                    const int z[] = {-1, 0, 1, 2, 99};
                    if (node->getParent()) parent->reorderChild(node, z[pick(5)]);
                    break;
                }
            }
        }
        rotations += oneReorder ? 1 : 0;
        ASSERT_EQ(childrenAsRead(*parent), liveChildrenSorted(*parent, pool)) << "round " << round;
    }
    // Guards the mix of the draws: about 0.81 * 2/5 * 4000 = 1300 rounds are single reorders. If
    // the odds are changed so that they become rare, this fails instead of letting the test lose
    // its point.
    EXPECT_GT(rotations, 1000);
}

// Every child of an ordered list moved to every z, read at once or after a newcomer or a
// removal: the read always matches a full sort of the live children.
TEST_F(NodeTest, OneChildMovedOnAnOrderedListReadsAsAFullSort) {
    // Pairs of equal z show where a moved child lands among its equals. The targets from -1 to 3
    // include a place before all of them and one behind all of them.
    const int zs[] = {0, 0, 1, 1, 2, 2};
    for (std::size_t moved = 0; moved < std::size(zs); ++moved) {
        for (int z = -1; z <= 3; ++z) {
            for (int then = 0; then < 3; ++then) {
                auto parent = Node::create();
                std::vector<RefPtr<Node>> kids;
                for (int kz : zs) {
                    kids.push_back(Node::create());
                    parent->addChild(kids.back(), kz);
                }
                // Reading here puts the list in order, so that the reorder below is the only
                // change since the last sort, unless a newcomer or a removal follows it.
                parent->getChildren();
                // Moving a child to the z it already has is a change too: child 0 sent to z 0 goes
                // behind child 1, its equal.
                parent->reorderChild(kids[moved], z);
                if (then == 1) {
                    kids.push_back(Node::create());
                    parent->addChild(kids.back(), 1);
                }
                // Removes the child next to the moved one in the original order. The remainder
                // wraps, so for the last child it is the first.
                if (then == 2) kids[(moved + 1) % kids.size()]->removeFromParent();
                ASSERT_EQ(childrenAsRead(*parent), liveChildrenSorted(*parent, kids))
                    << "child " << moved << " to z " << z << " then " << then;
            }
        }
    }
}

TEST_F(NodeTest, TagIndexIsOffUntilAskedAndForgetsChildrenTakenOffByRemoveAll) {
    std::vector<std::string> journal;
    auto scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    auto parent = Node::create();
    scene->addChild(parent);
    auto leaving = hooked("leaving", journal);
    parent->addChild(leaving, 0, 4);
    // The child does have tag 4, but without an index the answer is empty. An empty answer
    // therefore means "no such child" only after indexChildrenByTag().
    EXPECT_TRUE(parent->childrenWithTag(4).empty());
    parent->indexChildrenByTag();
    ASSERT_EQ(parent->childrenWithTag(4).size(), 1u);
    // On its way out the child takes a new tag and a newcomer arrives under it.
    auto newcomer = named("newcomer");
    // Runs in the middle of removeAllChildren, and only because the parent is in a running scene;
    // without that there would be no exit call.
    leaving->exit = [&](Hooked* self) {
        self->setTag(7);
        parent->addChild(newcomer, 0, 7);
    };
    parent->removeAllChildren();
    EXPECT_TRUE(parent->childrenWithTag(4).empty());
    // The leaving child took tag 7 on its way out but must not be filed under it. The newcomer was
    // not among the children being removed, so it stays and is indexed.
    ASSERT_EQ(parent->childrenWithTag(7).size(), 1u);
    EXPECT_EQ(parent->childrenWithTag(7)[0], newcomer.get());
    EXPECT_EQ(leaving->getTag(), 7);
}

struct TransformCase {
    const char* label;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation, skewX;
    bool ignoreAnchor;
    // A point in the node's own space, measured from its lower left corner, and where it must end
    // up in the parent's space.
    Vec2 local, expectedParent;
};

TEST_F(NodeTest, NodeToParentPlacesAnchorScalesRotatesClockwiseAndSkews) {
    // The 90 degree case in steps: (40, 20) less the anchor point (20, 10) is (20, 10), doubled it
    // is (40, 20), turned clockwise it is (20, -40), and added to the position (100, 50) it gives
    // (120, 10). With the anchor ignored, the pivot stays at the anchor point but the lower left
    // corner, not the anchor, is placed at the position.
    const std::vector<TransformCase> cases = {
        {"anchor only", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, false, {0, 0}, {80, 40}},
        {"scale about the anchor",
         {100, 50},
         {0.5f, 0.5f},
         {40, 20},
         2,
         3,
         0,
         0,
         false,
         {40, 20},
         {140, 80}},
        {"90 degrees clockwise",
         {100, 50},
         {0.5f, 0.5f},
         {40, 20},
         2,
         2,
         90,
         0,
         false,
         {40, 20},
         {120, 10}},
        {"-90 turns the other way",
         {0, 0},
         {0, 0},
         {10, 10},
         1,
         1,
         -90,
         0,
         false,
         {10, 0},
         {0, 10}},
        {"skew x leans the top right",
         {0, 0},
         {0, 0},
         {10, 10},
         1,
         1,
         0,
         45,
         false,
         {0, 10},
         {10, 10}},
        {"layers ignore the anchor for their position",
         {5, 5},
         {0.5f, 0.5f},
         {100, 100},
         1,
         1,
         0,
         0,
         true,
         {0, 0},
         {5, 5}},
        {"ignored anchor still pivots the rotation",
         {0, 0},
         {0.5f, 0.5f},
         {100, 100},
         1,
         1,
         180,
         0,
         true,
         {0, 0},
         {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setSkewX(c.skewX);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 p = n->nodeToParentTransform().apply(c.local);
        EXPECT_NEAR(p.x, c.expectedParent.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expectedParent.y, 1e-3f);
        // The way back goes through the inverse transform, so each case also checks that scale,
        // rotation and skew are undone in the right order.
        Vec2 back = n->convertToNodeSpace(p);  // no parent: parent space is world space
        EXPECT_NEAR(back.x, c.local.x, 1e-3f);
        EXPECT_NEAR(back.y, c.local.y, 1e-3f);
    }
}

TEST_F(NodeTest, WorldConversionComposesParentsAndBoundingBoxIsInParentSpace) {
    auto parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(0.5f);
    auto child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(100, 50);
    child->setScale(2);
    child->setRotation(90);
    parent->addChild(child);

    // In the parent's space the corner is at (120, 10), as in the transform cases. Halved and
    // moved by (10, 10) it becomes (70, 15).
    Vec2 w = child->convertToWorldSpace({40, 20});
    EXPECT_NEAR(w.x, 70, 1e-3f);
    EXPECT_NEAR(w.y, 15, 1e-3f);
    // The AR variants measure from the anchor point instead of the corner, so (0, 0) is the
    // child's position (100, 50), which the parent takes to (60, 35).
    Vec2 centre = child->convertToWorldSpaceAR({0, 0});
    EXPECT_NEAR(centre.x, 60, 1e-3f);
    EXPECT_NEAR(centre.y, 35, 1e-3f);
    Vec2 ar = child->convertToNodeSpaceAR({60, 35});
    EXPECT_NEAR(ar.x, 0, 1e-3f);
    EXPECT_NEAR(ar.y, 0, 1e-3f);

    // The parent's own scale and position play no part in this box: it runs from 80 to 120 across
    // and from 10 to 90 up.
    Rect box = child->getBoundingBox();  // 80 x 40 turned on its side, centred on (100, 50)
    EXPECT_NEAR(box.getMinX(), 80, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 10, 1e-3f);
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 80, 1e-3f);
}

TEST_F(NodeTest, ColourAndOpacityCascadeOnlyFromCascadingParents) {
    auto root = Node::create(), mid = Node::create(), leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    root->setOpacity(128);
    mid->setOpacity(128);
    leaf->setOpacity(200);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);    // 128 * 128 / 255
    EXPECT_EQ(leaf->getDisplayedOpacity(), 200);  // mid does not cascade
    mid->setCascadeOpacityEnabled(true);
    // A cascade multiplies by the parent's displayed opacity, 64, not by its own 128. The product
    // is divided by 255 and the fraction dropped.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 50);  // 200 * 64 / 255
    root->setOpacity(255);
    // The change at the root passes through mid, now 128, to the leaf: 200 * 128 / 255 = 100.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 100);

    root->setCascadeColorEnabled(true);
    root->setColor({255, 0, 128});
    mid->setColor({128, 255, 255});
    // Each channel is multiplied on its own. The displayed colour is derived, and the node's own
    // colour stays as it was set, so a later change of the parent can be applied to it again.
    EXPECT_EQ(mid->getDisplayedColor(), (Color3B{128, 0, 128}));
    EXPECT_EQ(mid->getColor(), (Color3B{128, 255, 255}));
    // A child added later takes the cascade at once; a removed one goes back to its own.
    auto late = Node::create();
    late->setOpacity(100);
    mid->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 100 * 128 / 255);
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedOpacity(), 100);
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, CallbacksRunOnlyWhileTheNodeRunsAndPauseIsNotRecursive) {
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    d.runWithScene(scene);
    auto parent = Node::create(), child = Node::create();
    int parentCalls = 0, childCalls = 0;
    parent->schedule([&](float) { ++parentCalls; }, "p");
    child->schedule([&](float) { ++childCalls; }, "c", 0.5f);
    parent->addChild(child);
    d.step(1);
    EXPECT_EQ(parentCalls + childCalls, 0);  // not in the scene yet

    scene->addChild(parent);
    // The child's callback has an interval of 0.5. The full second stepped before it entered does
    // not count, so after 0.3 it is not due yet.
    d.step(0.3f);
    EXPECT_EQ(parentCalls, 1);
    EXPECT_EQ(childCalls, 0);
    // The child keeps running: its 0.3 becomes 0.6, past the interval, and it is called once while
    // the parent's callback waits.
    parent->pauseSchedulerAndActions();
    d.step(0.3f);
    EXPECT_EQ(parentCalls, 1);
    EXPECT_EQ(childCalls, 1);
    parent->resumeSchedulerAndActions();

    parent->removeFromParentAndCleanup(false);  // exits: held, not dropped
    // This second passes outside the scene and is not made up for. After the return, the step of
    // 0.5 brings each callback exactly one more call.
    d.step(1);
    EXPECT_EQ(parentCalls, 1);
    EXPECT_TRUE(child->isScheduled("c"));
    scene->addChild(parent);
    d.step(0.5f);
    EXPECT_EQ(parentCalls, 2);
    EXPECT_EQ(childCalls, 2);
    parent->removeFromParent();  // with cleanup: everything goes, children too
    EXPECT_FALSE(child->isScheduled("c"));
    EXPECT_FALSE(parent->isScheduled("p"));
}

// A node tells the scheduler nothing until it schedules or pauses; whenever its first
// callback comes, it runs exactly while the node runs unpaused.
TEST_F(NodeTest, CallbacksScheduledAfterAPauseOrALeaveWaitForTheResume) {
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    d.runWithScene(scene);
    int pausedFirst = 0, awayFirst = 0, cleanedFirst = 0;
    auto paused = Node::create(), away = Node::create(), cleaned = Node::create();
    for (Node* n : {paused.get(), away.get(), cleaned.get()}) scene->addChild(n);

    paused->pauseSchedulerAndActions();
    // The pause came when the node had no callback at all. It still has to hold the one scheduled
    // now, so the node's state, not the order of the calls, decides.
    paused->schedule([&](float) { ++pausedFirst; }, "p");
    away->removeFromParentAndCleanup(false);
    away->schedule([&](float) { ++awayFirst; }, "a");
    cleaned->removeFromParent();  // the cleanup forgets the pause of its exit
    scene->addChild(cleaned);
    cleaned->schedule([&](float) { ++cleanedFirst; }, "c");
    d.step(0.1f);
    EXPECT_EQ(pausedFirst, 0);
    EXPECT_EQ(awayFirst, 0);
    EXPECT_EQ(cleanedFirst, 1);

    paused->resumeSchedulerAndActions();
    scene->addChild(away);
    d.step(0.1f);
    EXPECT_EQ(pausedFirst, 1);
    EXPECT_EQ(awayFirst, 1);

    // One that dies without a cleanup takes its callback along.
    Node* raw = away.get();
    // The extra reference keeps the node alive while the scene and then the smart pointer let go
    // of it. The release below is thus the last one, and the destruction can be watched on its
    // own.
    away->retain();
    away->removeFromParentAndCleanup(false);
    away.reset();
    // Leaving without a cleanup has kept the callback registered, so its later absence is the work
    // of the node's destruction.
    EXPECT_TRUE(d.getScheduler().isScheduled("a", raw));
    raw->release();
    EXPECT_FALSE(d.getScheduler().isScheduled("a", raw));
    d.step(0.1f);
    EXPECT_EQ(awayFirst, 1);
}

TEST_F(NodeTest, UpdateFollowsPriorityAndTimeScale) {
    struct Ticker : Node {
        std::vector<std::pair<std::string, float>>* out = nullptr;
        // Notes the dt exactly as the node receives it, after the scheduler's time scale.
        void update(float dt) override { out->push_back({getName(), dt}); }
    };
    std::vector<std::pair<std::string, float>> ticks;
    auto scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    RefPtr<Ticker> late(new Ticker()), early(new Ticker());
    late->setName("late");
    early->setName("early");
    late->out = early->out = &ticks;
    scene->addChild(late);
    scene->addChild(early);
    // The priorities run against the order in which the nodes were added: the lower number is
    // updated first, so "early" comes first although it entered second.
    late->scheduleUpdateWithPriority(1);
    early->scheduleUpdateWithPriority(-1);
    Director::getInstance().getScheduler().setTimeScale(0.5f);
    Director::getInstance().step(0.2f);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].first, "early");
    EXPECT_EQ(ticks[1].first, "late");
    EXPECT_FLOAT_EQ(ticks[1].second, 0.1f);
}

// Never finishes; notes every dt it is stepped with.
struct DtProbe : Action {
    std::vector<float>* steps = nullptr;
    bool isDone() const override { return false; }
    // Replaces step as a whole, so dt is noted as the manager hands it over, and update is not
    // used.
    void step(float dt) override { steps->push_back(dt); }
    void update(float) override {}
    RefPtr<Action> clone() const override { return nullptr; }
};

TEST_F(NodeTest, ActionsWaitForEnterAndFollowPauseAndTimeScale) {
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    d.runWithScene(scene);
    auto node = Node::create();
    std::vector<float> steps;
    RefPtr<DtProbe> probe(new DtProbe());
    probe->steps = &steps;
    // The node has not entered a scene yet. The action is accepted and counted but gets no time.
    node->runAction(probe);
    d.step(0.1f);
    EXPECT_TRUE(steps.empty());  // held until the node enters
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    scene->addChild(node);
    d.getScheduler().setTimeScale(2);
    d.step(0.1f);
    node->pauseSchedulerAndActions();
    d.step(0.1f);
    node->resumeSchedulerAndActions();
    d.pause();
    d.step(0.1f);
    d.resume();
    d.step(0.05f);
    // Of the four steps since the node entered, the second fell in the node's pause and the third
    // in the Director's. The other two arrive scaled by 2: 0.1 as 0.2 and 0.05 as 0.1.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[0], 0.2f);
    EXPECT_FLOAT_EQ(steps[1], 0.1f);

    node->removeFromParent();  // cleanup stops it
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

// Notes its name at every step.
struct NamedProbe : Action {
    std::string name;
    std::vector<std::string>* journal = nullptr;
    bool isDone() const override { return false; }
    void step(float) override { journal->push_back(name); }
    void update(float) override {}
    RefPtr<Action> clone() const override { return nullptr; }
};

TEST_F(NodeTest, ALeaveWithACleanupLeavesNoPauseBehindWhatEverItsExitDoes) {
    Director& d = Director::getInstance();
    auto scene = Scene::create();
    d.runWithScene(scene);
    std::vector<std::string> journal;
    const auto probe = [&journal](const char* name) {
        RefPtr<NamedProbe> p(new NamedProbe());
        p->name = name;
        p->journal = &journal;
        return p;
    };
    auto plain = Node::create(), kept = Node::create(), first = Node::create();
    auto sibling = Node::create();
    auto busy = hooked("busy", journal);
    // The sibling stays in the scene throughout, so the action it is given during busy's exit may
    // run at once.
    for (Node* n : {plain.get(), kept.get(), first.get(), sibling.get()}) scene->addChild(n);
    scene->addChild(busy);
    first->runAction(probe("first"));
    // Once exited, it gives itself and a sibling work; the cleanup drops its own.
    busy->exit = [&](Hooked* self) {
        self->runAction(probe("busy"));
        self->schedule([&journal](float) { journal.push_back("busy-callback"); }, "late");
        sibling->runAction(probe("sibling"));
    };

    plain->removeFromParent();
    busy->removeFromParent();
    kept->removeFromParentAndCleanup(false);
    // The exit pauses a node in both the scheduler and the action manager. A cleanup must drop
    // both marks, also for plain, which had no work, and for busy, which took on new work after
    // its exit. A mark left behind would hold back what the node is given on its return.
    for (Node* n : {plain.get(), static_cast<Node*>(busy.get())}) {
        EXPECT_FALSE(d.getScheduler().isTargetPaused(n));
        EXPECT_FALSE(d.getActionManager().isTargetPaused(n));
    }
    EXPECT_EQ(busy->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(busy->isScheduled("late"));
    // Without a cleanup the pause is meant to stay, so that the node's work is held until it
    // enters again.
    EXPECT_TRUE(d.getScheduler().isTargetPaused(kept));
    EXPECT_TRUE(d.getActionManager().isTargetPaused(kept));

    // Back on stage, they run what they are given at once, after the ones that stayed.
    busy->exit = nullptr;
    scene->addChild(busy);
    scene->addChild(plain);
    plain->runAction(probe("plain"));
    busy->runAction(probe("busy-again"));
    // Drops the entries made so far, among them those of busy's own entering and leaving, so only
    // the actions of the next step are compared.
    journal.clear();
    d.step(0.1f);
    // The actions run in the order they were given: the sibling's was added during busy's exit,
    // before the two given after the return. No "busy" or "busy-callback" appears, because the
    // cleanup dropped them.
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "sibling", "plain", "busy-again"}));
    busy->journal = nullptr;  // the scene outlives the journal
}

}  // namespace
