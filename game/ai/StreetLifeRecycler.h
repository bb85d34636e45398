#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace game {

/// A place where a member of the street life can be put: the point, the way it faces, and the route and
/// waypoint the place lies on (for a car or a walker; -1 for a prop).
struct StreetSpot {
    glm::vec3 position{0.f}; ///< where, on the ground
    float yawDegrees = 0;    ///< heading there (0: towards +z)
    int route = -1;          ///< index of the route the spot lies on, or -1
    int waypoint = 0;        ///< index of the waypoint of that route the spot is at
};

/// Keeps the city alive round the player at a fixed cost: each pool (traffic, passers-by, props) has a
/// fixed number of members that stand within reach of the player. A member left far behind and out of
/// sight is moved to a free spot ahead of the player's reach, also out of sight, so nobody sees anything
/// appear or vanish; one that is spent (a passer-by who fell, a prop that was smashed and removed) is
/// replaced by a fresh one. A member with no free spot to go to sleeps (switched off) until one frees up.
/// Members lent out (to a mission's chase) are left alone until they are given back. Removing the
/// recycler removes the life it keeps.
class StreetLifeRecycler : public engine::Behaviour {
public:
    /// One kind of street life.
    struct Pool {
        std::string name;              ///< "Traffic", "Civilians", "Props" ...
        engine::Prefab prefab;         ///< builds a member
        int count = 0;                 ///< members kept about the player
        std::vector<StreetSpot> spots; ///< where members may be put
        float spacing = 10;            ///< no member is put nearer than this to another of the pool
        float clearance = 0;           ///< nor nearer than this to any other moving body (0: not checked)
        /// Puts an active member on a spot (a car onto its lane, a walker onto its loop).
        std::function<void(engine::GameObject*, const StreetSpot&)> place;
        /// Whether a member is done for and is to be replaced rather than moved (optional).
        std::function<bool(const engine::GameObject*)> spent;
        std::vector<engine::Ref<engine::GameObject>> members; ///< built so far (a gone one reads empty)
    };

    std::vector<Pool> pools;                       ///< the kinds of street life
    std::function<engine::Transform*()> focus;     ///< whom the life gathers round (the player's form)
    std::function<bool(const glm::vec3&)> inSight; ///< whether a point can be seen now (default: camera)
    float keepRadius = 180;                        ///< members farther from the focus are moved
    float spawnMin = 70;                           ///< members are put at least this far from the focus
    float spawnMax = 160;                          ///< and at most this far
    float firstMin = 12;                           ///< at the first fill, at least this far
    float sightDistance = 320;                     ///< beyond this nothing is seen (the fog)
    float interval = 0.5f;                         ///< seconds between two passes

    /// One pass over every pool: fills, replaces, moves and wakes members as the player's place asks.
    void recycle();
    /// The pool named `name`, or null.
    Pool* pool(const std::string& name);
    /// A member of pool `name` put on `at` at once and lent out (left alone until `giveBack`); a fresh one
    /// when the pool can build it, otherwise the member farthest from the player. Null for an unknown or
    /// empty pool.
    engine::GameObject* lend(const std::string& name, const StreetSpot& at);
    /// Ends a loan: the member goes back to being moved about with the rest.
    void giveBack(engine::GameObject* member);
    /// Whether `member` is lent out.
    bool isLent(const engine::GameObject* member) const;
    /// Whether a point is seen by the main camera: in front of it, within `sightDistance`, not behind a
    /// building. Used when `inSight` is not set.
    bool cameraSees(const glm::vec3& point) const;

protected:
    void update() override;
    /// The street life goes with it (members out on loan stay with whoever has them).
    void onDestroy() override;

private:
    bool seen(const glm::vec3& p) const;
    const StreetSpot* chooseSpot(const Pool& pool, const glm::vec3& focus, float nearest,
                                 const engine::GameObject* moving) const;
    void put(Pool& pool, engine::GameObject* member, const StreetSpot& spot);
    std::vector<engine::Ref<engine::GameObject>> lent_;
    float wait_ = 0;
    bool filled_ = false;
};

} // namespace game
