#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// A mission's start in the city: a player riding into its trigger volume starts a mission of its kind.
/// Its first child (the beacon seen from afar) is hidden while any mission runs and shows again after.
/// The by-name message "StartMission" starts it as riding in would (scripts and scene buttons use it).
class MissionMarker : public engine::Behaviour {
public:
    std::string missionType =
        "Enemies"; ///< the kind it starts: "Enemies", "Chase", "MissionReach", "MissionCapture"

    /// Whether a player riding in now would start a mission.
    bool open() const;
    /// Starts the marker's mission unless one is running.
    void StartMission();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::GameObject> beacon_;
};

} // namespace game
