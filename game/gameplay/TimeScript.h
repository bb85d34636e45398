#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

/// A mission countdown on the HUD: counts the seconds left down on scaled time each frame and writes them
/// as minutes and seconds ("1:5" for 65.4 s, "0:9" for 9 s). At zero it stops and keeps its last text;
/// nothing else happens.
class TimeScript : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> timerText; ///< the label showing the countdown
    float startTime = 0;                     ///< kept for the scenes; not read
    float time = 0;                          ///< seconds left

    /// The countdown made most recently, or null.
    static TimeScript* instance();

    /// Starts the countdown again from `t` seconds.
    void ResetTime(float t);
    /// Whether the countdown has reached zero.
    bool timeUp() const { return timeUp_; }
    /// The text for `seconds` left: whole minutes, a colon, the remaining whole seconds, no leading zeros.
    static std::string format(float seconds);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    bool timeUp_ = false;
};

} // namespace game
