#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "game/gameplay/ParticleAnimationType.h"

namespace engine::ui {
class Image;
}
namespace kits::shooter {
class ItemManager;
}

namespace game {

/// A weapon set of the robot.
struct CustomInventary {
    std::vector<engine::Ref<engine::GameObject>> weapons; ///< the weapon objects
    std::int32_t currentWeapon = 0;                       ///< index of the equipped weapon
};

/// The robot's combat effects: limb effects on melee attacks, take-off and landing effects, the sprint
/// trail, the power-up effect, and equipping the weapon of the chosen robot with its selector icons.
class CharacterCustomEffects : public engine::Behaviour {
public:
    engine::Prefab leftArmParticle;                                      ///< melee effect on the left arm
    engine::Prefab rightArmParticle;                                     ///< melee effect on the right arm
    engine::Prefab leftLegParticle;                                      ///< melee effect on the left leg
    engine::Prefab rightLegParticle;                                     ///< melee effect on the right leg
    engine::Prefab powerupParticle;                                      ///< power-up attack effect
    engine::Prefab jumpInitiateParticle;                                 ///< take-off effect
    engine::Prefab jumpLandParticle;                                     ///< landing effect
    engine::Ref<engine::GameObject> notGroundedParticles;                ///< not used
    engine::Ref<engine::GameObject> sprintParticle;                      ///< the chosen robot's sprint trail
    std::vector<engine::Ref<engine::GameObject>> sprintParticles;        ///< sprint trails, one per robot
    engine::Ref<kits::shooter::ItemManager> itemMng;                     ///< the character's item manager
    engine::Ref<engine::Transform> leftArm, rightArm, leftLeg, rightLeg; ///< the chosen robot's limbs
    std::vector<engine::Ref<engine::Transform>> leftArms, rightArms, leftLegs, rightLegs; ///< limbs per robot
    engine::Ref<engine::Transform> equipPoint;               ///< the chosen robot's weapon mount
    std::vector<engine::Ref<engine::Transform>> equippoints; ///< weapon mounts per robot
    bool hasWeapon = false;                                  ///< a weapon is equipped
    std::vector<engine::Ref<engine::ui::Image>> selector;    ///< icon per weapon slot (equipped: green)
    engine::Ref<engine::GameObject> controlButton;           ///< hidden whenever this component is enabled
    ParticleAnimationType animType = ParticleAnimationType::leftArm; ///< not used
    std::vector<CustomInventary> customInventary;                    ///< the weapon sets

    /// Limb effects (`allMelee` only); `time` is not used.
    void runParticleAnimation(ParticleAnimationType typeOfAnim, float time);
    /// Effects at a point (`powerup`, `jumpLand`, `jumpInitiate`); `time` is not used.
    void runParticleAnimationAtPosition(ParticleAnimationType typeOfAnim, const glm::vec3& position,
                                        float time);
    /// Switched effects: `airborne` sets the grounded flag, `sprint` moves and switches the trail.
    void runParticleAnimationAtPositionWithBool(ParticleAnimationType typeOfAnim, const glm::vec3& position,
                                                bool isOn);
    /// Equips weapon `weapon` of the set in use (unequipping another first).
    void InitWeapon(int weapon);
    /// Puts the equipped weapon away.
    void UnEquipWeapon();
    /// Equips item `index` of the item manager's list into area 0 and makes it current.
    void equipWeapon(int index);
    /// Every selector icon white.
    void ResetWeaponIcon();
    /// The weapon set in use.
    const CustomInventary& inventory() const { return custInv; }
    /// Whether the sprint trail is on.
    bool sprinting() const { return isSprinting; }
    /// The grounded flag of `airborne`.
    bool grounded() const { return isGrounded; }

protected:
    void onEnable() override;
    void start() override;
    void update() override;

private:
    bool isSprinting = false, isGrounded = false, isEquip = false;
    CustomInventary custInv;
};

} // namespace game
