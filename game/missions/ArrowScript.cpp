#include "game/missions/ArrowScript.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/PlayerStateManager.h"

namespace game {

void ArrowScript::start() {
    const auto& children = transform()->children();
    if (!children.empty()) obj = children.front()->gameObject();
}

bool ArrowScript::counts(engine::GameObject* candidate) const {
    return candidate && candidate->activeInHierarchy() && (!isLive || isLive(candidate));
}

void ArrowScript::search(const glm::vec3& from) {
    enemies.clear();
    target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(targetTag)) {
        if (!counts(go)) continue;
        enemies.push_back(go);
        const float d = glm::distance(go->transform()->position(), from);
        if (d < best) {
            best = d;
            target = go;
        }
    }
    sinceSearch_ = 0.f;
}

void ArrowScript::lateUpdate() {
    if (followPlayer) {
        if (auto* forms = PlayerStateManager::Instance())
            if (engine::Transform* player = forms->GetCurrentPlayer())
                transform()->setPosition(player->position() + offset);
    }
    const glm::vec3 here = transform()->position();
    sinceSearch_ += engine::Time::deltaTime();
    if (!counts(target.get()) || sinceSearch_ >= kRetarget) search(here);
    engine::GameObject* t = target.get();
    if (obj) obj->setActive(t != nullptr);
    if (!t) return;
    const glm::vec3 to = t->transform()->position() + glm::vec3(0, 1.f, 0);
    if (glm::distance(to, here) > 0.01f) transform()->lookAt(to);
}

} // namespace game
