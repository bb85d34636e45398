#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace game {

/// Soldiers standing guard in the garage's streets: `count` of them at a time, each at a free post, the
/// nearest post to the player that is at least `keepAway` from it first, so the first of them is met soon;
/// a fallen soldier's body is cleared away once it has dropped out of sight and another takes up a post
/// `respawnDelay` seconds later. The soldiers themselves are made by `spawn`.
class GuardPosts : public engine::Behaviour {
public:
    /// Makes the `number`th soldier at a post, looking along `facing` (null when it could not).
    using Spawn =
        std::function<engine::GameObject*(int number, const glm::vec3& at, const glm::quat& facing)>;

    std::vector<glm::vec3> posts; ///< where soldiers stand
    int count = 0;                ///< soldiers on guard at a time
    float respawnDelay = 12.f;    ///< seconds before a fallen soldier is replaced
    float keepAway = 55.f;        ///< no soldier comes up closer than this to the player, metres
    Spawn spawn;                  ///< makes a soldier

    /// Soldiers on guard and alive.
    int onGuard() const;
    /// Puts one more soldier at the best free post; false when none is free.
    bool post();

protected:
    void start() override;
    void update() override;

private:
    struct Guard {
        engine::Ref<engine::GameObject> soldier;
        std::size_t post = 0;
    };
    std::vector<Guard> guards_;
    int number_ = 0;
};

} // namespace game
