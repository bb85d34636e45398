#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// Bookkeeping of the joystick step's callbacks (they are collected, never run).
class MasterMiniTutorail : public engine::Behaviour {
public:
    /// Adds the joystick callback and says so in the log.
    void StartTutorail();
    /// Does nothing.
    void EndTutorail() {}
    /// Writes "Function Called".
    void JoyStickTutorial();
    /// Number of callbacks collected.
    std::size_t callbacks() const { return act_.size(); }

protected:
    void start() override;

private:
    std::vector<std::function<void()>> act_;
};

} // namespace game
