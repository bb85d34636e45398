/*
 * Collects the parameters, states and transitions of a state machine and finds states and
 * parameters by name. The adding calls return the controller so they can be chained, and a lookup
 * scans in order and gives the first match or null.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

namespace engine {

AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
    parameters_.push_back({std::move(name), type, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::addState(AnimatorState state) {
    // An unnamed motion takes the state's name; this and the default-state check read `state`
    // before the move empties it.
    if (state.motion.empty()) state.motion = state.name;
    if (defaultState_.empty()) defaultState_ = state.name;
    states_.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::addTransition(AnimatorTransition transition) {
    // any-state transitions are checked first, each group in the order added
    if (transition.from.empty()) {
        // Inserting before the first transition with a source keeps any-state ones in front:
        // adding A-B, any-C, any-D stores any-C, any-D, A-B.
        auto firstFromState = std::find_if(transitions_.begin(), transitions_.end(),
                                           [](const AnimatorTransition& t) { return !t.from.empty(); });
        transitions_.insert(firstFromState, std::move(transition));
    } else {
        transitions_.push_back(std::move(transition));
    }
    return *this;
}

AnimatorController& AnimatorController::setDefaultState(std::string name) {
    defaultState_ = std::move(name);
    return *this;
}

// The pointer aims into `states_`, so a later `addState` can leave it dangling.
const AnimatorState* AnimatorController::state(std::string_view name) const {
    for (const auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::parameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

} // namespace engine
