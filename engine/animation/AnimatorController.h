#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Kind of an animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter with its starting value.
struct AnimatorParameter {
    std::string name;                                         ///< name the game sets it by
    AnimatorParameterType type = AnimatorParameterType::Bool; ///< kind
    float defaultValue = 0;                                   ///< starting value (0 / 1 for booleans)
};

/// How a condition compares its parameter.
enum class AnimatorConditionMode {
    If,      ///< boolean true or trigger set
    IfNot,   ///< boolean false
    Greater, ///< number above the threshold
    Less,    ///< number below the threshold
    Equals,  ///< integer equal to the threshold
    NotEqual ///< integer different from the threshold
};

/// One test a transition needs to pass.
struct AnimatorCondition {
    std::string parameter;                                  ///< the parameter tested
    AnimatorConditionMode mode = AnimatorConditionMode::If; ///< the comparison
    float threshold = 0;                                    ///< the value compared with
};

/// A state of the machine: one motion played at a speed.
struct AnimatorState {
    std::string name;           ///< state name
    std::string motion;         ///< motion the rig plays (the state's name when empty)
    float length = 1;           ///< seconds of one cycle
    bool loop = true;           ///< whether the motion repeats; a state that does not holds its last pose
    float speed = 1;            ///< playback speed
    std::string speedParameter; ///< float parameter multiplying the speed, if any
};

/// A way from one state (or from any state) to another.
struct AnimatorTransition {
    std::string from;                          ///< source state; empty: from any state
    std::string to;                            ///< destination state
    std::vector<AnimatorCondition> conditions; ///< all must hold
    float duration = 0.25f;                    ///< cross-fade seconds
    bool hasExitTime = false;                  ///< wait until the source reaches `exitTime`
    float exitTime = 1;                        ///< normalised time of the source state
    bool canTransitionToSelf = false;          ///< for any-state transitions: may restart the current state
};

/// The parameters, states and transitions an `Animator` runs. Shared between animators.
class AnimatorController {
public:
    /// Adds a parameter.
    AnimatorController& addParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    /// Adds a state; the first one added is the default state unless `setDefaultState` says otherwise.
    AnimatorController& addState(AnimatorState state);
    /// Adds a transition (checked in the order added, any-state transitions first).
    AnimatorController& addTransition(AnimatorTransition transition);
    /// Sets the state an animator starts in.
    AnimatorController& setDefaultState(std::string name);

    /// The parameters.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    /// The states.
    const std::vector<AnimatorState>& states() const { return states_; }
    /// The transitions.
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    /// The starting state's name.
    const std::string& defaultState() const { return defaultState_; }
    /// A state by name, or null.
    const AnimatorState* state(std::string_view name) const;
    /// A parameter by name, or null.
    const AnimatorParameter* parameter(std::string_view name) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::string defaultState_;
};

} // namespace engine
