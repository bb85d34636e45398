#pragma once
#include "engine/core/Component.h"

namespace game {

/// Marks an object as flying; it has no behaviour of its own.
class FlyingObject : public engine::Behaviour {};

} // namespace game
