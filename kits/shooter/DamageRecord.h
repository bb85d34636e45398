#pragma once
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace kits::shooter {

/// One hit as a character receives it.
struct DamageRecord {
    engine::Ref<engine::Transform> sender; ///< what dealt it (a bullet, a soldier); may be empty
    float value = 0;                       ///< health it takes
    bool ignoreDefence = false;            ///< lands even while the character dodges (rolls)
};

} // namespace kits::shooter
