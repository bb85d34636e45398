#pragma once
#include "engine/core/World.h"

namespace engine {

/// Installs the physics and navigation systems on a new world (the app and the test world call this
/// right after creating a world, before any scene is built).
void installSimulationSystems(World& world);

} // namespace engine
