#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioClip;
class UiPainter;
} // namespace engine

namespace engine::video {

class VideoDecoder;

/// The world's full-screen video player behind `FullScreenVideo`: it keeps the clip on unscaled time,
/// ends it after its length, and paints it over the UI layer whenever the renderer draws a frame.
///
/// Pictures are decoded on the main thread, in the paint callback, one (or a few to catch up) per drawn
/// frame: a picture of the game's clips costs about a millisecond (see `bench/video_bench`), far less
/// than a frame, and nothing is decoded at all when no renderer draws.
class VideoSystem : public WorldSystem {
public:
    /// Most pictures decoded in one drawn frame when the game falls behind the clip; the rest are
    /// skipped by showing a later picture at the next frame.
    static constexpr int kMaxCatchUpFrames = 6;

    VideoSystem();
    ~VideoSystem() override;
    VideoSystem(const VideoSystem&) = delete;
    VideoSystem& operator=(const VideoSystem&) = delete;

    /// The system of the running world, or null.
    static VideoSystem* find();
    /// The system of the running world, added when missing.
    static VideoSystem& ensure();

    /// Starts `file` under the name `name` (for log lines and the sound clip), replacing what played;
    /// false and one error line when it cannot be played.
    bool play(const std::string& name, const std::filesystem::path& file);
    /// Whether a clip runs.
    bool isPlaying() const;
    /// Ends the clip and its sound at once.
    void stop();
    /// Seconds of unscaled time since the clip started (0 when none runs).
    double elapsed() const;
    /// Name of the clip that runs, or empty.
    const std::string& clipName() const { return name_; }
    /// The picture shown last (empty before the first drawn frame).
    const Texture& currentPicture() const { return picture_; }
    /// Pictures converted for the screen since the clip started.
    int picturesShown() const { return shown_; }

    /// Paints the clip with `painter` on a screen of `screen` pixels (the renderer's overlay callback).
    void paint(UiPainter& painter, glm::vec2 screen);

    void lateFrame() override;
    void shutdown() override;

private:
    void startSound();
    void stopSound();

    int layerId_ = 0;
    std::string name_;
    std::unique_ptr<VideoDecoder> decoder_;
    double start_ = 0;
    double length_ = 0;
    Texture picture_;
    int shown_ = 0;
    std::uint32_t channel_ = 0;
    std::shared_ptr<AudioClip> sound_;
    std::filesystem::path soundFile_;
};

} // namespace engine::video
