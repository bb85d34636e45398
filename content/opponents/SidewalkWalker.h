#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

namespace game {
class CivilianAiController;
}

namespace content::opponents {

/// Walks a passer-by round a loop of sidewalk points on the navigation mesh, pausing now and then, and
/// stops for good once the civilian has given up or died.
class SidewalkWalker : public engine::Behaviour {
public:
    std::vector<glm::vec3> route; ///< the loop walked, in order
    int next = 0;                 ///< index of the point walked to
    float pauseChance = 0.15f;    ///< chance of a short rest at each point
    /// Points of the route reached so far.
    int arrivals() const { return arrivals_; }

protected:
    void start() override;
    void update() override;

private:
    void setWalking(bool on);
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<game::CivilianAiController> civilian_;
    float resting_ = 0;
    int arrivals_ = 0;
    bool walking_ = false;
    bool halted_ = false;
    bool heading_ = false;
};

} // namespace content::opponents
