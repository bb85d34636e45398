#include "game/missions/ArrowScript.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/PlayerStateManager.h"
#include "game/gameplay/PracticeTarget.h"
#include "game/missions/MegaMissionManager.h"
#include "game/missions/SemiMission.h"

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
    sinceSearch_ = 0.f;
    // a city mission under way: where it sends the player
    if (auto* mega = MegaMissionManager::megaMission())
        if (const SemiMission* mission = mega->runningMission())
            if (engine::GameObject* goal = mission->goal(from); goal && counts(goal)) {
                target = goal;
                return;
            }
    // the nearest objective; with none left, the way to the next thing to do (a mission's marker)
    for (const std::string* tag : {&targetTag, &fallbackTag}) {
        if (tag->empty()) continue;
        const bool objectives = tag == &targetTag;
        float best = std::numeric_limits<float>::max();
        for (engine::GameObject* go : engine::GameObject::findGameObjectsWithTag(*tag)) {
            if (!counts(go)) continue;
            if (objectives) enemies.push_back(go);
            const float d = glm::distance(go->transform()->position(), from);
            if (d < best) {
                best = d;
                target = go;
            }
        }
        if (target) break;
    }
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
            // never over the crosshair (the middle of the view, where the aim is): then off to the side of
            // the target, or nearer the form's feet, or hidden for as long as each of those would cover it
            if (view) {
                const glm::vec2 screen = engine::ui::Canvas::screenSize();
                const auto onAim = [&](const glm::vec3& p) {
                    const auto s = view->worldToScreenPoint(p, screen);
                    return s && glm::distance(glm::vec2(*s), screen * 0.5f) < screen.y * kCrosshairClearance;
                };
                glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), facing); // to the left of the view
                if (engine::GameObject* t = target.get();
                    t && glm::dot(t->transform()->position() - at, side) < 0)
                    side = -side;
                const glm::vec3 choices[] = {at, at + side * aside, at - side * aside,
                                             player->position() + offset + facing * nearAhead};
                onCrosshair_ = true;
                for (const glm::vec3& c : choices)
                    if (!onAim(c)) {
                        at = c;
                        onCrosshair_ = false;
                        break;
                    }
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
