#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

/// Every 100 s of play, counts "Showing Add In 3", "2", "1" on an overlay, unless one of the watched
/// screens is up; a watched screen coming up during the count hides the overlay and starts the wait again.
/// All its delays are in game time, so the chain stands still while the game is paused.
class TimeBasedAddHandler : public engine::Behaviour {
public:
    /// Seconds of game time between two countdowns.
    static constexpr double kInterval = 100;
    /// Seconds of game time between two steps of a countdown.
    static constexpr double kStep = 1;

    /// The watched screens: the countdown runs only while every one of them is inactive.
    std::vector<engine::Ref<engine::GameObject>> UIs;
    /// The countdown overlay.
    engine::Ref<engine::GameObject> CanvasforAdd;
    /// The countdown label.
    engine::Ref<engine::ui::Text> TextforAdd;
    /// Result of the last watch check: true when no watched screen was active.
    bool UICheck = false;

    /// First step: starts the countdown at "3" if the watch check passes, else waits again.
    void showAdd();
    /// Second step: "2", or back to waiting.
    void AddCheck1();
    /// Third step: "1", or back to waiting.
    void AddCheck2();
    /// Last step: hides the overlay, announces the ad when play is running at normal speed, waits again.
    void Add();
    /// Sets `UICheck` from the watched screens and answers it (an empty list passes).
    bool CheckUIs();

protected:
    /// Schedules the first countdown.
    void start() override;

private:
    void showText(const char* text);
    void abort();
};

} // namespace game
