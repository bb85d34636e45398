/*
 * Simulates particle emitters on the CPU and keeps the list of enabled ones. Awake seeds the
 * generator and may start a run; each update then calls simulate, which ages and moves live
 * particles before emitting new ones through spawnOne. The run's clock, the fractional particle
 * carry and the next burst index persist between steps, and play resets them together. colorAt and
 * sizeAt leave particles unchanged and are evaluated from a fraction of life.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {
ClassWide<std::vector<ParticleSystem*>>& registry() {
    static ClassWide<std::vector<ParticleSystem*>> r;
    return r;
}

// A unit direction inside a cone of `spreadDeg` half-angle around `axis`.
glm::vec3 coneDirection(glm::vec3 axis, float spreadDeg, float u, float v) {
    axis = glm::length(axis) > 1e-6f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const float cosMax = std::cos(glm::radians(std::clamp(spreadDeg, 0.f, 180.f)));
    // With a spread of 90, cosMax is 0 and u = 0.5 gives cosT = 0.5, which is 60 degrees off the
    // axis. Drawing the angle itself evenly would crowd particles around the axis.
    const float cosT = 1 - u * (1 - cosMax); // even over the cap's area
    const float sinT = std::sqrt(std::max(0.f, 1 - cosT * cosT));
    const float phi = v * glm::two_pi<float>();
    // A nearly vertical axis makes the cross product with up collapse towards zero, so a fixed
    // side vector is used there.
    const glm::vec3 side =
        std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(side, axis);
    return axis * cosT + (side * std::cos(phi) + up * std::sin(phi)) * sinT;
}
} // namespace

const std::vector<ParticleSystem*>& activeParticleSystems() {
    return registry().get();
}

ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint32_t seed)
    : settings_(std::move(settings)), seed_(seed) {}

void ParticleSystem::awake() {
    // A nonzero seed makes the emitter's random draws repeatable; 0 asks for a random seed of at
    // least 1.
    rng_.seed(seed_ ? seed_ : static_cast<std::uint32_t>(Random::range(1, 0x7fffffff)));
    if (settings_.playOnAwake) play();
}

void ParticleSystem::onEnable() {
    auto& v = registry().get();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void ParticleSystem::onDisable() {
    auto& v = registry().get();
    if (auto it = std::find(v.begin(), v.end(), this); it != v.end()) v.erase(it);
}

void ParticleSystem::play() {
    playing_ = true;
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // simulate walks the bursts with one index and stops at the first that is not yet due, so they
    // must be in time order. Bursts edited during a run are not sorted again until the next play.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::stop() {
    playing_ = false;
}

float ParticleSystem::random(float lo, float hi) {
    std::uniform_real_distribution<float> d(0.f, 1.f);
    return lo + (hi - lo) * d(rng_);
}

glm::mat4 ParticleSystem::emitterMatrix() const {
    return transform()->localToWorldMatrix();
}

void ParticleSystem::spawnOne() {
    // At the limit the particle is dropped, not postponed, and emittedCount does not include it.
    if (int(particles_.size()) >= settings_.maxParticles) return;
    const ParticleSettings& s = settings_;
    Particle p;
    glm::vec3 offset(0);
    if (s.radius > 0) {
        glm::vec3 d = coneDirection({0, 1, 0}, 180, random(0, 1), random(0, 1));
        // The cube root fills the sphere evenly by volume: a draw of 0.125 lands at half the
        // radius, inside which one eighth of the volume lies.
        offset = d * s.radius * std::cbrt(random(0, 1));
    }
    glm::vec3 dir = coneDirection(s.direction, s.spread, random(0, 1), random(0, 1));
    const float speed = random(s.speedMin, s.speedMax);
    if (s.space == ParticleSpace::World) {
        const glm::mat4 m = emitterMatrix();
        p.position = glm::vec3(m * glm::vec4(offset, 1));
        // The w of 0 leaves out the emitter's translation, and normalising removes its scale, so
        // speed stays in metres per second.
        const glm::vec3 wd = glm::vec3(m * glm::vec4(dir, 0));
        p.velocity = (glm::length(wd) > 1e-6f ? glm::normalize(wd) : dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.lifetime = std::max(0.01f, random(s.lifetimeMin, s.lifetimeMax));
    p.size = 1 + random(-s.sizeJitter, s.sizeJitter);
    p.rotation = random(0, glm::two_pi<float>());
    p.spin = glm::radians(random(-s.spin, s.spin));
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawnOne();
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // age and move the live particles, dropping those whose life is over
    const glm::vec3 g = settings_.space == ParticleSpace::World
                            ? settings_.gravity
                            : glm::vec3(glm::inverse(emitterMatrix()) * glm::vec4(settings_.gravity, 0));
    // Clamped so that a long step cannot reverse the motion: drag 2.5 over 0.5 seconds would
    // otherwise give -0.25.
    const float keep = std::max(0.f, 1 - settings_.drag * dt);
    std::erase_if(particles_, [&](Particle& p) {
        p.age += dt;
        if (p.age >= p.lifetime) return true;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        return false;
    });
    if (!playing_) return;
    // emission over the part of the run this step covers
    float remaining = dt;
    // Splits the step where a run ends. With duration 1, time 0.9 and dt 0.25, it covers 0.1,
    // wraps to 0 and then covers 0.15.
    while (playing_ && remaining > 0) {
        const float step = std::min(remaining, std::max(0.f, settings_.duration - time_));
        const float end = time_ + step;
        while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= end) {
            emit(settings_.bursts[nextBurst_].count);
            ++nextBurst_;
        }
        // Carries the fraction over: rate 14 at 60 Hz adds about 0.23 per step, so the first
        // particle comes on the fifth step.
        rateCarry_ += settings_.rate * step;
        const int n = int(rateCarry_);
        rateCarry_ -= float(n);
        emit(n);
        time_ = end;
        remaining -= step;
        if (time_ >= settings_.duration) {
            // A looping emitter with duration 0 stops here as well, since it could never use up
            // the remaining time.
            if (settings_.looping && settings_.duration > 0) {
                time_ = 0;
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
        if (step <= 0 && !settings_.looping) break;
    }
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
    if (settings_.destroyWhenFinished && !isAlive()) engine::destroy(gameObject());
}

glm::vec4 ParticleSystem::colorAt(float t) const {
    const auto& keys = settings_.colors;
    if (keys.empty()) return {1, 1, 1, 1};
    if (t <= keys.front().time) return keys.front().color;
    // Keys must be in ascending time order. For fire, t = 0.36 lies halfway between 0.12 and 0.6,
    // giving an alpha of 0.775.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            // The floor avoids dividing by zero when two keys share a time.
            const float span = std::max(1e-6f, keys[i].time - keys[i - 1].time);
            return glm::mix(keys[i - 1].color, keys[i].color, (t - keys[i - 1].time) / span);
        }
    return keys.back().color;
}

float ParticleSystem::sizeAt(float t) const {
    return glm::mix(settings_.sizeStart, settings_.sizeEnd, std::clamp(t, 0.f, 1.f));
}

} // namespace engine
