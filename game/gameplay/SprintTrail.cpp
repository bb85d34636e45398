/*
 * Builds and switches the particle emitters of a sprint trail. create() makes a hidden trail
 * object and hangs one emitter on each of three body nodes, keeping references to them in the
 * component. Showing or hiding the trail object then runs onEnable() or onDisable(), which start
 * and stop those emitters.
 */
#include "game/gameplay/SprintTrail.h"

#include "engine/animation/RigParts.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

namespace {

// A stream of short-lived glowing puffs that stay where they were emitted: a streak behind a moving part.
engine::ParticleSettings streak(float rate, float size, glm::vec3 direction, float speed, float alpha) {
    engine::ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.rate = rate;
    s.lifetimeMin = 0.3f, s.lifetimeMax = 0.5f;
    // Puffs leave at 60 to 100 percent of the given speed: 3.5 gives 2.1 to 3.5.
    s.speedMin = speed * 0.6f, s.speedMax = speed;
    s.direction = direction;
    s.spread = 10;
    s.radius = 0.07f;
    s.drag = 1.5f;
    s.sizeStart = size, s.sizeEnd = size * 0.15f;
    s.sizeJitter = 0.25f;
    s.stretch = 0.06f; // drawn as streaks along their drift
    s.colors = {
        {0, {0.45f, 0.8f, 1, alpha}}, {0.35f, {0.15f, 0.45f, 1, alpha * 0.7f}}, {1, {0.1f, 0.15f, 0.9f, 0}}};
    s.blend = engine::ParticleBlend::Additive;
    // World space leaves emitted puffs behind as the bone moves on; in local space they would
    // travel with it and draw no streak.
    s.space = engine::ParticleSpace::World;
    s.playOnAwake = false;
    s.softness = 0.8f;
    return s;
}

} // namespace

engine::GameObject* SprintTrail::create(engine::GameObject* character) {
    auto* go = engine::GameObject::create("sprintTrail");
    // Hidden before the component is added, so onEnable() first runs when the emitter list is
    // filled.
    go->setActive(false);
    auto* trail = go->addComponent<SprintTrail>();
    struct Spot {
        const char* bone;
        engine::ParticleSettings settings;
    };
    // the feet leave low streaks; the back throws a wider jet out behind and a little up
    const Spot spots[] = {{"leftFoot", streak(110, 0.22f, {0, 0.15f, -1}, 1.f, 0.8f)},
                          {"rightFoot", streak(110, 0.22f, {0, 0.15f, -1}, 1.f, 0.8f)},
                          {"chest", streak(60, 0.2f, {0, 0.3f, -1}, 3.5f, 0.45f)}};
    for (const Spot& spot : spots) {
        engine::Transform* at = engine::rig::findNode(character->transform(), spot.bone);
        if (!at) at = character->transform();
        auto* e = engine::GameObject::create(std::string("sprintTrail ") + spot.bone);
        // The emitters hang under the character's nodes, not under the trail object, so hiding the
        // trail does not hide them and onDisable() has to stop them.
        e->transform()->setParent(at, false);
        if (std::string_view(spot.bone) == "chest") e->transform()->setLocalPosition({0, 0.3f, -0.25f});
        trail->emitters.push_back(e->addComponent<engine::ParticleSystem>(spot.settings));
    }
    return go;
}

void SprintTrail::onEnable() {
    for (auto& e : emitters)
        if (e && !e->isPlaying()) e->play();
}

void SprintTrail::onDisable() {
    for (auto& e : emitters)
        if (e) e->stop();
}

} // namespace game
