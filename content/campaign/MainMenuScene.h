#pragma once

namespace content::campaign {

/// Builds the campaign's menu scene: the registry and the sound player, the screen switcher with the main
/// menu and its exit question, robot and bike selection on their turning stands, level selection, the
/// store and the loading screen, the privacy button and the messaging canvas's neighbours.
void buildMainMenuScene();

} // namespace content::campaign
