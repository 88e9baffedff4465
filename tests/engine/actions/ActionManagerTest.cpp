// The action manager: finished actions released, tags, paused targets, removal from inside
// a running action, nodes that die with actions, and actions waiting for their node to
// enter the scene.
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/ActionTestSupport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine::test {
namespace {

// Exercises the action manager by adding actions to nodes and then advancing time by hand. Most
// tests call the manager's update directly in 1/60 s frames, so an action of one second takes 60
// steps; those on the scene life cycle and the time scale step the director instead, which reaches
// the same manager. Positions, counters or a journal of calls then show what ran, in which order
// and for how long. The harder cases change the manager's contents from a callback that the
// manager itself is running, or compare it with a simple model under random operations.
TEST_F(ActionTest, FinishedActionIsStoppedAndReleased) {
    RefPtr<Action> move = MoveBy::create(0.1f, {1, 0});
    actions().addAction(move, node, false);
    // One reference is the test's own and the other is the manager's. The count falls back to 1
    // when the action finishes, which proves the manager let go of it.
    EXPECT_EQ(move->getReferenceCount(), 2u);
    stepUntilIdle(node);
    EXPECT_EQ(move->getReferenceCount(), 1u);
    EXPECT_EQ(move->getTarget(), nullptr);
    // The target is cleared at the end, while the original target still tells which node the
    // action ran on.
    EXPECT_EQ(move->getOriginalTarget(), node.get());
    EXPECT_EQ(actions().getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto first = DelayTime::create(1);
    auto second = DelayTime::create(1);
    auto third = DelayTime::create(1);
    first->setTag(-99);
    second->setTag(7);
    third->setTag(-99);
    // No frame is stepped in this test, so the one-second delays cannot run out and the counts
    // change through the stop calls alone.
    for (Action* a : {first.get(), second.get(), third.get()}) node->runAction(a);
    EXPECT_EQ(node->getActionByTag(-99), first.get());
    EXPECT_EQ(node->getActionByTag(kActionTagInvalid), nullptr);

    node->stopActionByTag(-99);  // the first one with the tag only
    EXPECT_EQ(node->getNumberOfRunningActions(), 2);
    // The search goes in the order of adding, so with the first action gone the same tag now leads
    // to the third.
    EXPECT_EQ(node->getActionByTag(-99), third.get());
    actions().removeAllActionsByTag(-99, node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node->getActionByTag(7), second.get());
    node->stopAction(second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, RunningTheSameActionTwiceIsIgnored) {
    auto move = MoveBy::create(1, {60, 0});
    node->setPosition(0, 0);
    actions().addAction(move, node, false);
    // The second call must leave a single entry, or one action object would be stepped twice in a
    // frame.
    actions().addAction(move, node, false);
    EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(node), 1);
    steps(60);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

TEST_F(ActionTest, PausedTargetHoldsItsActionsAndNewOnes) {
    node->setPosition(0, 0);
    actions().addAction(MoveBy::create(1, {60, 0}), node, false);
    steps(30);
    actions().pauseTarget(node);
    // Added to a frozen node that is otherwise running: held as well.
    actions().addAction(RotateBy::create(1, 60), node, false);
    // During these 30 frames neither action may advance: the move stays at 30 and the rotation at
    // 0, although the rotation was added with false as its last argument.
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    EXPECT_EQ(node->getRotation(), 0);
    actions().resumeTarget(node);
    steps(30);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    // The rotation's clock starts at the resume, not at the adding: 30 frames are half a second of
    // a 60 degree turn, so it stands at 30 while the move completes its second half.
    EXPECT_NEAR(node->getRotation(), 30, 1e-3);
}

TEST_F(ActionTest, ActionsAddedDuringAFrameStartOnTheNext) {
    auto other = Node::create();
    other->setPosition(0, 0);
    // The call runs inside the manager's own update and adds to two targets, one new to the
    // manager and one being stepped at that moment. Both additions change what the update is
    // walking through, and neither may be stepped until the next frame.
    actions().addAction(CallFunc::create([&] {
                            actions().addAction(MoveBy::create(1, {60, 0}), other, false);
                            actions().addAction(MoveBy::create(1, {0, 60}), node, false);
                        }),
                        node, false);
    node->setPosition(0, 0);
    steps(1);
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    steps(1);
    // One frame of a move of 60 points per second is exactly one point. A value of 2 here would
    // mean the move was already stepped in the frame that added it.
    EXPECT_NEAR(other->getPositionX(), 1, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 1, 1e-4);
}

// --- removal from inside a running action --------------------------------------------------

struct RemovalCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    std::string name;
    // Runs inside the call; gets the node, its parent and a bystander node.
    std::function<void(Node* self, Node* parent, Node* bystander)> during;
    // Also tells the test whether its raw pointer to the node may still be used after the frames
    // have run.
    bool nodeSurvives;
    // The bystander starts with one move that outlasts the test, so 1 means it was left alone and
    // 0 that the callback removed it too.
    int bystanderActionsLeft;
};

class RemovalDuringUpdate : public ActionTest, public ::testing::WithParamInterface<RemovalCase> {};

// The node carries two sequences, and the callback in the first removes things while that sequence
// is still being stepped. Nothing later in the same sequence may fire, nor anything in the second
// one, even when the node itself has been freed.
TEST_P(RemovalDuringUpdate, StopsWhatWasRemovedAndNothingFiresAfterIt) {
    const RemovalCase& c = GetParam();
    auto parent = Node::create();
    auto bystander = Node::create();
    // A raw pointer on purpose: a RefPtr here would keep the node alive and the cases that destroy
    // it would prove nothing.
    Node* self = nullptr;
    {
        auto child = Node::create();
        self = child.get();
        parent->addChild(child);  // the parent holds the only reference
    }
    int fired = 0, firedAfter = 0, sideFired = 0;
    // The first call comes after 0.1 s, about frame 6. The second has no delay before it, so a
    // sequence that went on within the same step would raise firedAfter at once.
    actions().addAction(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                             ++fired;
                             c.during(self, parent, bystander);
                         }),
                         CallFunc::create([&] { ++firedAfter; }), DelayTime::create(1)),
        self, false);
    // A separate action on the same node, due at 0.2 s or about frame 12. It is still waiting when
    // the removal happens, so it must never get to its call.
    actions().addAction(
        Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++sideFired; })), self,
        false);
    // Three seconds are 180 frames, more than the 120 stepped below, so this move is still counted
    // at the end unless a case removes it.
    actions().addAction(MoveBy::create(3, {1, 0}), bystander, false);

    steps(120);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAfter, 0);
    EXPECT_EQ(sideFired, 0);
    EXPECT_EQ(parent->getChildrenCount(), c.nodeSurvives ? 1 : 0);
    // When the node was removed its memory may be gone, so self must not be passed to the manager
    // in that case.
    if (c.nodeSurvives) {
        EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(self), 0);
    }
    EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(bystander), c.bystanderActionsLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RemovalDuringUpdate,
    ::testing::Values(
        RemovalCase{"StopAllActionsOfItsNode",
                    [](Node* self, Node*, Node*) { self->stopAllActions(); }, true, 1},
        RemovalCase{"RemoveItsNodeFromTheScene",
                    [](Node* self, Node*, Node*) { self->removeFromParentAndCleanup(true); }, false,
                    1},
        RemovalCase{"RemoveAllActionsEverywhere",
                    [](Node*, Node*, Node*) { ActionTest::actions().removeAllActions(); }, true, 0},
        RemovalCase{"ClearTheParent",
                    [](Node*, Node* parent, Node* bystander) {
                        // This case reaches beyond its own node: it empties the bystander's
                        // actions, hence the expected 0, and then frees the running node through
                        // its parent.
                        bystander->stopAllActions();
                        parent->removeAllChildren();
                    },
                    false, 0}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

// The node removes itself with an action instead of a callback. At that point the parent holds the
// reference the test relies on, so the removal can destroy the node in the middle of the update.
TEST_F(ActionTest, RemoveSelfTakesTheNodeAwayAndTheRestKeepsRunning) {
    auto parent = Node::create();
    auto bystander = Node::create();
    bystander->setPosition(0, 0);
    {
        // The local reference ends with this block and leaves the child to its parent.
        auto child = Node::create();
        parent->addChild(child);
        actions().addAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()), child,
                            false);
    }
    actions().addAction(MoveBy::create(0.5f, {30, 0}), bystander, false);
    // 30 frames cover the child's 0.1 s and the bystander's 0.5 s. The bystander reaches its full
    // 30 points only if no frame was lost when its neighbour disappeared.
    steps(30);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_NEAR(bystander->getPositionX(), 30, 1e-3);
    EXPECT_EQ(actions().getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionThatRestartsItselfFromItsOwnCall) {
    int calls = 0;
    // Declared before it is assigned because the callback below refers to it. The test's reference
    // also keeps the action alive between its removal and its adding again.
    RefPtr<Action> seq;
    seq = Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
                               if (++calls == 1) {
                                   // The removal has to come first, since adding an action that is
                                   // already running on the node is ignored.
                                   actions().removeAction(seq);
                                   actions().addAction(seq, node, false);
                               }
                           }));
    actions().addAction(seq, node, false);
    steps(30);
    EXPECT_EQ(calls, 1);
    // The count of 1 is the restarted action. It was added during frame 30, so its 0.5 s begin
    // with frame 31 and the second call falls on frame 60.
    EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(node), 1);
    steps(30);
    EXPECT_EQ(calls, 2);
    // The second call does not add the action again, so this time the sequence ends normally and
    // is removed.
    EXPECT_EQ(actions().getNumberOfRunningActionsInTarget(node), 0);
    seq.reset();  // the callback refers to it
}

