#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

/// What an audio device must do for the sources of the game. Each `AudioSource` has a channel id;
/// a channel plays one clip at a time, and one-shots play over it without stopping it.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// Starts `clip` on `channel` from its beginning (replacing what the channel played).
    virtual void play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume, float pitch) = 0;
    /// Plays `clip` once over whatever the channel plays.
    virtual void playOneShot(std::uint32_t channel, const AudioClip& clip, float volume) = 0;
    /// Pauses the channel's clip and its one-shots.
    virtual void pause(std::uint32_t channel) = 0;
    /// Resumes what `pause` paused.
    virtual void resume(std::uint32_t channel) = 0;
    /// Stops the channel's clip and its one-shots.
    virtual void stop(std::uint32_t channel) = 0;
    /// Changes the volume (0..1) of a playing or paused clip.
    virtual void setVolume(std::uint32_t channel, float volume) = 0;
    /// Changes the pitch (playback speed) of a playing clip.
    virtual void setPitch(std::uint32_t channel, float pitch) = 0;
    /// The listener's overall volume (0..1).
    virtual void setMasterVolume(float volume) = 0;
    /// Pauses or resumes every channel (window lost focus, game paused by the system).
    virtual void setAllPaused(bool paused) = 0;
};

/// A backend that plays nothing.
class NullAudioBackend : public AudioBackend {
public:
    void play(std::uint32_t, const AudioClip&, bool, float, float) override {}
    void playOneShot(std::uint32_t, const AudioClip&, float) override {}
    void pause(std::uint32_t) override {}
    void resume(std::uint32_t) override {}
    void stop(std::uint32_t) override {}
    void setVolume(std::uint32_t, float) override {}
    void setPitch(std::uint32_t, float) override {}
    void setMasterVolume(float) override {}
    void setAllPaused(bool) override {}
};

/// The audio backend in use; a null backend until one is installed.
class Audio {
public:
    /// Installs a backend; null puts back the silent one.
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    /// The backend in use (never null).
    static AudioBackend& backend();
    /// A fresh channel id for a new source.
    static std::uint32_t newChannel();
};

} // namespace engine
