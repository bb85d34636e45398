#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// One request that reached the audio device.
struct AudioEvent {
    /// What was asked.
    enum class Kind { Play, OneShot, Pause, Resume, Stop, Volume, Pitch, Loop, MasterVolume, AllPaused };
    Kind kind = Kind::Play;
    std::uint32_t channel = 0; ///< the source's channel (0 for listener-wide requests)
    std::string clip;          ///< clip name for Play and OneShot, else empty
    bool loop = false;         ///< Play, Loop: whether it loops; AllPaused: paused or resumed
    float volume = 1.0f;       ///< Play, OneShot, Volume, MasterVolume
    float pitch = 1.0f;        ///< Play, Pitch
    bool silent = false;       ///< the clip's file could not be read, so nothing was heard
};

/// A silent backend (clips take their length, as on the null one) that keeps a journal of every
/// request, for tests.
class RecordingAudioBackend : public NullAudioBackend {
public:
    void play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume, float pitch) override;
    void playOneShot(std::uint32_t channel, const AudioClip& clip, float volume) override;
    void pause(std::uint32_t channel) override;
    void resume(std::uint32_t channel) override;
    void stop(std::uint32_t channel) override;
    void setVolume(std::uint32_t channel, float volume) override;
    void setPitch(std::uint32_t channel, float pitch) override;
    void setLoop(std::uint32_t channel, bool loop) override;
    void setMasterVolume(float volume) override;
    void setAllPaused(bool paused) override;

    /// Every request so far, oldest first.
    const std::vector<AudioEvent>& events() const { return events_; }
    /// Names of the clips started (Play and OneShot), oldest first.
    std::vector<std::string> playedClips() const;
    /// How many times `clip` was started (Play or OneShot).
    int timesPlayed(std::string_view clip) const;
    /// Forgets the journal.
    void clear() { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
};

} // namespace engine
