/*
 * Turns effect names into game objects that carry particle emitters. One settings function per
 * emitter fills a `ParticleSettings`, and `partsOf` maps a name to one or more of them, main
 * emitter first. `prefab` captures that list in a builder, `spawn` instantiates it, and
 * `spawnAlong` spawns and then reshapes the new emitters to suit a path. The main emitter's
 * `looping` flag decides cleanup: a lone one-shot emitter destroys its own object, a one-shot
 * group is watched by `ParticleEffect`, and looping effects stay.
 */
#include "engine/particles/ParticlePresets.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Shared by `sparks` and `blood`; `debris` inherits it because it starts from `sparks()`.
constexpr glm::vec3 kGravity{0, -9.81f, 0};

// Leaves `rate` at 0, so a preset built on this emits only through its `bursts`, and each burst
// time has to fall within `duration`.
ParticleSettings oneShot(float duration) {
    ParticleSettings s;
    s.duration = duration;
    s.looping = false;
    return s;
}

ParticleSettings muzzleFlash() {
    ParticleSettings s = oneShot(0.05f);
    s.bursts = {{0, 14}};
    s.lifetimeMin = 0.04f, s.lifetimeMax = 0.09f;
    s.speedMin = 2, s.speedMax = 9;
    s.direction = {0, 0, 1};
    s.spread = 14;
    s.sizeStart = 0.32f, s.sizeEnd = 0.06f;
    s.sizeJitter = 0.3f;
    s.colors = {{0, {1, 0.97f, 0.8f, 1}}, {0.5f, {1, 0.7f, 0.25f, 0.9f}}, {1, {1, 0.35f, 0.05f, 0}}};
    // Local space keeps the flash attached to the emitter while it moves, rather than leaving it
    // behind in the world.
    s.space = ParticleSpace::Local;
    s.softness = 0.6f;
    return s;
}

ParticleSettings sparks() {
    ParticleSettings s = oneShot(0.05f);
    s.bursts = {{0, 28}};
    s.lifetimeMin = 0.2f, s.lifetimeMax = 0.55f;
    s.speedMin = 4, s.speedMax = 11;
    s.direction = {0, 0, 1};
    s.spread = 65;
    s.gravity = kGravity;
    s.drag = 0.5f;
    s.sizeStart = 0.05f, s.sizeEnd = 0.02f;
    // Seconds of travel, so streak length follows speed: 4 to 11 m/s gives about 0.14 to 0.39 m.
    s.stretch = 0.035f;
    s.colors = {{0, {1, 1, 0.85f, 1}}, {0.4f, {1, 0.75f, 0.3f, 1}}, {1, {1, 0.3f, 0.05f, 0}}};
    s.softness = 0.3f;
    return s;
}

// one bright streak flying along the forward axis; `spawnAlong` fits its flight to a path
ParticleSettings tracer() {
    ParticleSettings s = oneShot(0.01f);
    s.bursts = {{0, 1}};
    s.lifetimeMin = s.lifetimeMax = 0.06f;
    s.speedMin = s.speedMax = 320;
    s.direction = {0, 0, 1};
    s.spread = 0;
    s.sizeStart = s.sizeEnd = 0.05f;
    // At 320 m/s this makes a streak of 6.4 m, the length `spawnAlong` starts from.
    s.stretch = 0.02f;
    s.colors = {{0, {1, 0.85f, 0.3f, 1}}, {1, {1, 0.7f, 0.2f, 0.8f}}};
    s.softness = 0.2f;
    return s;
}

ParticleSettings blood() {
    ParticleSettings s = oneShot(0.05f);
    s.bursts = {{0, 34}};
    s.lifetimeMin = 0.35f, s.lifetimeMax = 0.8f;
    s.speedMin = 1.2f, s.speedMax = 4.5f;
    s.direction = {0, 0.3f, 1};
    s.spread = 40;
    s.gravity = kGravity;
    s.sizeStart = 0.09f, s.sizeEnd = 0.05f;
    s.sizeJitter = 0.5f;
    s.colors = {{0, {0.55f, 0.02f, 0.02f, 1}}, {0.7f, {0.4f, 0.0f, 0.0f, 0.9f}}, {1, {0.3f, 0, 0, 0}}};
    // Additive blending can only brighten the picture, so dark red needs alpha blending to show as
    // dark.
    s.blend = ParticleBlend::Alpha;
    s.softness = 0.25f;
    return s;
}

