#include "game/missions/ReachPoint.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/SemiMission.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

void ReachPoint::onTriggerEnter(engine::Collider& other) {
    // the entering object is the body the collider belongs to (a car's colliders sit on its parts)
    engine::Rigidbody* body = other.attachedRigidbody();
    engine::GameObject* entering = body ? body->gameObject() : other.gameObject();
    if (entering->tag() != "Player") return;
    if (body && entering->getComponent<kits::vehicles::RaycastVehicle>()) {
        body->setIsKinematic(true);
        body->setVelocity(glm::vec3(0));
        body->setAngularVelocity(glm::vec3(0));
        body->setIsKinematic(false);
    }
    gameObject()->setActive(false);
    if (auto* mega = MegaMissionManager::megaMission())
        if (auto* mission = mega->runningMission("MissionReach")) mission->OnCompleteCurrentMission();
}

} // namespace game
