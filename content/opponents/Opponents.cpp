#include "content/opponents/Opponents.h"

#include <algorithm>
#include <utility>

#include "content/city/City.h"
#include "content/common/RigBodies.h"
#include "content/opponents/SidewalkWalker.h"
#include "engine/animation/Animator.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/animation/RigParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Application.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/ai/CivilianAiController.h"
#include "game/ai/HumanoidAi.h"
#include "game/ai/LegacyEnemyAi.h"
#include "game/gameplay/CustomBulletScript.h"
#include "game/gameplay/DestroyByTimeExtended.h"

namespace content::opponents {

using engine::GameObject;
using engine::Transform;

namespace {

// Soldiers built in the active scene so far: numbering starts again in every scene.
int nextSoldierNumber() {
    static engine::ClassWide<std::pair<int, int>> counter;
    auto& [scene, count] = counter.get();
    const int active = engine::SceneManager::getActiveScene().handle;
    if (scene != active) {
        scene = active;
        count = 0;
    }
    return ++count;
}

Transform* childNamed(Transform* t, std::string_view name) {
    return engine::rig::findNode(t, name);
}

// A person: the model of that name under `root`, driven by the humanoid rig (a model without the
// named limbs falls back to the built-in figure), a standing body and a navigation agent.
void person(GameObject* root, const std::string& model, float speed) {
    GameObject* look =
        engine::Model::loadNamed(model)->instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0), root->transform());
    look->transform()->setLocalPosition(glm::vec3(0));
    look->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    if (!engine::HumanoidRig::attach(root)) common::RigBodies::humanoid(root);
    auto* body = root->addComponent<engine::CapsuleCollider>();
    body->setRadius(0.35f);
    body->setHeight(1.8f);
    body->setCenter({0, 0.9f, 0});
    root->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    auto* agent = root->addComponent<engine::NavMeshAgent>();
    agent->setSpeed(speed);
    agent->setRadius(0.4f);
    agent->setAngularSpeed(360.f);
}

// The yellow streak a soldier's shot leaves on its way to what it hit.
engine::Prefab tracer() {
    return engine::Prefab("enemyTracer", [] {
        auto* go = GameObject::create("enemyTracer");
        go->transform()->setLocalScale({0.06f, 0.06f, 1.1f});
        const glm::vec4 colour{1.f, 0.85f, 0.35f, 1};
        auto* mr = go->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Capsule, colour);
        mr->material().unlit = true;
        mr->material().emission = glm::vec3(colour) * 2.f;
        auto* b = go->addComponent<game::CustomBulletScript>();
        b->speed = 90.f;
        b->damage = 0;
        return go;
    });
}

// A one-shot effect preset that is gone after `lifetime` seconds at the latest.
engine::Prefab effect(const std::string& name, float lifetime) {
    return engine::Prefab(name, [name, lifetime] {
        GameObject* go = engine::ParticlePresets::spawn(name);
        if (!go) go = GameObject::create(name);
        go->addComponent<game::DestroyByTimeExtended>()->lifeTime = lifetime;
        return go;
    });
}

std::shared_ptr<engine::AudioClip> sound(const char* name) {
    return engine::AudioClip::load(engine::Application::dataPath() / "sounds" / (std::string(name) + ".wav"));
}