ParticleSettings smoke() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    // With lives of at most 4 s, about 56 particles are alive at once, far below the default
    // `maxParticles` of 500.
    s.rate = 14;
    s.lifetimeMin = 2.5f, s.lifetimeMax = 4;
    s.speedMin = 0.4f, s.speedMax = 1.1f;
    s.direction = {0, 1, 0};
    s.spread = 14;
    s.radius = 0.3f;
    // Acts as lift plus a sideways drift along world x, whatever way the emitter is turned.
    s.gravity = {0.25f, 0.45f, 0};
    s.drag = 0.3f;
    s.sizeStart = 0.7f, s.sizeEnd = 3;
    s.sizeJitter = 0.25f;
    s.spin = 35;
    s.colors = {
        {0, {0.3f, 0.3f, 0.32f, 0}}, {0.12f, {0.32f, 0.32f, 0.34f, 0.55f}}, {1, {0.5f, 0.5f, 0.52f, 0}}};
    s.blend = ParticleBlend::Alpha;
    s.softness = 1;
    return s;
}

ParticleSettings fire() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.rate = 50;
    s.lifetimeMin = 0.45f, s.lifetimeMax = 0.9f;
    s.speedMin = 0.6f, s.speedMax = 1.6f;
    s.direction = {0, 1, 0};
    s.spread = 12;
    s.radius = 0.28f;
    s.gravity = {0, 1.6f, 0};
    s.sizeStart = 0.85f, s.sizeEnd = 0.2f;
    s.sizeJitter = 0.3f;
    s.spin = 90;
    s.colors = {{0, {1, 0.85f, 0.45f, 0}},
                {0.12f, {1, 0.6f, 0.15f, 0.95f}},
                {0.6f, {0.85f, 0.2f, 0.03f, 0.6f}},
                {1, {0.3f, 0.05f, 0.0f, 0}}};
    s.softness = 0.9f;
    return s;
}

ParticleSettings fireball() {
    ParticleSettings s = oneShot(0.1f);
    s.bursts = {{0, 28}};
    s.lifetimeMin = 0.4f, s.lifetimeMax = 0.9f;
    s.speedMin = 2, s.speedMax = 7;
    s.direction = {0, 1, 0};
    s.spread = 110;
    // Also read by `prefab`, which raises group emitters with a radius of 0.5 or more; a smaller
    // value would leave the fireball centred on the spawn point.
    s.radius = 0.5f;
    s.drag = 2.5f;
    s.gravity = {0, 2.5f, 0};
    s.sizeStart = 1.1f, s.sizeEnd = 2.6f;
    s.sizeJitter = 0.3f;
    s.spin = 60;
    s.colors = {{0, {1, 0.9f, 0.6f, 0.8f}},
                {0.2f, {1, 0.5f, 0.12f, 0.55f}},
                {0.6f, {0.6f, 0.12f, 0.02f, 0.3f}},
                {1, {0.1f, 0.02f, 0, 0}}};
    s.softness = 0.9f;
    return s;
}

ParticleSettings debris() {
    // Keeps the gravity, drag, colours and softness of `sparks`, so a change to those there alters
    // the explosion too.
    ParticleSettings s = sparks();
    s.bursts = {{0, 40}};
    s.direction = {0, 1, 0};
    s.spread = 80;
    s.speedMin = 8, s.speedMax = 18;
    s.lifetimeMin = 0.5f, s.lifetimeMax = 1.2f;
    s.sizeStart = 0.1f, s.sizeEnd = 0.04f;
    s.stretch = 0.03f;
    return s;
}

ParticleSettings explosionSmoke() {
    ParticleSettings s = oneShot(0.3f);
    // Starts just after the fireball and must stay below the 0.3 s duration.
    s.bursts = {{0.05f, 22}};
    s.lifetimeMin = 2, s.lifetimeMax = 3.5f;
    s.speedMin = 1.5f, s.speedMax = 4;
    s.direction = {0, 1, 0};
    s.spread = 70; // the cloud billows up and out, not into the ground
    s.radius = 0.8f;
    s.drag = 1.2f;
    s.gravity = {0, 1.2f, 0};
    s.sizeStart = 1.2f, s.sizeEnd = 3.6f;
    s.sizeJitter = 0.3f;
    s.spin = 25;
    s.colors = {
        {0, {0.15f, 0.13f, 0.12f, 0}}, {0.15f, {0.18f, 0.16f, 0.15f, 0.65f}}, {1, {0.35f, 0.35f, 0.36f, 0}}};
    s.blend = ParticleBlend::Alpha;
    s.softness = 1;
    return s;
}