TEST_F(ActionTest, NodeThatDiesDropsItsActions) {
    {
        auto doomed = Node::create();
        // This action never ends by itself and is paused right after, so its disappearance below
        // can come from nothing but the node's death. That also shows that the manager does not
        // keep its targets alive.
        actions().addAction(RepeatForever::create(RotateBy::create(1, 360)), doomed, false);
        actions().pauseTarget(doomed);
        steps(1);
    }
    EXPECT_EQ(actions().getNumberOfRunningActions(), 0);
    // A node born afterwards (perhaps at the same address) starts unpaused and clean.
    auto fresh = Node::create();
    fresh->setPosition(0, 0);
    actions().addAction(MoveBy::create(1, {60, 0}), fresh, false);
    // The pause must go together with the dead node. If it were kept under the old address, a new
    // node placed there would be frozen from the start.
    EXPECT_FALSE(actions().isTargetPaused(fresh));
    steps(30);
    EXPECT_NEAR(fresh->getPositionX(), 30, 1e-3);
}

// --- the scene life cycle (through the director) -----------------------------------------

TEST_F(ActionTest, ActionsRunBeforeEnteringStartWhenTheNodeEnters) {
    Director& director = Director::getInstance();
    auto scene = Scene::create();
    director.runWithScene(scene);
    director.step(kFrame);

    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {60, 0}));
    for (int i = 0; i < 10; ++i) director.step(kFrame);
    // The node is not in a scene yet, so ten frames leave it where it was, while the action
    // already counts as running.
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);

    node->setPosition(5, 0);  // the move starts from where the node stands when it enters
    scene->addChild(node);
    for (int i = 0; i < 60; ++i) director.step(kFrame);
    // 5 + 60 = 65. The ten frames spent outside the scene did not use up any of the move's second,
    // so it takes the full 60 frames from here.
    EXPECT_NEAR(node->getPositionX(), 65, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);

    // Leaving holds the actions; coming back resumes them.
    node->runAction(MoveBy::create(1, {60, 0}));
    // Passing false keeps the actions with the node instead of dropping them. The fixture's own
    // reference keeps the node alive while it has no parent.
    node->removeFromParentAndCleanup(false);
    for (int i = 0; i < 30; ++i) director.step(kFrame);
    EXPECT_NEAR(node->getPositionX(), 65, 1e-3);
    scene->addChild(node);
    for (int i = 0; i < 30; ++i) director.step(kFrame);
    // Half of the second move: 65 + 30 = 95. The 30 frames outside the scene added nothing.
    EXPECT_NEAR(node->getPositionX(), 95, 1e-3);
}

