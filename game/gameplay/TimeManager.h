#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// Starts, resets and hides the mission countdown (the `TimeScript` on `timer`).
class TimeManager : public engine::Behaviour {
public:
    float time = 0;                        ///< the last value the countdown was started or reset from
    engine::Ref<engine::GameObject> timer; ///< the countdown object; carries a `TimeScript`

    /// The registered manager (set on its first frame), or the first one in the loaded scenes.
    static TimeManager* instance();

    /// Runs the countdown from `t` seconds and shows it.
    void StartTime(float t);
    /// Sets the countdown to `t` seconds and lets it run, without showing it.
    void Reset(float t);
    /// Hides the countdown.
    void TurnOff();

protected:
    void start() override;
    void onDestroy() override;

private:
    void restart(float t);
};

} // namespace game
