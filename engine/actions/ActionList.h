#pragma once
// The list work Sequence and Spawn share: gathering the actions they are made of and
// copying them for clone().
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

using ActionList = std::vector<RefPtr<FiniteTimeAction>>;

// Adds action to list when it has a duration; null is skipped, and one without a
// duration (a Speed, a RepeatForever) is logged under `creator` and left out.
void appendFiniteAction(ActionList& list, Action* action, const char* creator);
inline void appendFiniteAction(ActionList& /*list*/, std::nullptr_t, const char* /*creator*/) {}

// The actions given to a create(a, b, c) or create(a, b, nullptr), raw pointers or RefPtrs,
// gathered as appendFiniteAction does.
template <class... Actions>
ActionList collectFiniteActions(const char* creator, const Actions&... actions) {
    ActionList list;
    list.reserve(sizeof...(actions));
    (appendFiniteAction(list, actions, creator), ...);
    return list;
}

// A clone of every action, in order; nothing when one of them cannot be cloned.
std::optional<ActionList> cloneActions(const ActionList& actions);

}  // namespace engine
