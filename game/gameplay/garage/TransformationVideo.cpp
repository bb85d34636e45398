/*
 * Logs the clip's file name, then hands it to the engine's full-screen player.
 */
#include "game/gameplay/garage/TransformationVideo.h"

#include "engine/core/Log.h"
#include "engine/video/FullScreenVideo.h"

namespace game {

void playTransformationVideo(const std::string& fileName) {
    engine::Log::info("Transformation video " + fileName);
    engine::video::FullScreenVideo::play(fileName);
}

} // namespace game
