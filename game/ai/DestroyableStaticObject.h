#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody.h"

namespace game {

/// A city prop (hydrant, bench, kiosk, lamp post) that the player, a bullet or a vehicle knocks over: it
/// blackens, is pushed, its pieces fly off and vanish 3 s later, and the whole prop is removed 8 s after
/// the first strike. Its first child (a light, a sign) is shown only while one of the player's forms is near.
class DestroyableStaticObject : public engine::Behaviour {
public:
    std::string tagToFollow = "Player";                    ///< kept for the scenes; not read
    engine::Ref<engine::GameObject> objectToDisable;       ///< the first child, shown only near the player
    float distanceToOn = 30;                               ///< how near a form must be to show it
    std::vector<engine::Ref<engine::GameObject>> toFollow; ///< the player's forms (bike, flying bike, robot)
    engine::Ref<engine::Rigidbody> _rb;                    ///< the prop's own body
    engine::Ref<engine::AudioSource> _audioSrc;            ///< the prop's sound source
    float _yForceOffset = 20;                              ///< upward push added to the flying pieces
    engine::Ref<engine::GameObject> actionEffectObject;    ///< the child named "ActionEffect"; not used
    float distanceForActive = 100;                         ///< kept for the scenes; not read
    std::vector<std::shared_ptr<engine::AudioClip>> collisionClips; ///< one is played per strike
    bool changeColourToBlack = true;                                ///< blacken the prop when struck

    /// Seconds between two vicinity checks.
    static constexpr double kVicinityInterval = 3.0;
    /// Seconds from a strike to the prop's removal.
    static constexpr double kRemoveAfter = 8.0;
    /// Seconds a broken-off piece flies before it is removed.
    static constexpr double kPieceLife = 3.0;

    /// Whether it has been struck (it is on its way out).
    bool struck() const { return struck_; }
    /// A weapon struck the prop directly from `forceDirectionVector`.
    void hitByBullet(const glm::vec3& forceDirectionVector);
    /// The prop settles and is removed, with one report of the destruction.
    void coolDownRigidBody();
    /// Plays one of the strike clips.
    void playCollisionSound();
    /// Blackens the prop.
    void turnOnEffectsIfAny();
    /// Does nothing.
    void turnOffEffectsIfAny() {}
    /// Gives every collider of the prop's children a body of its own and pushes it with `forceVector`
    /// (plus the upward offset); each piece is removed 3 s later.
    void attachRigidBodiesToAllChildCollidersAndGiveThemForce(glm::vec3 forceVector);

protected:
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine checkVicinity();
    bool struck_ = false;
};

} // namespace game
