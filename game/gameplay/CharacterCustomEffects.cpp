/*
 * Keeps the weapon and the effects of the selected robot. start uses the selected index to pick
 * one entry from each per-robot list, and the other methods then work on those picks, so it has to
 * run before them. InitWeapon and UnEquipWeapon move a weapon object between the mount and the
 * scene root and keep the icons and hasWeapon in step. Effect calls either spawn a prefab at once
 * or, for the sprint trail, set a flag that update applies.
 */
#include "game/gameplay/CharacterCustomEffects.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/data/GameManager.h"
#include "kits/shooter/ItemManager.h"
#include "kits/shooter/ShooterManager.h"
#include "kits/shooter/ShooterWeapon.h"

namespace game {

namespace {

const engine::ui::Color kWhite{1, 1, 1, 1};
const engine::ui::Color kGreen{0.2f, 0.9f, 0.3f, 1};

// An index outside the list gives a default value, a null reference or an empty weapon set, so a
// robot without an entry loses that feature instead of reading past the end.
template <class T> T at(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : T{};
}

// Climbs from a limb to the root of its hierarchy, where the shooter manager is expected; without
// a limb the result is null.
kits::shooter::ShooterManager* shooterOf(engine::Transform* limb) {
    return limb ? limb->root()->gameObject()->getComponent<kits::shooter::ShooterManager>() : nullptr;
}

} // namespace

void CharacterCustomEffects::onEnable() {
    if (controlButton) controlButton->setActive(false);
}

void CharacterCustomEffects::start() {
    hasWeapon = false;
    ResetWeaponIcon();
    if (!selector.empty() && selector[0]) selector[0]->setColor(kWhite);
    const int r = GameManager::Instance() ? GameManager::Instance()->selectedRoot : 0;
    // The set comes from index 1 whichever robot is selected. With fewer than two sets custInv is
    // empty, and InitWeapon(0) below stops at its range check.
    custInv = at(customInventary, 1);
    equipPoint = at(equippoints, r);
    leftArm = at(leftArms, r);
    rightArm = at(rightArms, r);
    leftLeg = at(leftLegs, r);
    rightLeg = at(rightLegs, r);
    sprintParticle = at(sprintParticles, r);
    InitWeapon(0);
}

void CharacterCustomEffects::update() {
    // Comparing first means setActive is called on a change, not every frame.
    if (sprintParticle && sprintParticle->activeSelf() != isSprinting) sprintParticle->setActive(isSprinting);
}

void CharacterCustomEffects::ResetWeaponIcon() {
    for (auto& icon : selector)
        if (icon) icon->setColor(kWhite);
}

void CharacterCustomEffects::InitWeapon(int weapon) {
    // This comes before the range check, so an index such as -1 puts the current weapon away and
    // equips nothing. Asking for the current index again skips the unequip and mounts the same
    // weapon anew.
    if (weapon != custInv.currentWeapon) UnEquipWeapon();
    if (weapon < 0 || weapon >= static_cast<int>(custInv.weapons.size())) return;
    custInv.currentWeapon = weapon;
    hasWeapon = true;
    ResetWeaponIcon();
    if (auto icon = at(selector, weapon)) icon->setColor(kGreen);
    engine::GameObject* w = custInv.weapons[static_cast<std::size_t>(weapon)].get();
    if (!w) return;
    w->setActive(true);
    if (equipPoint) {
        // Parent first, then reset: the zero offset and identity rotation are relative to the
        // mount, so they place the weapon exactly on it.
        w->transform()->setParent(equipPoint.get(), false);
        w->transform()->setLocalPosition(glm::vec3(0.f));
        w->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (auto* shooter = shooterOf(leftArm.get()))
        shooter->equipRightHandWeapon(w->getComponentInChildren<kits::shooter::ShooterWeapon>(true));
}

void CharacterCustomEffects::UnEquipWeapon() {
    if (auto* shooter = shooterOf(leftArm.get())) shooter->unequipWeapon();
    if (!rightArm) return;
    // The search covers the right arm and what hangs below it. If no weapon is found there, the
    // icons and hasWeapon stay as they were.
    auto* weapon = rightArm->gameObject()->getComponentInChildren<kits::shooter::ShooterWeapon>(true);
    if (!weapon) return;
    ResetWeaponIcon();
    // Slot 0 is highlighted as the fallback; when InitWeapon made the call, it recolours the icons
    // straight afterwards.
    if (!selector.empty() && selector[0]) selector[0]->setColor(kGreen);
    hasWeapon = false;
    weapon->transform()->setParent(nullptr);
    weapon->gameObject()->setActive(false);
}

void CharacterCustomEffects::equipWeapon(int index) {
    if (!itemMng) return;
    itemMng->equipItemToArea(index, 0);
    // Read after the item was equipped, so the new item can be found. The conditional yields a
    // copy of the list, so the loop does not depend on what setCurrentItem does to the area.
    const auto& items = itemMng->areas.empty() ? std::vector<int>{} : itemMng->areas[0].items;
    // Turns the item number into its position in the area: with items {4, 7, 2} and index 7,
    // position 1 becomes current. With duplicates the last match wins.
    for (int k = 0; k < static_cast<int>(items.size()); ++k)
        if (items[static_cast<std::size_t>(k)] == index) itemMng->setCurrentItem(0, k);
    isEquip = true;
}

void CharacterCustomEffects::runParticleAnimation(ParticleAnimationType typeOfAnim, float) {
    if (typeOfAnim != ParticleAnimationType::allMelee) return;
    const std::pair<const engine::Prefab*, engine::Transform*> limbs[] = {
        {&leftLegParticle, leftLeg.get()},
        {&rightLegParticle, rightLeg.get()},
        {&leftArmParticle, leftArm.get()},
        {&rightArmParticle, rightArm.get()}};
    for (const auto& [prefab, limb] : limbs)
        if (limb && prefab->valid()) engine::instantiate(*prefab, limb);
}

void CharacterCustomEffects::runParticleAnimationAtPosition(ParticleAnimationType typeOfAnim,
                                                            const glm::vec3& position, float) {
    const engine::Prefab* p = nullptr;
    if (typeOfAnim == ParticleAnimationType::powerup) p = &powerupParticle;
    if (typeOfAnim == ParticleAnimationType::jumpLand) p = &jumpLandParticle;
    if (typeOfAnim == ParticleAnimationType::jumpInitiate) p = &jumpInitiateParticle;
    // Spawned at a point in the world without a parent, unlike the melee effects, which are
    // attached to their limbs.
    if (p && p->valid()) engine::instantiate(*p, position);
}

void CharacterCustomEffects::runParticleAnimationAtPositionWithBool(ParticleAnimationType typeOfAnim,
                                                                    const glm::vec3& position, bool isOn) {
    // isOn is stored unchanged, so passing true with airborne makes grounded() return true.
    if (typeOfAnim == ParticleAnimationType::airborne) isGrounded = isOn;
    if (typeOfAnim == ParticleAnimationType::sprint) {
        if (sprintParticle) sprintParticle->transform()->setPosition(position);
        isSprinting = isOn;
    }
}

} // namespace game
