#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

/// Enemy cars that hunt the garage player: sent at the player from the spawn points a few seconds into
/// play, back again some seconds after each is destroyed; in waves (the arena) every cleared wave brings one
/// car more, with a "WAVE n" message. A car comes from the nearest spawn point that is at least `keepAway`
/// from the player, and one that has not come within `contactRange` of the player for `seekAfter` seconds
/// is brought round to the spawn point nearest the player again, so a player who waits is found.
class EnemyCarWaves : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> cars; ///< the enemy cars, inactive until sent
    std::vector<glm::vec3> spawns;                     ///< where they come from
    int firstWave = 2;                                 ///< cars of the first wave (the steady number)
    bool waves = false;                                ///< waves that grow instead of a steady hunt
    float startDelay = 6.f;                            ///< seconds of play before the first cars
    float respawnDelay = 10.f;                         ///< seconds before a destroyed car is replaced
    float waveDelay = 4.f;                             ///< seconds between a cleared wave and the next
    float keepAway = 60.f;                             ///< no car appears nearer the player, metres
    float contactRange = 30.f;                         ///< a car this near the player has found it
    float seekAfter = 25.f;                            ///< seconds a car may go without finding the player

    /// The wave being fought (0 before the first).
    int wave() const { return wave_; }
    /// Cars in play.
    int carsInPlay() const;
    /// Sends up to `n` cars that are not in play.
    void sendCars(int n);

protected:
    void start() override;
    void update() override;

private:
    void sendWave();
    glm::vec3 player() const;
    bool place(engine::GameObject* car, std::size_t rank);
    bool started_ = false;
    int wave_ = 0;
    std::vector<float> lost_; ///< per car: seconds since it last was near the player
};

} // namespace game
