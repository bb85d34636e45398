#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The coin and fuel counters of the garage's play HUD ("COINS 120", "FUEL 40"), read from the game state;
/// a change flashes the counter yellow for a moment.
class PlayCounters : public engine::Behaviour {
public:
    /// Seconds a changed counter stays yellow.
    static constexpr float kFlash = 0.8f;

    engine::Ref<engine::ui::Text> coins; ///< "COINS n"
    engine::Ref<engine::ui::Text> fuel;  ///< "FUEL n"

protected:
    void update() override;

private:
    struct Shown {
        int value = 0;
        bool known = false;
        float flash = 0;
    };
    static void show(engine::ui::Text* t, const char* caption, int value, Shown& shown);
    Shown coins_, fuel_;
};

} // namespace game
