// Cost of one frame of actions: a board's worth of pieces animating at once, and the churn
// of short actions that start and finish every frame (swaps, falls, pops).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;

std::vector<RefPtr<Node>> makeNodes(int n) {
    std::vector<RefPtr<Node>> nodes;
    nodes.reserve(n);
    for (int i = 0; i < n; ++i) nodes.push_back(Node::create());
    return nodes;
}

// Every node loops an eased move, a pulse and a call, as idle pieces do.
void BM_SteadyFrame(benchmark::State& state) {
    Director::reset();
    ActionManager& actions = Director::getInstance().getActionManager();
    auto nodes = makeNodes(static_cast<int>(state.range(0)));
    int calls = 0;
    for (auto& n : nodes) {
        auto lap =
            Sequence::create(EaseSineInOut::create(MoveBy::create(0.4f, {0, 6})),
                             Spawn::create(ScaleTo::create(0.3f, 1.1f), FadeTo::create(0.3f, 200)),
                             MoveBy::create(0.4f, {0, -6}), CallFunc::create([&] { ++calls; }));
        actions.addAction(RepeatForever::create(lap), n, false);
    }
    for (auto _ : state) actions.update(kFrame);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    nodes.clear();
    Director::reset();
}
BENCHMARK(BM_SteadyFrame)->Arg(121)->Arg(1000);

// Every frame each node starts a two-frame move that then finishes and is released.
void BM_ShortActionChurn(benchmark::State& state) {
    Director::reset();
    ActionManager& actions = Director::getInstance().getActionManager();
    auto nodes = makeNodes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (auto& n : nodes) {
            actions.addAction(
                Sequence::create(MoveBy::create(2 * kFrame, {1, 0}), CallFunc::create([] {})), n,
                false);
        }
        actions.update(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    nodes.clear();
    Director::reset();
}
BENCHMARK(BM_ShortActionChurn)->Arg(121)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
