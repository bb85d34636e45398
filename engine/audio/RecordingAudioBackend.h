#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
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

/// A silent backend (clips take their length, as on the null one) that keeps a journal of the requests,
/// for tests and the state report. The journal keeps the most recent `historyLimit()` requests, so a long
/// headless run does not grow with every sound it makes; how often each clip was started is counted over
/// the whole run.
class RecordingAudioBackend : public NullAudioBackend {
public:
    /// How many requests the journal keeps unless told otherwise.
    static constexpr std::size_t kDefaultHistoryLimit = 4096;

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

    /// The most recent requests (at most `historyLimit()`), oldest first.
    const std::deque<AudioEvent>& events() const { return events_; }
    /// Names of the clips started (Play and OneShot) among the kept requests, oldest first.
    std::vector<std::string> playedClips() const;
    /// How many times `clip` was started (Play or OneShot) since the start or the last `clear`, including
    /// starts that have left the journal.
    int timesPlayed(std::string_view clip) const;
    /// How many requests have left the journal to keep it within its limit.
    std::size_t droppedEvents() const { return dropped_; }
    /// How many requests the journal keeps.
    std::size_t historyLimit() const { return limit_; }
    /// Keeps at most `limit` requests (at least 1); older ones leave at once.
    void setHistoryLimit(std::size_t limit);
    /// Forgets the journal and the counts.
    void clear();

private:
    void record(AudioEvent e);
    std::deque<AudioEvent> events_;
    std::map<std::string, int, std::less<>> starts_;
    std::size_t limit_ = kDefaultHistoryLimit;
    std::size_t dropped_ = 0;
};

} // namespace engine
