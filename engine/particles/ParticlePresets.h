#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

class GameObject;
class Transform;

/// Destroys its object once every emitter at or below it has finished (one-shot effects made of several
/// emitters: the explosion's fireball, sparks and smoke).
class ParticleEffect : public Behaviour {
protected:
    void update() override;
};

/// The game's ready-made effects by name. Each builds an object (named after the preset) with one or more
/// emitters; one-shot effects destroy themselves when done, looping ones run until stopped or destroyed.
///
/// - "muzzleFlash": a short hot flash along the object's forward (+z), one shot
/// - "sparks": bullet sparks thrown off a surface whose normal is the object's forward, one shot
/// - "blood": a dark red spray along the forward axis, falling, one shot
/// - "smoke": a rising grey column, looping
/// - "fire": flickering flames, looping
/// - "explosion": a fireball with flying sparks and a smoke cloud, one shot
/// - "transformation": a ring of blue-white light and a flash, one shot
/// - "dust": a cloud kicked up behind a drifting wheel (backwards is -z), looping
/// - "tracer": a bright streak of a shot flying along the forward axis, one shot (see `spawnAlong`)
class ParticlePresets {
public:
    /// The names above, in that order.
    static const std::vector<std::string>& names();
    /// The emitter settings of a single-emitter preset, or of the main emitter of a composite one; none for
    /// an unknown name.
    static std::optional<ParticleSettings> settings(std::string_view name);
    /// Builds a preset at a world position and rotation under an optional parent (awake has run: it plays).
    /// An unknown name is an error line and answers null.
    static GameObject* spawn(std::string_view name, const glm::vec3& position = glm::vec3(0),
                             const glm::quat& rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);
    /// Builds a preset that flies (a "tracer") along the path from `from` to `to`: turned along it, its
    /// particles' streaks kept within the path, flying at most at the preset's speed (slower on a short
    /// path, so it shows for the preset's shortest life) until their heads reach `to`. Null, with an error
    /// line, for an unknown name.
    static GameObject* spawnAlong(std::string_view name, const glm::vec3& from, const glm::vec3& to);
    /// A template of a preset, for component fields that hold effect templates.
    static Prefab prefab(std::string_view name);
};

} // namespace engine
