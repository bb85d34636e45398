#pragma once
#include "engine/core/Component.h"

namespace game {

/// A marker on a route: visible while a route is laid out, switched off in play.
class Waypoint : public engine::Behaviour {
protected:
    void start() override;
};

} // namespace game
