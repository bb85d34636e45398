/*
 * Keeps the beacon in step with whether a mission could start, and starts one on a player's entry
 * or on the by-name message, both passing through the same open() check.
 */
#include "game/missions/MissionMarker.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/MegaMissionManager.h"

namespace game {

void MissionMarker::awake() {
    answer("StartMission", [this] { StartMission(); });
}

void MissionMarker::StartMission() {
    // open() is true only when the manager exists, so the pointer fetched again here needs no null
    // check of its own.
    if (open()) MegaMissionManager::megaMission()->StartMission(nullptr, missionType);
}

void MissionMarker::start() {
    const auto& children = transform()->children();
    if (!children.empty()) beacon_ = children.front()->gameObject();
}

bool MissionMarker::open() const {
    auto* mega = MegaMissionManager::megaMission();
    return mega && !mega->anyMissionRunning();
}

void MissionMarker::update() {
    const bool show = open();
    if (beacon_ && beacon_->activeSelf() != show) beacon_->setActive(show);
}

void MissionMarker::onTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    // The collider may sit on a child object, so the tag is read from the rigidbody's object when
    // there is one.
    const engine::GameObject* entering = body ? body->gameObject() : other.gameObject();
    if (entering->tag() == "Player") StartMission();
}

} // namespace game
