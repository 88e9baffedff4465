/*
 * Builds and copies lists of actions, using run-time casts to admit only those that have a
 * duration.
 */
#include "engine/actions/ActionList.h"

#include "engine/base/Log.h"

namespace engine {

void appendFiniteAction(ActionList& list, Action* action, const char* creator) {
    if (!action) return;
    auto* finite = dynamic_cast<FiniteTimeAction*>(action);
    if (!finite) {
        log("%s: an action without a duration is left out", creator);
        return;
    }
    list.emplace_back(finite);
}

std::optional<ActionList> cloneActions(const ActionList& actions) {
    ActionList list;
    for (const auto& a : actions) {
        auto copy = actionCast<FiniteTimeAction>(a->clone());
        // One failed copy discards the clones made so far; an empty input still yields an empty
        // list.
        if (!copy) return std::nullopt;
        list.push_back(copy);
    }
    return list;
}

}  // namespace engine