ParticleSettings transformationRing() {
    ParticleSettings s = oneShot(0.05f);
    s.bursts = {{0, 90}};
    s.lifetimeMin = 0.5f, s.lifetimeMax = 0.9f;
    s.speedMin = 5, s.speedMax = 7;
    s.direction = {0, 1, 0};
    s.spread = 90; // out across the ground in a ring
    s.radius = 0.2f;
    s.drag = 2.5f;
    s.sizeStart = 0.3f, s.sizeEnd = 0.05f;
    s.stretch = 0.05f;
    s.colors = {{0, {0.85f, 0.95f, 1, 1}}, {0.4f, {0.3f, 0.65f, 1, 1}}, {1, {0.1f, 0.2f, 1, 0}}};
    s.softness = 0.5f;
    return s;
}

ParticleSettings transformationFlash() {
    ParticleSettings s = oneShot(0.05f);
    s.bursts = {{0, 8}};
    s.lifetimeMin = 0.25f, s.lifetimeMax = 0.4f;
    s.speedMin = 0, s.speedMax = 0.5f;
    s.spread = 180;
    s.radius = 0.5f;
    s.sizeStart = 1.5f, s.sizeEnd = 4;
    s.colors = {{0, {0.8f, 0.9f, 1, 0.9f}}, {1, {0.2f, 0.4f, 1, 0}}};
    s.softness = 1;
    return s;
}

ParticleSettings dust() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.rate = 32;
    s.lifetimeMin = 0.8f, s.lifetimeMax = 1.6f;
    s.speedMin = 0.6f, s.speedMax = 1.8f;
    s.direction = {0, 0.5f, -1};
    s.spread = 35;
    s.radius = 0.2f;
    s.gravity = {0, 0.3f, 0};
    s.drag = 1.2f;
    s.sizeStart = 0.4f, s.sizeEnd = 1.8f;
    s.sizeJitter = 0.3f;
    s.spin = 40;
    s.colors = {
        {0, {0.62f, 0.57f, 0.48f, 0}}, {0.15f, {0.62f, 0.57f, 0.48f, 0.5f}}, {1, {0.7f, 0.66f, 0.6f, 0}}};
    s.blend = ParticleBlend::Alpha;
    s.softness = 1;
    return s;
}

// The name is used for the child object in a group only; a lone emitter sits on the root, which is
// named after the preset.
struct Part {
    const char* name;
    ParticleSettings settings;
};

// The emitters of a preset, the main one first.
std::vector<Part> partsOf(std::string_view name) {
    if (name == "muzzleFlash") return {{"flash", muzzleFlash()}};
    if (name == "sparks") return {{"sparks", sparks()}};
    if (name == "blood") return {{"blood", blood()}};
    if (name == "tracer") return {{"tracer", tracer()}};
    if (name == "smoke") return {{"smoke", smoke()}};
    if (name == "fire") {
        // A thinner copy of the smoke preset: 5 per second living up to 4 s is about 20 puffs over
        // the flames.
        ParticleSettings wisps = smoke();
        wisps.rate = 5;
        wisps.sizeStart = 0.5f;
        wisps.sizeEnd = 2.2f;
        return {{"flames", fire()}, {"smoke", wisps}};
    }
    if (name == "explosion")
        return {{"fireball", fireball()}, {"debris", debris()}, {"smoke", explosionSmoke()}};
    if (name == "transformation") return {{"ring", transformationRing()}, {"flash", transformationFlash()}};
    if (name == "dust") return {{"dust", dust()}};
    // An empty list marks an unknown name; `settings` and `prefab` both test for it.
    return {};
}

} // namespace

// One emitter still alive keeps the whole object. In the explosion the smoke lasts longest, up to
// about 3.55 s (burst at 0.05 s, life up to 3.5 s). An object with no emitters is destroyed on the
// first update.
void ParticleEffect::update() {
    for (ParticleSystem* p : gameObject()->getComponentsInChildren<ParticleSystem>(true))
        if (p->isAlive()) return;
    engine::destroy(gameObject());
}