TEST_F(ActionTest, RecordsOfNodesThatLeftServeNewcomersWithoutCrossTalk) {
    Director& director = Director::getInstance();
    auto scene = Scene::create();
    director.runWithScene(scene);
    // Nodes that leave with a cleanup are paused, then forgotten: their records go spare.
    for (int i = 0; i < 300; ++i) {
        // Each node is released at the end of its turn, so the manager sees many short-lived
        // targets come and go before the real check starts.
        auto passing = Node::create();
        scene->addChild(passing);
        passing->removeFromParent();
    }
    director.step(kFrame);
    // One that leaves without a cleanup stays paused with what it is given meanwhile.
    auto away = Node::create();
    scene->addChild(away);
    away->removeFromParentAndCleanup(false);
    EXPECT_TRUE(actions().isTargetPaused(away));

    std::vector<std::string> journal;
    // The names run against the order: `later` enters the scene and gets its action before
    // `first`, so it is expected to step before it.
    auto later = Node::create(), first = Node::create();
    scene->addChild(later);
    scene->addChild(first);
    // The callback keeps only the pointer to the text, which is fine for the string literals
    // passed here. A temporary string would be gone by the time the call fires.
    const auto note = [&journal](const char* what) {
        return CallFunc::create([&journal, what] { journal.push_back(what); });
    };
    auto fromAway = note("away");
    fromAway->setTag(5);
    away->runAction(fromAway);
    auto fromLater = note("later");
    // The same tag as on `away`, so a lookup that mixed up the targets would return the wrong
    // action.
    fromLater->setTag(5);
    later->runAction(fromLater);
    first->runAction(note("first"));
    EXPECT_EQ(later->getActionByTag(5), fromLater.get());
    EXPECT_EQ(first->getActionByTag(5), nullptr);
    // The fixture's node has never had an action or been in this scene, so it must have nothing to
    // find.
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    director.step(kFrame);
    // Targets step in the order they first came, the one held paused not at all.
    EXPECT_EQ(journal, (std::vector<std::string>{"later", "first"}));
    // Entering the scene again lifts the pause, and the call given to the node while it was away
    // fires on the next step.
    scene->addChild(away);
    director.step(kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"later", "first", "away"}));
    EXPECT_EQ(actions().getNumberOfRunningActions(), 0);
}

