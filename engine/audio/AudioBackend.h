#pragma once
#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class AudioClip;
enum class AudioGroup;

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
    /// Makes a playing clip loop or end at its end, carrying on from where it is.
    virtual void setLoop(std::uint32_t channel, bool loop) = 0;
    /// Whether the channel's clip has not finished yet (a paused clip has not).
    virtual bool isPlaying(std::uint32_t channel) const = 0;
    /// The listener's overall volume (0..1).
    virtual void setMasterVolume(float volume) = 0;
    /// Pauses or resumes every channel (window lost focus, game paused by the system).
    virtual void setAllPaused(bool paused) = 0;
};

/// A backend that plays silently: a clip takes its length (at its pitch) of real time, so a game
/// without a sound device sees clips end as they would on one. A clip of unknown length plays until stopped.
class NullAudioBackend : public AudioBackend {
public:
    void play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume, float pitch) override;
    void playOneShot(std::uint32_t, const AudioClip&, float) override {}
    void pause(std::uint32_t channel) override;
    void resume(std::uint32_t channel) override;
    void stop(std::uint32_t channel) override;
    void setVolume(std::uint32_t, float) override {}
    void setPitch(std::uint32_t channel, float pitch) override;
    void setLoop(std::uint32_t channel, bool loop) override;
    bool isPlaying(std::uint32_t channel) const override;
    void setMasterVolume(float) override {}
    void setAllPaused(bool) override {}

private:
    /// The clip a channel plays, on the world's real-time clock.
    struct Voice {
        double length = 0;   ///< seconds at pitch 1; 0 when unknown
        float pitch = 1;     ///< playback speed
        bool loop = false;   ///< whether it starts again at its end
        double played = 0;   ///< seconds of the clip (at pitch 1) played before `since`
        double since = 0;    ///< real time the current stretch began
        bool paused = false; ///< held by pause
    };
    double position(const Voice& v) const;
    std::map<std::uint32_t, Voice> voices_;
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
    /// Holds every channel paused until the matching `resumeAll`; holds nest, so the window regaining
    /// focus does not bring back the sound under a full-screen ad.
    static void pauseAll();
    /// Ends one hold of `pauseAll`; the channels play on when none is left.
    static void resumeAll();
    /// Whether a hold of `pauseAll` is in force.
    static bool allPaused();
    /// The volume (0..1) of a mixer group; 1 in a fresh world.
    static float groupVolume(AudioGroup group);
    /// Sets a mixer group's volume (clamped to 0..1); the sources of the group playing now follow at once.
    static void setGroupVolume(AudioGroup group, float volume);
};

} // namespace engine