const std::vector<std::string>& ParticlePresets::names() {
    // Kept by hand beside `partsOf`: a new preset needs both a name here and a branch there.
    static const std::vector<std::string> all = {"muzzleFlash", "sparks",         "blood", "smoke", "fire",
                                                 "explosion",   "transformation", "dust",  "tracer"};
    return all;
}

// Hands out a copy with `destroyWhenFinished` still false, since only `prefab` sets that flag.
std::optional<ParticleSettings> ParticlePresets::settings(std::string_view name) {
    auto parts = partsOf(name);
    if (parts.empty()) return std::nullopt;
    return parts.front().settings;
}

GameObject* ParticlePresets::spawn(std::string_view name, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
    const Prefab p = prefab(name);
    if (!p.valid()) {
        Log::error("Particles: there is no effect named '" + std::string(name) + "'");
        return nullptr;
    }
    return instantiate(p, position, rotation, parent);
}

GameObject* ParticlePresets::spawnAlong(std::string_view name, const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    // A path shorter than 0.1 mm has no usable direction, so +z stands in and the division by a
    // near-zero length is avoided.
    const glm::vec3 dir = length > 1e-4f ? path / length : glm::vec3(0, 0, 1);
    // `quatLookAt` points -z along its argument, so passing `-dir` turns the object's +z, the
    // presets' forward, along the path.
    GameObject* o = spawn(name, from, glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
    if (!o) return nullptr;
    for (ParticleSystem* p : o->getComponentsInChildren<ParticleSystem>()) {
        ParticleSettings& s = p->settings();
        // the streak (centred on its particle) starts half its length ahead of `from` and stays within the
        // path; it flies at the preset's speed, slower where the path is too short to show it for the
        // preset's shortest life, and is gone when its head reaches `to`
        const float streak = std::min(s.speedMax * s.stretch, length);
        // The distance the streak's centre may cover. For a tracer on a 10 m path the streak is
        // 6.4 m, which leaves 3.6 m; on a path of 6.4 m or less it is 0.
        const float travel = length - streak;
        const float life = std::max(s.lifetimeMin, 0.01f);
        // In the 10 m case 3.6 / 0.06 gives 60 m/s; a 100 m path is capped at 320. The floor of 1
        // keeps the divisions below away from zero, and the inner `max` keeps the clamp's bounds
        // in order.
        const float speed = std::clamp(travel / life, 1.f, std::max(s.speedMax, 1.f));
        s.speedMin = s.speedMax = speed;
        // Stretch is in seconds, so it is recomputed to keep the same length at the new speed: 6.4
        // / 60 is about 0.107 s.
        s.stretch = streak / speed;
        // Long paths need more than the shortest life: at 100 m, 93.6 / 320 is about 0.29 s.
        s.lifetimeMin = s.lifetimeMax = std::max(travel / speed, life);
        p->transform()->setPosition(from + dir * (streak * 0.5f));
    }
    return o;
}

Prefab ParticlePresets::prefab(std::string_view name) {
    std::vector<Part> parts = partsOf(name);
    // The null builder makes the prefab invalid, which `spawn` detects through `valid()` and
    // reports.
    if (parts.empty()) return Prefab(std::string(name), nullptr);
    const std::string n(name);
    // Captures an owned string and the parts by value, because the builder can run after the
    // memory behind `name` is gone.
    return Prefab(n, [n, parts] {
        GameObject* root = GameObject::create(n);
        // Only the main part is asked, so all parts of a group should agree on looping.
        const bool oneShot = !parts.front().settings.looping;
        if (parts.size() == 1) {
            ParticleSettings s = parts.front().settings;
            s.destroyWhenFinished = oneShot;
            root->addComponent<ParticleSystem>(s);
            return root;
        }
        // Children keep `destroyWhenFinished` off; the group is removed as a whole from the root.
        for (const Part& part : parts) {
            GameObject* child = GameObject::create(part.name);
            child->transform()->setParent(root->transform(), false);
            // clouds start a little above the point so the ground does not cut them off
            if (part.settings.radius >= 0.5f)
                child->transform()->setLocalPosition({0, part.settings.radius, 0});
            child->addComponent<ParticleSystem>(part.settings);
        }
        // Looping groups such as the fire get no watcher and last until something else destroys
        // them.
        if (oneShot) root->addComponent<ParticleEffect>();
        return root;
    });
}

} // namespace engine
