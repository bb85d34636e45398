/*
 * Checks a clip's name and hands its full path to `VideoSystem`, which does the playing. Only
 * `play` creates that system, and only after its checks; the other calls use it if it exists.
 */
#include "engine/video/FullScreenVideo.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/video/VideoSystem.h"

namespace engine::video {

bool FullScreenVideo::play(const std::string& fileName) {
    // a plain name inside the videos folder: nothing that climbs out of it or points elsewhere
    const std::filesystem::path relative(fileName);
    // An absolute path must be refused, because appending it with `/` would replace the videos
    // folder. A name like "a/../b.mp4" fails in the loop below.
    bool inside = !fileName.empty() && relative.is_relative();
    for (const auto& part : relative)
        if (part == "..") inside = false;
    if (!inside) {
        // A refused name still ends the clip that is running.
        if (VideoSystem* s = VideoSystem::find()) s->stop();
        Log::error("Video: " + fileName + ": not a file name in the videos folder");
        return false;
    }
    if (!World::current()) {
        Log::error("Video: " + fileName + ": no game is running");
        return false;
    }
    return VideoSystem::ensure().play(fileName, Application::dataPath() / "videos" / relative);
}

bool FullScreenVideo::isPlaying() {
    VideoSystem* s = VideoSystem::find();
    return s && s->isPlaying();
}

void FullScreenVideo::stop() {
    if (VideoSystem* s = VideoSystem::find()) s->stop();
}

} // namespace engine::video
