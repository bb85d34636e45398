#pragma once

namespace content::garage {

/// The garage front end's arena, "GamePlay_Tovin_New 2": a walled yard with ramps where enemy cars come
/// in growing waves.
void buildArenaScene();

} // namespace content::garage
