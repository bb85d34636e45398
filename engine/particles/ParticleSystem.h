#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

/// How particles mix with what is behind them.
enum class ParticleBlend {
    Additive, ///< light adds up (flashes, sparks, fire)
    Alpha     ///< covers what is behind by its opacity (smoke, dust, blood)
};

/// Which space live particles move in.
enum class ParticleSpace {
    World, ///< once emitted they stay where they are in the world when the emitter moves (smoke trails)
    Local  ///< they move with the emitter (a flame on a moving torch)
};

/// A colour at a point of a particle's life (0 at birth, 1 at death).
struct ColorKey {
    float time = 0;              ///< fraction of the life
    glm::vec4 color{1, 1, 1, 1}; ///< RGBA
};

/// A number of particles emitted at once, `time` seconds after the emitter starts.
struct ParticleBurst {
    float time = 0; ///< seconds after the start (or the start of the loop)
    int count = 0;  ///< particles emitted
};

/// Everything that shapes an emitter's particles.
struct ParticleSettings {
    float duration = 1;                     ///< seconds of one run of the emitter
    bool looping = false;                   ///< start again after `duration`
    float rate = 0;                         ///< particles per second while running
    std::vector<ParticleBurst> bursts;      ///< particles at set moments of each run
    int maxParticles = 500;                 ///< live particles at most; more are not emitted
    float lifetimeMin = 1, lifetimeMax = 1; ///< seconds a particle lives, drawn between the two
    float speedMin = 1, speedMax = 1;       ///< start speed in metres per second
    glm::vec3 direction{0, 1, 0};           ///< main direction of emission, in the emitter's space
    float spread = 30;          ///< half-angle in degrees of the cone around `direction` (180: all round)
    float radius = 0;           ///< particles start anywhere inside a sphere this big
    glm::vec3 gravity{0, 0, 0}; ///< acceleration in metres per second squared (world space)
    float drag = 0;             ///< fraction of speed lost per second
    float sizeStart = 0.2f, sizeEnd = 0.2f; ///< diameter in metres at birth and at death
    float sizeJitter = 0;                   ///< each particle's size is scaled by 1 ± this
    std::vector<ColorKey> colors{{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}; ///< colour over life
    float stretch = 0; ///< > 0: quads stretch along their motion (sparks), seconds of travel
    float spin = 0;    ///< largest turn of a quad, degrees per second
    ParticleBlend blend = ParticleBlend::Additive; ///< how particles are mixed with the picture
    ParticleSpace space = ParticleSpace::World;    ///< where live particles move
    bool playOnAwake = true;                       ///< start running when the emitter is created
    bool destroyWhenFinished = false;              ///< a finished one-shot emitter destroys its object
    float softness = 0.5f;                         ///< 0 hard-edged disc .. 1 soft puff
};

/// One live particle.
struct Particle {
    glm::vec3 position{0}; ///< where it is (world or emitter space, see `ParticleSettings::space`)
    glm::vec3 velocity{0}; ///< metres per second, same space
    float age = 0;         ///< seconds since birth
    float lifetime = 1;    ///< seconds it lives
    float size = 1;        ///< its own size factor
    float rotation = 0;    ///< turn of its quad, radians
    float spin = 0;        ///< radians per second
};

/// A particle emitter: bursts and a steady rate, lifetimes, speed and spread, gravity and drag, size and
/// colour over life, additive or alpha blending, world or local space. Simulated in `update` on scaled time
/// and drawn by the renderer (instanced, sorted far to near within the emitter).
class ParticleSystem : public Behaviour {
public:
    ParticleSystem() = default;
    /// An emitter with these settings; `seed` 0 draws one from the world's random source.
    explicit ParticleSystem(ParticleSettings settings, std::uint32_t seed = 0);
    /// The settings (change them in place).
    ParticleSettings& settings() { return settings_; }
    /// The settings.
    const ParticleSettings& settings() const { return settings_; }
    /// Starts (or restarts) a run; live particles stay.
    void play();
    /// Stops emitting; live particles finish their lives (all of them go at once with `clear`).
    void stop();
    /// Removes every live particle.
    void clear() { particles_.clear(); }
    /// Emits `count` particles now.
    void emit(int count);
    /// Whether the emitter is running (emitting).
    bool isPlaying() const { return playing_; }
    /// Whether it is running or still has live particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    /// Seconds into the current run.
    float time() const { return time_; }
    /// The live particles, oldest first.
    const std::vector<Particle>& particles() const { return particles_; }
    /// Particles emitted since creation.
    std::uint64_t emittedCount() const { return emitted_; }
    /// Advances the emitter by `dt` seconds (the frame's update calls it with the scaled time step).
    void simulate(float dt);
    /// The colour of a particle at a fraction of its life.
    glm::vec4 colorAt(float lifeFraction) const;
    /// The diameter of a particle at a fraction of its life (before its own size factor).
    float sizeAt(float lifeFraction) const;
    /// Emitter-space to world matrix used for local-space particles and emission.
    glm::mat4 emitterMatrix() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void spawnOne();
    float random(float lo, float hi);
    ParticleSettings settings_;
    std::uint32_t seed_ = 0;
    std::mt19937 rng_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    std::size_t nextBurst_ = 0;
    std::uint64_t emitted_ = 0;
};

/// The emitters drawn now (enabled and active), in the order they became so.
const std::vector<ParticleSystem*>& activeParticleSystems();

} // namespace engine
