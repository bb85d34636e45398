/*
 * Makes the prefabs of the heavy opponents: walking mechs, rooftop guns and battleships. A
 * template only wraps a builder function; when the prefab is instantiated, the builder creates a
 * numbered root, hangs the model under it, adds colliders and AI, and ties a minimap dot to the
 * AI's death. Guns and ships share the turret helper, which pairs an AI with a flak gun on the
 * part that turns. The caller's target finder is copied into the builders, so it must stay
 * callable for as long as prefabs and opponents use it.
 */
#include "content/opponents/HeavyOpponents.h"

#include <array>
#include <string>
#include <utility>

#include "content/common/Effects.h"
#include "content/common/RigBodies.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/animation/MechRig.h"
#include "engine/animation/RigParts.h"
#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/particles/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "game/ai/FlakGun.h"
#include "game/ai/MechEnemyAi.h"
#include "kits/minimap/MinimapBlip.h"
#include "kits/weapons/Projectile.h"

namespace content::opponents {

using engine::GameObject;
using engine::Transform;

namespace {

// kKinds is the number of kinds and sizes the counter array, so a new kind goes before it.
enum Kind { kMech, kGun, kShip, kKinds };

// Heavy opponents of one kind built in the active scene so far: numbering starts again in every scene.
int nextNumber(Kind kind) {
    // Holds the handle of the last scene seen and a count per kind. Two mechs and a gun built in
    // one scene get 1, 2 and 1; the first build after a scene change clears the counts for every
    // kind. Earlier scenes are not remembered, so going back to one starts at 1 again.
    static engine::ClassWide<std::pair<int, std::array<int, kKinds>>> counter;
    auto& [scene, counts] = counter.get();
    const int active = engine::SceneManager::getActiveScene().handle;
    if (scene != active) {
        scene = active;
        counts.fill(0);
    }
    return ++counts[kind];
}

// A heavy shell: a glowing slug that bursts into an explosion where it lands.
engine::Prefab shell(const std::string& name, int damage, float radius, glm::vec4 colour) {
    return common::projectile(name, colour, damage, radius, {0.35f, 0.35f, 1.2f}, 4.f, "explosion");
}

GameObject* model(const std::string& name, Transform* parent) {
    GameObject* built =
        engine::Model::loadNamed(name)->instantiate(glm::vec3(0), glm::quat(1, 0, 0, 0), parent);
    // The local pose is written once more after parenting, so the model sits exactly on its parent
    // wherever that stands.
    built->transform()->setLocalPosition(glm::vec3(0));
    built->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    return built;
}

// A turret of a gun or a ship: the opponent that turns after the target, and the shells it fires.
game::MechEnemyAi* turret(Transform* node, Transform* muzzle, int health, TargetFinder findTarget,
                          game::MechEnemyAi* carrier) {
    // A null carrier means the turret stands alone, as on the rooftop gun; a ship passes its hull,
    // which the flak gun keeps beside its own AI.
    auto* ai = node->gameObject()->addComponent<game::MechEnemyAi>();
    ai->modelType = game::ModelType::antiAircraft;
    ai->player = game::CurrentPlayer::jet;
    ai->health = {health, health};
    ai->findTarget = std::move(findTarget);
    auto* gun = node->gameObject()->addComponent<game::FlakGun>();
    gun->gun = ai;
    gun->carrier = carrier;
    // A model without the muzzle node still works: the shells then start from the turret node.
    gun->muzzle = muzzle ? muzzle : node;
    gun->shell = shell("flak", 12, 3.f, {1.f, 0.55f, 0.15f, 1});
    return ai;
}

// A red dot on the minimap over `root` while `ai` lives: a wreck leaves the map.
void mapDot(GameObject* root, game::MechEnemyAi* ai, float size) {
    auto* blip = root->addComponent<kits::minimap::MinimapBlip>();
    blip->size = size;
    // The callback may run after the blip is gone, so it holds a checked reference instead of a
    // plain pointer.
    engine::Ref<kits::minimap::MinimapBlip> dot(blip);
    // This assigns the AI's death callback rather than adding to it. Setting onDeath again after
    // mapDot would leave the dot of a wreck on the map.
    ai->onDeath = [dot] {
        if (!dot) return;
        dot->setEnabled(false);
        for (Transform* t : dot->transform()->children())
            if (t->gameObject()->name() == "MinimapBlip") t->gameObject()->setActive(false);
    };
}

} // namespace

engine::Prefab mechTemplate(int look, TargetFinder findTarget) {
    return engine::Prefab("Mech", [look, findTarget] {
        auto* root = GameObject::create("Mech" + std::to_string(nextNumber(kMech)));
        root->setTag("Enemy");
        // The double remainder wraps negative looks as well: -1 becomes 2, and 4 becomes 1.
        model("mech_" + std::to_string(((look % 3) + 3) % 3), root->transform());
        // The rig is attached after the model is in place, since it works on the model's nodes. If
        // that fails, a built-in body takes over.
        if (!engine::MechRig::attach(root)) common::RigBodies::mech(root);
        auto* body = root->addComponent<engine::CapsuleCollider>();
        body->setRadius(1.4f);
        body->setHeight(4.2f);
        // Half of the 4.2 height, so the capsule's foot rests at the root's origin, on the ground.
        body->setCenter({0, 2.1f, 0});
        // Kinematic, so that the navigation agent moves the mech and physics forces do not push
        // it.
        root->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto* agent = root->addComponent<engine::NavMeshAgent>();
        agent->setSpeed(3.2f);
        agent->setRadius(1.4f);
        agent->setAngularSpeed(120.f);
        auto* ai = root->addComponent<game::MechEnemyAi>();
        ai->modelType = game::ModelType::mech;
        ai->aiType = game::AiType::FollowPlayer;
        ai->player = game::CurrentPlayer::robot;
        ai->detectDiastance = 60;
        ai->attackDistance = 30;
        ai->isAlive = true;
        ai->health = {600, 600};
        ai->shootType = game::ShootType::canon;
        // Copied, not moved: the builder can run again for the next mech and needs its finder
        // intact.
        ai->findTarget = findTarget;
        ai->bullet = shell("mechShell", 18, 3.f, {1.f, 0.35f, 0.1f, 1});
        // Muzzles the model lacks are skipped, so spawnPoints can hold two, one or no entries.
        for (const char* m : {"muzzle", "muzzleLeft"})
            if (Transform* t = engine::rig::findNode(root->transform(), m)) ai->spawnPoints.push_back(t);
        mapDot(root, ai, 7.f);
        return root;
    });
}

engine::Prefab aaGunTemplate(TargetFinder findTarget) {
    return engine::Prefab("AAGun", [findTarget] {
        auto* root = GameObject::create("AAGun" + std::to_string(nextNumber(kGun)));
        root->setTag("Enemy");
        model("aa_gun", root->transform());
        Transform* node = engine::rig::findNode(root->transform(), "turret");
        if (!node) node = root->transform();
        // the turret takes the hits: shots at the gun reach the part that turns
        node->gameObject()->setTag("Enemy");
        auto* hit = node->gameObject()->addComponent<engine::SphereCollider>();
        hit->setRadius(1.6f);
        auto* ai = turret(node, engine::rig::findNode(root->transform(), "muzzle"), 200, findTarget, nullptr);
        // The dot sits on the root, but it follows the death of the turret's AI, the part with the
        // health.
        mapDot(root, ai, 4.f);
        return root;
    });
}

engine::Prefab battleshipTemplate(TargetFinder findTarget) {
    return engine::Prefab("Battleship", [findTarget] {
        auto* root = GameObject::create("Battleship" + std::to_string(nextNumber(kShip)));
        root->setTag("Enemy");
        model("battleship", root->transform());
        // The hull's AI has to exist before the turrets, which receive it as their carrier.
        auto* hull = root->addComponent<game::MechEnemyAi>();
        hull->modelType = game::ModelType::battleship;
        hull->health = {1200, 1200};
        auto* box = root->addComponent<engine::BoxCollider>();
        box->setSize({9, 5, 34});
        // With a height of 5 around 1.5, the box reaches from 1 below the root's origin to 4 above
        // it.
        box->setCenter({0, 1.5f, 0});
        const std::pair<const char*, const char*> turrets[] = {
            {"turret", "muzzle"}, {"turretMid", "turretMidBarrel"}, {"turretRear", "turretRearBarrel"}};
        // A turret node missing from the model is left out, and the ship is built with fewer guns.
        // The turrets get 400 health of their own, apart from the hull's 1200.
        for (auto [t, m] : turrets)
            if (Transform* node = engine::rig::findNode(root->transform(), t))
                turret(node, engine::rig::findNode(root->transform(), m), 400, findTarget, hull);
        // Tied to the hull, so losing a turret does not remove the ship from the map.
        mapDot(root, hull, 10.f);
        return root;
    });
}

} // namespace content::opponents
