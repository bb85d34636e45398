#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

/// Counts the physics steps the player spends moving into the preference "KiloMeters". The steps are
/// gathered in memory and added to the stored value every `kStepsPerWrite` steps, when movement ends and
/// when the counter is disabled or destroyed (the scene ends), so none is lost and the store is not
/// written at every step.
class KilometersHandler : public engine::Behaviour {
public:
    /// Steps gathered before they are written (one second at the default step).
    static constexpr std::int32_t kStepsPerWrite = 50;

    /// Movement starts.
    void onEnter() { ISinMovement = true; }
    /// Movement ends: the steps gathered so far are written.
    void onExit();
    /// Whether the player is moving.
    bool moving() const { return ISinMovement; }
    /// Adds the steps gathered so far to "KiloMeters".
    void flush();
    /// Steps gathered and not yet written.
    std::int32_t pendingSteps() const { return pending_; }

protected:
    void fixedUpdate() override;
    void onDisable() override;

private:
    bool ISinMovement = false;
    std::int32_t pending_ = 0;
};

} // namespace game
