/*
 * Plays one clip at a time over the whole screen, with unscaled time deciding which picture is
 * due. Starting a clip opens its decoder and writes the sound track to a temporary WAV file for
 * the audio backend. From then on the paint callback converts the picture that is due, and
 * `lateFrame` ends the clip once its length has passed. A non-null `decoder_` is what marks a clip
 * as running, so the methods test that pointer and keep no separate flag.
 */
#include "engine/video/VideoSystem.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <unistd.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/render/UiPainter.h"
#include "engine/video/VideoDecoder.h"

namespace engine::video {

namespace {

/// Where the decoded sound of clip `name` goes: the audio device reads sounds from files. One path per
/// clip and process, so a clip played again reuses what the device already holds for it.
std::filesystem::path soundFilePath(const std::string& name) {
    std::string safe;
    // Other characters become underscores, so "intro/part 1" gives "intro_part_1" and cannot name
    // a subdirectory. The cast is needed because std::isalnum is undefined for negative char
    // values.
    for (char c : name)
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' ? c : '_';
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = ".";
    return dir / ("iron-precinct-video-" + std::to_string(::getpid()) + "-" + safe + ".wav");
}

/// The part of a `picture`-sized image that covers a `screen` (centred; the rest is cropped), as
/// fractions of the image.
PaintRect coverUv(glm::vec2 picture, glm::vec2 screen) {
    if (picture.x <= 0 || picture.y <= 0 || screen.x <= 0 || screen.y <= 0) return {0, 0, 1, 1};
    // The larger ratio makes both sides reach the screen's edges. A 1920x1080 picture on a
    // 1024x768 screen has ratios 0.533 and 0.711; with 0.711 the picture is 1365 wide, so fx is
    // 0.75, fy is 1 and the result is {0.125, 0, 0.75, 1}.
    const float scale = std::max(screen.x / picture.x, screen.y / picture.y);
    const float fx = std::min(1.f, screen.x / (picture.x * scale));
    const float fy = std::min(1.f, screen.y / (picture.y * scale));
    return {(1 - fx) / 2, (1 - fy) / 2, fx, fy};
}

} // namespace

VideoSystem::VideoSystem() {
    // The callback holds `this`, so the layer must be removed before the object goes; the
    // destructor does that.
    layerId_ = UiLayer::add([this](UiPainter& painter, glm::vec2 screen) { paint(painter, screen); },
                            UiLayer::kFullScreenOrder);
}

VideoSystem::~VideoSystem() {
    stop();
    UiLayer::remove(layerId_);
}

VideoSystem* VideoSystem::find() {
    World* w = World::current();
    return w ? w->system<VideoSystem>() : nullptr;
}

VideoSystem& VideoSystem::ensure() {
    if (VideoSystem* s = find()) return *s;
    return *World::get().addSystem(std::make_unique<VideoSystem>());
}

bool VideoSystem::play(const std::string& name, const std::filesystem::path& file) {
    // Comes before the open, so a file that fails to open still ends the previous clip.
    stop();
    std::string error;
    auto decoder = VideoDecoder::open(file, error);
    if (!decoder) {
        Log::error("Video: " + name + ": " + error);
        return false;
    }
    decoder_ = std::move(decoder);
    name_ = name;
    start_ = Time::unscaledTime();
    length_ = decoder_->duration();
    shown_ = 0;
    startSound();
    return true;
}

bool VideoSystem::isPlaying() const {
    return decoder_ != nullptr;
}

void VideoSystem::stop() {
    // Also runs when no clip plays: `play`, `shutdown` and the destructor call it without asking
    // first.
    stopSound();
    decoder_.reset();
    picture_.reset();
    name_.clear();
    shown_ = 0;
}

double VideoSystem::elapsed() const {
    return decoder_ ? std::max(0.0, Time::unscaledTime() - start_) : 0.0;
}

void VideoSystem::lateFrame() {
    if (decoder_ && elapsed() >= length_) stop();
}

void VideoSystem::shutdown() {
    stop();
}

void VideoSystem::paint(UiPainter& painter, glm::vec2 screen) {
    if (!decoder_) return;
    // the latest picture that is due: skip the ones a later due picture hides, convert the last
    const double now = elapsed();
    // The decoder tells the time of the next picture only, so the one after it is estimated from
    // the rate. The lower bound of 1 keeps a rate of 0 from dividing by zero.
    const double step = 1.0 / std::max(1.0, decoder_->frameRate());
    Picture next;
    bool fresh = false;
    // At 30 pictures per second with the next picture at 0 s and the clock at 0.1 s, three
    // pictures are skipped and the one at 0.1 s is converted. The 1e-6 absorbs rounding in such
    // sums.
    for (int n = 0; n < kMaxCatchUpFrames && decoder_->hasFrame() && decoder_->nextFrameTime() <= now + 1e-6;
         ++n) {
        const bool laterDue = decoder_->nextFrameTime() + step <= now + 1e-6;
        // The last pass converts even when a later picture is due, so the screen still moves on
        // while the clip is far behind.
        if (laterDue && n + 1 < kMaxCatchUpFrames) {
            decoder_->skipFrame();
            continue;
        }
        fresh = decoder_->nextFrame(next);
        break;
    }
    if (fresh) {
        // A new object per picture leaves copies of the earlier texture unchanged.
        picture_ = std::make_shared<const Picture>(std::move(next));
        ++shown_;
    }

    QuadPaint black;
    black.rect = {0, 0, screen.x, screen.y};
    black.color = {0, 0, 0, 1};
    // Hides the game until the first picture has been converted.
    painter.drawQuad(black);
    if (!picture_) return;
    QuadPaint frame;
    frame.rect = black.rect;
    frame.texture = picture_;
    frame.uv = coverUv({picture_->width, picture_->height}, screen);
    painter.drawQuad(frame);
}

void VideoSystem::startSound() {
    if (!decoder_->hasAudio()) return;
    DecodedAudio audio;
    std::string error;
    if (!decoder_->decodeAudio(audio, error)) {
        Log::warning("Video: " + name_ + ": plays without sound (" + error + ")");
        return;
    }
    soundFile_ = soundFilePath(name_);
    if (!writeWav(soundFile_, audio, error)) {
        Log::warning("Video: " + name_ + ": plays without sound (" + error + ")");
        soundFile_.clear();
        return;
    }
    // `samples` counts the values of all channels: 96000 values in stereo at 48000 Hz are one
    // second.
    const float seconds =
        static_cast<float>(audio.samples.size()) / static_cast<float>(audio.channels * audio.sampleRate);
    sound_ = std::make_shared<AudioClip>(name_, soundFile_, seconds);
    channel_ = Audio::newChannel();
    Audio::backend().play(channel_, *sound_, false, 1.f, 1.f);
}

void VideoSystem::stopSound() {
    // `sound_` is set just before its channel is allotted, so `channel_` means something only
    // while `sound_` is set.
    if (sound_) Audio::backend().stop(channel_);
    sound_.reset();
    if (!soundFile_.empty()) {
        Files::removeFile(soundFile_);
        soundFile_.clear();
    }
}

} // namespace engine::video