GameObject* buildSoldier(int look, bool legacy) {
    auto* root = GameObject::create("Enemy" + std::to_string(nextSoldierNumber()));
    root->setTag("Enemy");
    const int n = ((look % kSoldierLooks) + kSoldierLooks) % kSoldierLooks;
    person(root, "soldier_" + std::to_string(n), 3.4f);
    auto* agent = root->getComponent<engine::NavMeshAgent>();
    agent->setStoppingDistance(3.f);

    auto* gun = root->addComponent<engine::AudioSource>();
    gun->setClip(sound("shot"));
    gun->setVolume(0.55f);
    gun->setPitch(0.8f + 0.1f * static_cast<float>(n));

    game::Enemy* ai = nullptr;
    game::HumanoidAi* humanoid = nullptr;
    if (legacy) {
        // the car game's soldier plays named clips on its rig rather than the animator's states
        if (auto* animator = root->getComponent<engine::Animator>()) animator->setEnabled(false);
        auto* clips = root->addComponent<engine::LegacyAnimation>();
        clips->addClip({"idle", "idle", 3.f});
        clips->addClip({"walk", "walk"});
        clips->addClip({"shootRocket", "shoot", 0.5f});
        clips->addClip({"death", "dead", 0.9f, engine::WrapMode::ClampForever});
        clips->setDefaultClip("idle");
        ai = root->addComponent<game::LegacyEnemyAi>();
        ai->animType = game::AnimationType::Legacy;
    } else {
        humanoid = root->addComponent<game::HumanoidAi>();
        ai = humanoid;
    }
    ai->totalHealth = 60;
    // tuned on foot in the city: a soldier alone costs the robot some 2 health a second while it stands in
    // the open; four of them bring it down in about 15 s, six rifle hits bring one of them down
    ai->damage = 2;
    ai->fireRate = 0.6f;
    ai->attackDistance = 16.f;
    ai->detectDistance = 35.f;
    ai->tagToDetect = "Player";
    ai->bullet = tracer();
    ai->flashEffect = effect("muzzleFlash", 0.4f);
    ai->hitEffect = effect("sparks", 0.8f);
    Transform* t = root->transform();
    ai->head = childNamed(t, "head");
    // the rifle's muzzle: the model's node if it has one, else a point ahead of the right hand
    Transform* muzzle = childNamed(t, "muzzle");
    if (!muzzle) {
        Transform* hand = childNamed(t, "rightHand");
        muzzle = engine::rig::makeBone("muzzle", hand ? hand : t, {0, -0.5f, 0.05f});
    }
    // the flash the muzzle shows while a shot is out
    Transform* flash = engine::rig::makeBone("muzzleFlash", muzzle, {0, 0, 0});
    auto* glow = flash->gameObject()->addComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere,
                                                                         glm::vec4(1.f, 0.8f, 0.3f, 1));
    glow->material().unlit = true;
    glow->material().emission = {3.f, 2.2f, 0.8f};
    flash->setLocalScale(glm::vec3(0.16f));
    flash->gameObject()->setActive(false);
    ai->bulletSpwnPoint = {muzzle};
    ai->muzzleFlash = {flash};
    if (!humanoid) return root;
    humanoid->ifFollowOnHit = true;
    humanoid->isMale = n != 2;
    humanoid->bloodParticle = effect("blood", 1.2f);
    humanoid->bloodParticlePosition = childNamed(t, "chest");
    // the left hand holds the rifle's fore-end, half way along the barrel
    if (Transform* hand = childNamed(t, "rightHand")) {
        humanoid->leftHandIk = engine::rig::makeBone("leftHandIk", hand, {0, -0.3f, 0.04f});
        humanoid->rightHandIk = hand;
        humanoid->useIK = true;
        humanoid->useLeftIk = true;
    }
    return root;
}

GameObject* buildCivilian(int look) {
    auto* root = GameObject::create("Civilian");
    root->setTag("Civilian");
    const int n = ((look % kCivilianLooks) + kCivilianLooks) % kCivilianLooks;
    person(root, "civilian_" + std::to_string(n), engine::Random::range(1.1f, 1.7f));
    root->getComponent<engine::NavMeshAgent>()->setStoppingDistance(0.3f);
    root->addComponent<engine::AudioSource>();
    root->addComponent<game::CivilianAiController>()->health = 30;
    root->addComponent<SidewalkWalker>();
    return root;
}

} // namespace

engine::Prefab soldierTemplate(int look) {
    return engine::Prefab("Enemy", [look] { return buildSoldier(look, false); });
}

engine::Prefab legacySoldierTemplate(int look) {
    return engine::Prefab("Enemy", [look] { return buildSoldier(look, true); });
}

std::vector<engine::Prefab> soldierTemplates() {
    std::vector<engine::Prefab> out;
    for (int k = 0; k < kSoldierLooks; ++k)
        out.push_back(soldierTemplate(k));
    return out;
}

GameObject* spawnSoldier(const engine::Prefab& prefab, int number, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent) {
    GameObject* go = engine::instantiate(prefab, position, rotation, parent);
    if (go) go->setName("Enemy" + std::to_string(number));
    return go;
}

engine::Prefab civilianTemplate(int look) {
    return engine::Prefab("Civilian", [look] { return buildCivilian(look); });
}

std::vector<GameObject*> spawnCivilians(const city::City& city, int count) {
    std::vector<GameObject*> out;
    const auto& loops = city.layout().loopSet(city::CitySets::patrolRoutes);
    if (count <= 0 || loops.empty()) return out;
    auto* group = GameObject::create("Civilians");
    for (int k = 0; k < count; ++k) {
        const auto& loop = loops[static_cast<std::size_t>(k) % loops.size()];
        if (loop.empty()) continue;
        const int start = engine::Random::range(0, static_cast<int>(loop.size()));
        // every other walker goes round the other way
        std::vector<glm::vec3> route = loop;
        if (k % 2 == 1) std::reverse(route.begin(), route.end());
        const int from = k % 2 == 1 ? static_cast<int>(route.size()) - 1 - start : start;
        GameObject* c = engine::instantiate(civilianTemplate(k), route[static_cast<std::size_t>(from)],
                                            glm::quat(1, 0, 0, 0), group->transform());
        if (!c) continue; // the template could not be built (an error line says why)
        c->setName("Civilian" + std::to_string(k + 1));
        if (auto* w = c->getComponent<SidewalkWalker>()) {
            w->route = std::move(route);
            w->next = (from + 1) % static_cast<int>(w->route.size());
        }
        out.push_back(c);
    }
    return out;
}

} // namespace content::opponents
