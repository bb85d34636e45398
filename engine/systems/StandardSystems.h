#pragma once

namespace engine {

class World;

/// Installs the systems every world of the game runs, on a new world before any scene is built: the
/// platform's frame work (web requests), physics, navigation, tweens, the UI and full-screen video. The app
/// adds its window on top; tests and headless runs use these alone.
void installStandardSystems(World& world);

} // namespace engine
