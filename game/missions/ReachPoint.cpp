#include "game/missions/ReachPoint.h"

#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/SemiMission.h"
#include "kits/vehicles/RaycastVehicle.h"

namespace game {

void ReachPoint::onEnable() {
    // a point of the car game's tutorial has no missions to report to
    shown_ = MegaMissionManager::megaMission() == nullptr;
}

void ReachPoint::update() {
    if (shown_) return;
    auto* mega = MegaMissionManager::megaMission();
    SemiMission* mission = mega ? mega->runningMission("MissionReach") : nullptr;
    if (!mission) return;
    // the live value reads the way left as the player rides it
    engine::Ref<engine::GameObject> self(gameObject());
    shown_ = mission->showProgress("Destination %=", [self] {
        const engine::GameObject* player = engine::GameObject::findWithTag("Player");
        if (!self || !self->activeInHierarchy() || !player) return std::optional<std::string>("0m");
        const float d = glm::distance(self->transform()->position(), player->transform()->position());
        return std::optional<std::string>(std::to_string(std::lround(d)) + "m");
    });
}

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
