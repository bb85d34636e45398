#include "game/gameplay/garage/TransformationVideo.h"

#include "engine/core/Log.h"

namespace game {

void playTransformationVideo(const std::string& fileName) {
    // the full-screen player is an engine service still to come; until then the change is only logged
    engine::Log::info("Transformation video " + fileName);
}

} // namespace game
