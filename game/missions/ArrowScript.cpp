#include "game/missions/ArrowScript.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/PracticeTarget.h"

namespace game {

void ArrowScript::start() {
    const auto& children = transform()->children();
    if (!children.empty()) obj = children.front()->gameObject();
}

bool ArrowScript::counts(engine::GameObject* candidate) const {
    // practice props (the dummy, crates) carry the opponents' tag but are nobody to hunt
    return candidate && candidate->activeInHierarchy() && !candidate->getComponent<PracticeTarget>() &&
           (!isLive || isLive(candidate));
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
        engine::Transform* form = nullptr;
        if (followed)
            form = followed();
        else if (auto* forms = PlayerStateManager::Instance())
            form = forms->GetCurrentPlayer();
        if (engine::Transform* player = form) {
            // ahead in the view, where the camera behind the form sees it; the form's heading without one
            const engine::Camera* view = engine::Camera::main();
            glm::vec3 facing = view ? view->transform()->forward() : player->forward();
            facing.y = 0;
            if (glm::length(facing) > 1e-3f) facing = glm::normalize(facing);
            glm::vec3 at = player->position() + offset + facing * ahead;
            // never over the crosshair (the middle of the view, where the aim is): then nearer the form's
            // feet, low in the view, or hidden for as long as even that would cover it
            if (view) {
                const glm::vec2 screen = engine::ui::Canvas::screenSize();
                const auto onAim = [&](const glm::vec3& p) {
                    const auto s = view->worldToScreenPoint(p, screen);
                    return s && glm::distance(glm::vec2(*s), screen * 0.5f) < screen.y * kCrosshairClearance;
                };
                if (onAim(at)) at = player->position() + offset + facing * nearAhead;
                onCrosshair_ = onAim(at);
            }
            transform()->setPosition(at);
        }
    }
    const glm::vec3 here = transform()->position();
    sinceSearch_ += engine::Time::deltaTime();
    if (!counts(target.get()) || sinceSearch_ >= kRetarget) search(here);
    engine::GameObject* t = target.get();
    if (obj) obj->setActive(t != nullptr && !onCrosshair_);
    if (!t) return;
    // turned about the vertical only: it lies flat, like a road sign painted on the ground
    const glm::vec3 to(t->transform()->position().x, here.y, t->transform()->position().z);
    if (glm::distance(to, here) > 0.01f) transform()->lookAt(to);
}

} // namespace game
