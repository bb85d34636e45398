#include "content/common/RobotParts.h"

#include <glm/glm.hpp>

#include "content/common/Effects.h"
#include "content/common/RigBodies.h"
#include "content/common/SceneParts.h"
#include "engine/animation/RigParts.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/gameplay/CharacterCustomEffects.h"
#include "game/gameplay/FootstepSounds.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/gameplay/RobotCharacterController.h"
#include "game/gameplay/SetSliderValueBasedOnHealth.h"
#include "game/gameplay/SprintTrail.h"
#include "kits/shooter/ItemManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"

namespace content::common {

using engine::GameObject;
using engine::Transform;

namespace {

// The combat effects pick their limbs by the chosen robot's number; a robot form only has its own, so every
// number points at them.
constexpr int kRobotNumbers = 5;

// The police baton ("Danda") in the robot's left fist, held out ahead: a passer-by it touches gives up. Its
// body is a trigger, so it never shoves the robot about or stops a shot.
void baton(Transform* hand) {
    if (!hand) return;
    using engine::PrimitiveMesh;
    auto* stick = GameObject::create("Danda");
    stick->setTag("Danda");
    stick->transform()->setParent(hand, false);
    stick->transform()->setLocalPosition({0, -0.04f, 0.02f});
    constexpr float kLength = 0.62f;
    const glm::vec4 dark(0.08f, 0.08f, 0.09f, 1), trim(1.f, 0.85f, 0.1f, 1);
    RigBodies::addPart(stick->transform(), PrimitiveMesh::Cylinder, {0, 0, kLength * 0.5f},
                       {0.07f, kLength, 0.07f}, dark, {90, 0, 0});
    RigBodies::addPart(stick->transform(), PrimitiveMesh::Cylinder, {0, 0, kLength - 0.04f},
                       {0.08f, 0.08f, 0.08f}, trim, {90, 0, 0});
    RigBodies::addPart(stick->transform(), PrimitiveMesh::Cylinder, {0.07f, 0, 0.12f}, {0.05f, 0.16f, 0.05f},
                       dark, {0, 0, 90}); // side handle
    auto* touch = stick->addComponent<engine::CapsuleCollider>();
    touch->setDirection(2);
    touch->setRadius(0.12f);
    touch->setHeight(kLength + 0.1f);
    touch->setCenter({0, 0, kLength * 0.5f});
    touch->setIsTrigger(true);
}

} // namespace

game::RobotCharacterController* robotForm(GameObject* robot, Transform* model, const RobotSetup& setup) {
    auto* c = robot->addComponent<game::RobotCharacterController>();
    c->maxHealth = c->currentHealth = setup.health;
    // the opponents, and the practice props (which are not tagged as opponents: nothing hunts them)
    c->isPowerUpTarget = [](GameObject* o) {
        return o->compareTag("Enemy") || o->getComponent<game::PracticeTarget>() != nullptr;
    };
    // passers-by are not fought: the baton makes them give up, a blow only pushes them
    c->meleeDamages = [](const GameObject& o) { return !o.compareTag("Civilian"); };
    auto* audio = robot->addComponent<engine::AudioSource>();
    robot->addComponent<kits::shooter::ShooterManager>()->onShot = shotEffects(audio);
    auto* items = robot->addComponent<kits::shooter::ItemManager>();
    // the model carries the gun itself: the weapon object is its mount, firing from the model's muzzle
    auto* gun = GameObject::create("rifle");
    gun->transform()->setParent(robot->transform(), false);
    auto* weapon = gun->addComponent<kits::shooter::ShooterWeapon>();
    Transform* muzzle = findDescendant(model, "muzzle");
    weapon->muzzle = muzzle ? muzzle : engine::rig::makeBone("muzzle", gun->transform(), {0.3f, 1.4f, 0.6f});
    weapon->damage = setup.damage;
    gun->setActive(false);
    items->items.push_back(gun);

    auto* fx = robot->addComponent<game::CharacterCustomEffects>();
    fx->leftArmParticle = fx->rightArmParticle = fx->leftLegParticle = fx->rightLegParticle =
        effect("sparks", 0.6f);
    fx->powerupParticle = effect("explosion", 2.5f);
    fx->jumpInitiateParticle = effect("muzzleFlash", 0.5f);
    fx->jumpLandParticle = effect("sparks", 0.8f);
    fx->itemMng = items;
    Transform* hand = findDescendant(model, "rightHand");
    fx->leftArms.assign(kRobotNumbers, findDescendant(model, "leftUpperArm"));
    fx->rightArms.assign(kRobotNumbers, findDescendant(model, "rightUpperArm"));
    fx->leftLegs.assign(kRobotNumbers, findDescendant(model, "leftUpperLeg"));
    fx->rightLegs.assign(kRobotNumbers, findDescendant(model, "rightUpperLeg"));
    fx->equippoints.assign(kRobotNumbers,
                           hand ? engine::rig::makeBone("equip", hand, glm::vec3(0)) : nullptr);
    fx->sprintParticles.assign(kRobotNumbers, game::SprintTrail::create(model->gameObject()));
    fx->customInventary = {game::CustomInventary{}, game::CustomInventary{{gun}, 0}};
    baton(findDescendant(model, "leftHand"));

    auto* health = robot->addComponent<game::SetSliderValueBasedOnHealth>();
    health->isRobot = true;
    health->healthSlider = setup.healthBar;
    robot->addComponent<game::FootstepSounds>()->step = clip(setup.footsteps);
    return c;
}

} // namespace content::common
