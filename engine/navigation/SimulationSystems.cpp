/*
 * Asks for a world's physics system and then its navigation system, in that order.
 */
#include "engine/navigation/SimulationSystems.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void installSimulationSystems(World& world) {
    PhysicsWorld::of(world);
    NavigationWorld::of(world);
}

} // namespace engine
