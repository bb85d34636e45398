#pragma once
#include <string>

namespace game {

/// Plays a transformation clip full screen over the running game (black behind it, scaled to fill, no
/// controls). The game goes on underneath; a clip that cannot be played is one log line and no video.
void playTransformationVideo(const std::string& fileName);

} // namespace game
