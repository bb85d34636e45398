#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

/// Plays the game's sounds on the sound card through SDL_mixer.
///
/// Each source channel plays its clip on a mixer channel of its own; one-shots take any free mixer
/// channel, so they play over the clip without stopping it. Pitch is playback speed: the clip is
/// resampled (in steps of 1/64) when it starts or when its pitch changes; a looping clip keeps its place.
/// A clip whose file is missing or does not decode plays as silence (one warning line per file).
class SdlMixerAudioBackend : public AudioBackend {
public:
    /// Opens the sound device; null (with a warning line) when there is none.
    static std::shared_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    void play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume, float pitch) override;
    void playOneShot(std::uint32_t channel, const AudioClip& clip, float volume) override;
    void pause(std::uint32_t channel) override;
    void resume(std::uint32_t channel) override;
    void stop(std::uint32_t channel) override;
    void setVolume(std::uint32_t channel, float volume) override;
    void setPitch(std::uint32_t channel, float pitch) override;
    void setLoop(std::uint32_t channel, bool loop) override;
    bool isPlaying(std::uint32_t channel) const override;
    void setMasterVolume(float volume) override;
    void setAllPaused(bool paused) override;

    /// Whether a source channel's clip is sounding now (not paused, not finished).
    bool isSounding(std::uint32_t channel) const;

private:
    SdlMixerAudioBackend() = default;

    /// Decoded samples of one file at one speed.
    struct Samples {
        std::vector<std::uint8_t> bytes; ///< interleaved frames in the device format
        Mix_Chunk* chunk = nullptr;      ///< chunk over `bytes`
        ~Samples();
    };
    /// What a source channel is playing.
    struct Voice {
        int mixChannel = -1;              ///< mixer channel, -1 when none
        std::string file;                 ///< the clip's file
        bool loop = false;                ///< whether it loops
        float volume = 1;                 ///< source volume 0..1
        float pitch = 1;                  ///< speed it plays at
        std::shared_ptr<Samples> samples; ///< the samples on the mixer channel
        std::uint32_t startTicks = 0;     ///< when the samples started (ms, minus paused time)
        std::size_t startFrame = 0;       ///< frame of the clip at pitch 1 where they started
        bool paused = false;              ///< paused by the source
        std::uint32_t pausedTicks = 0;    ///< when it was paused
    };

    std::shared_ptr<Samples> samplesFor(const std::string& file, float pitch);
    std::shared_ptr<Samples> resampled(const Samples& base, float pitch, std::size_t fromFrame) const;
    bool owns(const Voice& v) const;
    int freeMixChannel();
    void applyVolume(const Voice& v) const;
    std::size_t framesOf(const Samples& s) const;
    std::size_t currentFrame(const Voice& v) const;
    void carryOn(Voice& v, float pitch, bool loop);

    int frequency_ = 44100;
    int channels_ = 2;
    bool pitchable_ = false; // the device format is 16-bit, so samples can be resampled
    float master_ = 1;
    bool allPaused_ = false;
    std::map<std::uint32_t, Voice> voices_;
    std::map<std::string, std::shared_ptr<Samples>> cache_; // by file and speed
    std::set<std::string> warned_;                          // files that do not decode (warned once)
};

} // namespace engine
