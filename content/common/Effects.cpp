#include "content/common/Effects.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/platform/Application.h"
#include "game/gameplay/DestroyByTimeExtended.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/services/SoundManager.h"
#include "kits/shooter/ShooterManager.h"

namespace content::common {

using engine::GameObject;

std::shared_ptr<engine::AudioClip> clip(const std::string& name) {
    return engine::AudioClip::load(engine::Application::dataPath() / "sounds" / (name + ".wav"));
}

engine::Prefab effect(const std::string& name, float lifetime) {
    return engine::Prefab(name, [name, lifetime] {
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
    engine::Ref<engine::AudioSource> own(fallback);
    return [shot = clip("shot"), hit = clip("hit"), own](const kits::shooter::ShotResult& s) {
        playEffect(shot, own.get());
        const glm::vec3 dir =
            glm::length(s.to - s.from) > 1e-3f ? glm::normalize(s.to - s.from) : glm::vec3(0, 0, 1);
        engine::ParticlePresets::spawn("muzzleFlash", s.from, glm::quatLookAt(-dir, glm::vec3(0, 1, 0)));
        if (!s.hit) return;
        engine::ParticlePresets::spawn("sparks", s.to, glm::quatLookAt(dir, glm::vec3(0, 1, 0)));
        if (s.target && s.target->getComponent<game::PracticeTarget>()) playEffect(hit, own.get());
    };
}

} // namespace content::common
