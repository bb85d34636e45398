#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

/// An arrow on the ground ahead of the player's form (in the direction the camera looks) that points at the
/// goal of the city mission under way, or else at the nearest live objective (an active object tagged
/// `targetTag`, by default the soldiers; practice props never count). Where it would cover the crosshair
/// (looking or aiming down the street) it moves off to the side of the target, or nearer the form's feet, or
/// hides while each of those would. The arrow's visible part, its first child, is hidden while there is
/// nothing to point at; the search repeats until something turns up.
class ArrowScript : public engine::Behaviour {
public:
    /// Seconds of game time between two looks for a nearer objective while one is pointed at.
    static constexpr float kRetarget = 1.f;
    /// Radius round the middle of the view, as a fraction of the screen's height, the arrow keeps out of.
    static constexpr float kCrosshairClearance = 0.16f;

    engine::Ref<engine::GameObject> obj;                  ///< the visible part, found on the first frame
    std::vector<engine::Ref<engine::GameObject>> enemies; ///< the objectives found by the last search
    engine::Ref<engine::GameObject> target;               ///< the objective pointed at, or none
    std::string targetTag = "Enemy";                      ///< tag of the objectives
    std::string fallbackTag; ///< tag of what it points at when no objective is left ("" for nothing)
    /// Whether an objective still counts (a dying soldier does not); none: every active one counts.
    std::function<bool(engine::GameObject*)> isLive;
    bool followPlayer = true; ///< stay with the player's current form
    /// The player's current form to stay with; none: the campaign's (the bike, robot and flying bike).
    std::function<engine::Transform*()> followed;
    glm::vec3 offset{0.f, 0.4f, 0.f}; ///< where, from the form's feet
    float ahead = 7.f;                ///< metres in front of the form, so the view from behind sees it
    float aside = 3.f;                ///< metres it moves aside when straight ahead would cover the aim
    float nearAhead = 2.5f;           ///< metres ahead it comes in to when aside would cover the aim too

protected:
    void start() override;
    void lateUpdate() override;

private:
    bool counts(engine::GameObject* candidate) const;
    void search(const glm::vec3& from);
    float sinceSearch_ = 0.f;
    bool onCrosshair_ = false;
};

} // namespace game
