#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// The mixer group a source plays in: each group has its own volume (the player's settings).
enum class AudioGroup {
    Effects, ///< every sound that is not music (the default)
    Music,   ///< background music and ambience
};

/// A component that plays sounds: one clip at a time (looped or once) plus one-shots over it. What reaches
/// the device is the source's volume times its group's volume.
class AudioSource : public Behaviour {
public:
    AudioSource();
    /// The clip `play` starts.
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Sets the clip `play` starts (a playing clip goes on until stopped or replayed).
    void setClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    /// Whether `play` loops the clip.
    bool loop() const { return loop_; }
    /// Sets whether the clip loops, also the one playing now (it carries on from where it is).
    void setLoop(bool loop);
    /// Volume 0..1.
    float volume() const { return volume_; }
    /// Sets the volume (clamped to 0..1), also of the clip playing now.
    void setVolume(float volume);
    /// Playback speed (1 = as recorded).
    float pitch() const { return pitch_; }
    /// Sets the playback speed, also of the clip playing now.
    void setPitch(float pitch);
    /// Whether the clip starts by itself when the source is enabled the first time.
    bool playOnAwake() const { return playOnAwake_; }
    /// Sets whether the clip starts by itself when the source is enabled the first time.
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    /// Mutes the source (keeps playing at volume 0).
    void setMute(bool mute);
    /// Whether the source is muted.
    bool mute() const { return mute_; }
    /// The mixer group the source plays in.
    AudioGroup group() const { return group_; }
    /// Moves the source to a mixer group, also the clip playing now.
    void setGroup(AudioGroup group);
    /// Sends the volume to the device again (its group's volume changed).
    void refreshVolume();

    /// Starts the clip from the beginning. Without a clip nothing happens.
    void play();
    /// Plays `clip` once over the current one, at `volumeScale` times the source's volume.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    /// Pauses the clip and the one-shots playing over it.
    void pause();
    /// Resumes what `pause` paused.
    void unPause();
    /// Stops the clip and the one-shots playing over it.
    void stop();
    /// Whether the clip is playing, as the device says (a clip played once stops being so at its end).
    bool isPlaying() const;
    /// The channel this source plays on.
    std::uint32_t channel() const { return channel_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    float effectiveVolume() const;
    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool playOnAwake_ = false;
    bool playedOnAwake_ = false;
    bool mute_ = false;
    AudioGroup group_ = AudioGroup::Effects;
    bool playing_ = false;
    bool paused_ = false;
    bool sounding_ = false; // something was started on the channel since the last stop
    std::uint32_t channel_ = 0;
};

} // namespace engine
