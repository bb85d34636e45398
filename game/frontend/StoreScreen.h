#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// The campaign's store screen: every robot and every bike with its figures, side by side. The campaign
/// has no currency, so nothing is bought here; the rows are filled from the registry each time it opens.
class StoreScreen : public engine::Behaviour {
public:
    /// Container of the robot cards.
    engine::Ref<engine::GameObject> robotList;
    /// Container of the bike cards.
    engine::Ref<engine::GameObject> bikeList;

protected:
    void onEnable() override;

private:
    engine::Ref<engine::GameObject> robotCards_;
    engine::Ref<engine::GameObject> bikeCards_;
};

} // namespace game
