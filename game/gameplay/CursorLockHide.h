#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// Hides and locks the pointer for mouse look. The pointer comes back while the game is paused (time scale
/// 0), while any of `panels` is shown, while the on-screen controls are in use, and when this component
/// goes; the window frees it by itself when it loses focus.
class CursorLockHide : public engine::Behaviour {
public:
    /// Panels that need the pointer while they are shown (the pause panel, message boxes).
    std::vector<engine::Ref<engine::GameObject>> panels;

    /// Whether the pointer should be locked now.
    bool wantsLock() const;

protected:
    void start() override;
    void update() override;
    void onDisable() override;
};

} // namespace game
