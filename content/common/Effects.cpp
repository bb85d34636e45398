/*
 * Turns names into sounds and into prefabs for particle effects and projectiles, and supplies the
 * callback that gives a shot its sound and sparks. The prefabs and the callback capture their
 * settings by value, so they can be run long after the call that made them.
 */
#include "content/common/Effects.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/DestroyByTimeExtended.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/services/SoundManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/weapons/Projectile.h"

namespace content::common {

using engine::GameObject;

std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
    return engine::AudioClip::load(engine::Application::dataPath() / "sounds" / (name + ".wav"));
}

engine::Prefab effect(const std::string& name, float lifetime) {
    return engine::Prefab(name, [name, lifetime] {
        // An unknown preset still yields an object, an empty one, so whoever instantiates the
        // effect has something to place and the timer removes it as usual.
        GameObject* go = engine::ParticlePresets::spawn(name);
        if (!go) go = GameObject::create(name);
        go->addComponent<game::DestroyByTimeExtended>()->lifeTime = lifetime;
        return go;
    });
}

void playEffect(const std::shared_ptr<engine::AudioClip>& sound, engine::AudioSource* fallback) {
    if (auto* sounds = game::SoundManager::Instance())
        sounds->EffectsSounds(sound);
    else if (fallback)
        fallback->playOneShot(sound);
}

std::function<void(const kits::shooter::ShotResult&)> shotEffects(engine::AudioSource* fallback) {
    // Held as a `Ref` rather than a raw pointer because the callback may outlive the source; it is
    // read again through `get()` at each shot.
    engine::Ref<engine::AudioSource> own(fallback);
    return [shot = clip("shot"), hit = clip("hit"), own](const kits::shooter::ShotResult& s) {
        playEffect(shot, own.get());
        // A shot of almost no length has no direction, and normalising it would divide by zero, so
        // +z stands in.
        const glm::vec3 dir =
            glm::length(s.to - s.from) > 1e-3f ? glm::normalize(s.to - s.from) : glm::vec3(0, 0, 1);
        // `quatLookAt` turns -z towards its argument. Passing `-dir` therefore points the flash's
        // +z along the shot, while the sparks below get `dir` and point back towards the shooter.
        engine::ParticlePresets::spawn("muzzleFlash", s.from, glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
        if (!s.hit) return;
        engine::ParticlePresets::spawn("sparks", s.to, glm::quatLookAt(dir, glm::vec3(0, 1, 0)));
        if (s.target && s.target->getComponent<game::PracticeTarget>()) playEffect(hit, own.get());
    };
}

engine::Prefab projectile(const std::string& name, glm::vec4 colour, int damage, float radius,
                          glm::vec3 scale, float lifetime, const std::string& burst) {
    return engine::Prefab(name, [=] {
        auto* go = engine::GameObject::create(name);
        go->setTag("Bullet");
        go->transform()->setLocalScale(scale);
        auto* mr = go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Capsule, colour);
        mr->material().unlit = true;
        mr->material().emission = glm::vec3(colour);
        auto* p = go->addComponent<kits::weapons::Projectile>();
        p->damage = damage;
        p->explosionRadius = radius;
        p->explosionForce = 600.f;
        p->lifetime = lifetime;
        p->onExplode = [burst](const glm::vec3& at) { engine::ParticlePresets::spawn(burst, at); };
        return go;
    });
}

} // namespace content::common
