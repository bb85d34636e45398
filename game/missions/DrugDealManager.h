#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"

namespace game {

/// Places a vehicle mission's set of deal objects (copy `i` of `gm[i]` at `lm[i]`) and removes them again.
class DrugDealManager : public engine::Behaviour {
public:
    std::vector<engine::Prefab> gm;                    ///< the templates
    std::vector<engine::Ref<engine::Transform>> lm;    ///< where each template's copy goes
    std::vector<engine::Ref<engine::GameObject>> temp; ///< kept for the scenes; not used
    std::vector<engine::Ref<engine::GameObject>> list; ///< the copies placed

    /// Places one copy of every template and shows it (a second call adds a second set).
    void Init();
    /// Destroys the copies placed, in order, and forgets them.
    void Reset();
};

} // namespace game
