#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Prefab.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine
namespace kits::shooter {
struct ShotResult;
}

namespace content::common {

/// A sound of the shipped set by name ("shot", "explosion"), from the data folder's "sounds".
std::shared_ptr<engine::AudioClip> clip(const std::string& name);

/// A one-shot particle effect by preset name; it removes itself after `lifetime` seconds at the latest.
engine::Prefab effect(const std::string& name, float lifetime = 1.5f);

/// A glowing projectile named `name` (tagged "Bullet", scaled to `scale`) that does `damage` to what it
/// hits and in a blast of `radius` metres, bursting into the effect `burst`; it is gone after `lifetime`
/// seconds unexploded. Whoever fires it sets its velocity.
engine::Prefab projectile(const std::string& name, glm::vec4 colour, int damage, float radius,
                          glm::vec3 scale, float lifetime, const std::string& burst);

/// Plays a one-shot on the scene's sound player, or on `fallback` when the scene has none. The player is
/// looked up at each call: coming from the menu, the menu's player (kept across scene loads) is the one in
/// charge and a scene's own copy has removed itself.
void playEffect(const std::shared_ptr<engine::AudioClip>& sound, engine::AudioSource* fallback = nullptr);

/// The one shot-effects callback of the robot's shooter: the shot sound, the muzzle flash, sparks where the
/// shot met something and the hit sound when it met a practice target.
std::function<void(const kits::shooter::ShotResult&)> shotEffects(engine::AudioSource* fallback = nullptr);

} // namespace content::common
