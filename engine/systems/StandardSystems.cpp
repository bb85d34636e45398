#include "engine/systems/StandardSystems.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/navigation/SimulationSystems.h"
#include "engine/platform/PlatformFrameSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoSystem.h"

namespace engine {

void installStandardSystems(World& world) {
    if (!world.system<PlatformFrameSystem>()) world.addSystem(std::make_unique<PlatformFrameSystem>());
    installSimulationSystems(world);
    // tweens are made from click handlers, which run inside the systems' loop: both are there from the
    // start so that the first click does not add a system in the middle of it
    if (!world.system<tween::TweenSystem>()) world.addSystem(std::make_unique<tween::TweenSystem>());
    ui::UiSystem::install(world);
    if (!world.system<video::VideoSystem>()) world.addSystem(std::make_unique<video::VideoSystem>());
}

} // namespace engine
