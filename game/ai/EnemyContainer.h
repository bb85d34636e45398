#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace game {

/// The gameplay scene's catalogue of opponents by mission kind: fresh soldiers, civilians or target
/// points made from templates, or one of the scene's AI cars for a chase; and the list where finished
/// missions park what they leave behind until the next clean-up.
class EnemyContainer : public engine::Behaviour {
public:
    std::vector<engine::Prefab> enemies;                 ///< soldier templates ("Enemies")
    std::vector<engine::Ref<engine::GameObject>> aiCars; ///< AI cars of the scene ("Chase")
    std::vector<engine::Prefab> civilians;               ///< templates for any other kind
    std::vector<engine::Prefab> chasePoint;              ///< target point templates ("MissionReach")
    std::vector<engine::Ref<engine::GameObject>> garbageCollector; ///< leftovers of finished missions

    /// The scene's container: the one registered on its first frame, or the first one in the scene.
    static EnemyContainer* enemyContainer();

    /// A uniformly drawn template of the list for `type`; an invalid template (and one error line) when
    /// that list is empty. "Chase" draws from `aiCars`: use `SpawnEnemy` for it.
    engine::Prefab SelectPlayer(const std::string& type);
    /// An inactive fresh copy of a template for `enemytype`, or for "Chase" one of the scene's AI cars
    /// as it stands. Null (and one error line) when the list for that kind is empty.
    engine::GameObject* SpawnEnemy(const std::string& enemytype);

protected:
    void start() override;
    void onDestroy() override;

private:
    const std::vector<engine::Prefab>& templatesFor(const std::string& type) const;
};

} // namespace game