// Never finishes; notes (node, probe) each time it is stepped.
struct OrderProbe : Action {
    OrderProbe(std::vector<std::pair<int, int>>* out, int node, int id)
        : out(out), node(node), id(id) {}
    // A probe leaves the manager only when it is removed, so the model need not predict any
    // finishing.
    bool isDone() const override { return false; }
    // Overriding step records the call itself, whatever time has passed.
    void step(float) override { out->push_back({node, id}); }
    void update(float) override {}
    RefPtr<Action> clone() const override { return nullptr; }
    // Not owned: the list has to outlive the last step of the probe.
    std::vector<std::pair<int, int>>* out;
    int node, id;
};

// Runs, stops, pauses and resumes at random between frames, against a plain model: a
// target's record lives from its first action or pause until it is stopped whole, or until
// the end of a frame finds it with nothing to run and no pause; records step in the order
// they were made, each its actions in the order they came, paused ones not at all.
TEST_F(ActionTest, ActionsStepInTheOrderOfAPlainModel) {
    struct Record {
        // Index into the nodes vector, not an identifier known to the manager.
        int node;
        bool paused;
        std::vector<RefPtr<OrderProbe>> probes;
    };
    // The fixed seed gives the same sequence of operations on each run, so a failure reported at
    // some frame can be reproduced.
    std::mt19937 random(11);
    // Gives 0 to n - 1. n must not be 0, which is why the removal below first checks that there
    // are probes.
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    constexpr int kNodes = 10;
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < kNodes; ++i) nodes.push_back(Node::create());
    std::vector<Record> model;
    // Returns the end iterator when the node has no record. Inserting or erasing makes earlier
    // iterators invalid, so the search is repeated for each operation.
    const auto recordOf = [&model](int n) {
        return std::find_if(model.begin(), model.end(),
                            [n](const Record& r) { return r.node == n; });
    };
    std::vector<std::pair<int, int>> journal;
    int nextId = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        // Counting from pick(6) down to 0 gives one to six operations between two frames.
        for (int op = pick(6); op >= 0; --op) {
            const int n = pick(kNodes);
            auto rec = recordOf(n);
            switch (pick(5)) {
                case 0: {
                    RefPtr<OrderProbe> probe(new OrderProbe(&journal, n, nextId++));
                    actions().addAction(probe, nodes[n], false);
                    // New records go to the end, which is what makes the model's order the order
                    // of first use.
                    if (rec == model.end()) rec = model.insert(model.end(), {n, false, {}});
                    rec->probes.push_back(probe);
                    break;
                }
                case 1:
                    if (rec != model.end() && !rec->probes.empty()) {
                        const auto gone =
                            rec->probes.begin() + pick(static_cast<int>(rec->probes.size()));
                        actions().removeAction(gone->get());
                        // The record stays even when this was its last probe. If node 3 loses its
                        // last action and gets a new one before the frame ends, it keeps its old
                        // place in the order.
                        rec->probes.erase(gone);
                    }
                    break;
                case 2:
                    actions().removeAllActionsFromTarget(nodes[n]);
                    // Removing everything also forgets the pause and the place in the order: the
                    // node's next action or pause makes a fresh record at the end.
                    if (rec != model.end()) model.erase(rec);
                    break;
                case 3:
                    actions().pauseTarget(nodes[n]);
                    // A pause alone is enough to make a record, so a node paused before its first
                    // action already has its place in the order.
                    if (rec == model.end()) rec = model.insert(model.end(), {n, false, {}});
                    rec->paused = true;
                    break;
                default:
                    actions().resumeTarget(nodes[n]);
                    // Resuming makes no record for a node that has none. An empty record that is
                    // resumed lives on until the end of the frame.
                    if (rec != model.end()) rec->paused = false;
                    break;
            }
        }
        std::vector<std::pair<int, int>> expected;
        std::size_t running = 0;
        for (const Record& r : model) {
            // Counted before the pause is looked at, because the manager's total includes actions
            // that are held.
            running += r.probes.size();
            ASSERT_EQ(actions().isTargetPaused(nodes[r.node]), r.paused) << "frame " << frame;
            if (r.paused) continue;
            for (const auto& p : r.probes) expected.push_back({p->node, p->id});
        }
        ASSERT_EQ(actions().getNumberOfRunningActions(), static_cast<int>(running));
        // Leaves just this frame's steps in the journal, to be compared with the expected list in
        // content and order.
        journal.clear();
        actions().update(kFrame);
        ASSERT_EQ(journal, expected) << "frame " << frame;
        // Done after the update, as the manager drops such targets at the end of a frame. Empty
        // but paused records stay, since the pause itself still has to be remembered.
        std::erase_if(model, [](const Record& r) { return r.probes.empty() && !r.paused; });
    }
}

TEST_F(ActionTest, DirectorTimeScaleSpeedsUpActions) {
    Director& director = Director::getInstance();
    director.runWithScene(Scene::create());
    director.step(kFrame);
    director.getRunningScene()->addChild(node);
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {60, 0}));
    director.getScheduler().setTimeScale(1.5f);
    int frames = 0;
    // The limit turns an action that never finishes into a failed count instead of an endless
    // test.
    while (node->getNumberOfRunningActions() > 0 && frames < 1000) {
        director.step(kFrame);
        ++frames;
    }
    // At a scale of 1.5 a frame advances the action by 0.025 s, so one second takes 40 frames
    // instead of 60.
    EXPECT_EQ(frames, 40);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}

}  // namespace
}  // namespace engine::test
