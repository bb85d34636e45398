/*
 * Sets an object's position and rotation relative to its parent in one call, doing nothing for a
 * null object.
 */
#include "game/core/CustomUtliity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void CustomUtliity::SetLocalPosition(engine::GameObject* obj, const glm::vec3& pos, const glm::vec3& rot) {
    if (!obj) {
        return;
    }
    obj->transform()->setLocalPosition(pos);
    obj->transform()->setLocalEulerAngles(rot);
}

} // namespace game
