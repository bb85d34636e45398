#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/ImageDecoder.h"

namespace engine::video {

/// Sound of a clip, decoded whole: interleaved signed 16-bit samples.
struct DecodedAudio {
    int sampleRate = 0;                ///< samples per second and channel
    int channels = 0;                  ///< 1 (mono) or 2 (stereo)
    std::vector<std::int16_t> samples; ///< frames * channels values, interleaved
};

/// Reads the pictures of a video file one after another (on FFmpeg's libavformat, libavcodec and
/// libswscale). Opening decodes the first picture, so a file that opens can be shown.
class VideoDecoder {
public:
    /// Opens `file`; answers null with the reason in `error` when it is missing, is no video or its
    /// first picture does not decode.
    static std::unique_ptr<VideoDecoder> open(const std::filesystem::path& file, std::string& error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Pictures in the video stream (from the container; counted from the length and rate when it
    /// does not say).
    int frameCount() const;
    /// Length of the video in seconds.
    double duration() const;
    /// Pictures per second.
    double frameRate() const;
    /// Width and height of a picture in pixels.
    glm::ivec2 frameSize() const;
    /// Whether the file also holds sound.
    bool hasAudio() const;

    /// Whether a picture is left to read.
    bool hasFrame() const;
    /// Seconds from the start of the video at which the next picture shows (its duration when none is
    /// left).
    double nextFrameTime() const;
    /// Converts the next picture to RGBA (rows from the top) into `out` and moves on; false at the end.
    bool nextFrame(Picture& out);
    /// Moves past the next picture without converting it; false at the end.
    bool skipFrame();

    /// Decodes the whole sound track to 16-bit samples at its own rate (stereo at most); false with the
    /// reason in `error` when there is none or it does not decode.
    bool decodeAudio(DecodedAudio& out, std::string& error) const;

private:
    struct Impl;
    explicit VideoDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Writes `audio` as a 16-bit PCM WAV file; false with the reason in `error`.
bool writeWav(const std::filesystem::path& file, const DecodedAudio& audio, std::string& error);

} // namespace engine::video
