/*
 * Logs every command sent to the audio device while the silent base backend keeps the clip timing,
 * so `isPlaying` still answers as usual. Commands that affect timing go to the base first and are
 * then recorded. The history is bounded and drops its oldest events, while the start counts per
 * clip are kept separately and outlive them.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
AudioEvent event(AudioEvent::Kind kind, std::uint32_t channel) {
    // Fields not set here keep the defaults of `AudioEvent`.
    AudioEvent e;
    e.kind = kind;
    e.channel = channel;
    return e;
}
} // namespace

void RecordingAudioBackend::play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume,
                                 float pitch) {
    NullAudioBackend::play(channel, clip, loop, volume, pitch);
    // The values fill `AudioEvent` by position, so they must follow its field order. The last one
    // marks a clip whose file was not loaded.
    record({AudioEvent::Kind::Play, channel, clip.name(), loop, volume, pitch, !clip.isLoaded()});
}

void RecordingAudioBackend::playOneShot(std::uint32_t channel, const AudioClip& clip, float volume) {
    // No base call is needed: the silent backend does nothing for one-shots, so they never affect
    // `isPlaying`.
    record({AudioEvent::Kind::OneShot, channel, clip.name(), false, volume, 1.0f, !clip.isLoaded()});
}

void RecordingAudioBackend::pause(std::uint32_t channel) {
    NullAudioBackend::pause(channel);
    record(event(AudioEvent::Kind::Pause, channel));
}

void RecordingAudioBackend::resume(std::uint32_t channel) {
    NullAudioBackend::resume(channel);
    record(event(AudioEvent::Kind::Resume, channel));
}

void RecordingAudioBackend::stop(std::uint32_t channel) {
    NullAudioBackend::stop(channel);
    record(event(AudioEvent::Kind::Stop, channel));
}

void RecordingAudioBackend::setVolume(std::uint32_t channel, float volume) {
    record({AudioEvent::Kind::Volume, channel, {}, false, volume});
}

void RecordingAudioBackend::setPitch(std::uint32_t channel, float pitch) {
    NullAudioBackend::setPitch(channel, pitch);
    record({AudioEvent::Kind::Pitch, channel, {}, false, 1.0f, pitch});
}

void RecordingAudioBackend::setLoop(std::uint32_t channel, bool loop) {
    NullAudioBackend::setLoop(channel, loop);
    record({AudioEvent::Kind::Loop, channel, {}, loop});
}

void RecordingAudioBackend::setMasterVolume(float volume) {
    // Channel 0 stands for the whole device; `Audio::newChannel` hands out ids from 1.
    record({AudioEvent::Kind::MasterVolume, 0, {}, false, volume});
}

void RecordingAudioBackend::setAllPaused(bool paused) {
    // The paused state travels in the same slot that holds the loop flag of other events.
    record({AudioEvent::Kind::AllPaused, 0, {}, paused});
}

void RecordingAudioBackend::record(AudioEvent e) {
    // Counted before the event is moved into the history, as the move may empty its clip name.
    if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) {
        auto it = starts_.find(e.clip);
        if (it == starts_.end()) it = starts_.emplace(e.clip, 0).first;
        ++it->second;
    }
    events_.push_back(std::move(e));
    while (events_.size() > limit_) {
        events_.pop_front();
        ++dropped_;
    }
}

void RecordingAudioBackend::setHistoryLimit(std::size_t limit) {
    // A limit of 0 becomes 1, so the newest event is always kept.
    limit_ = limit > 0 ? limit : 1;
    // Lowering the limit trims at once: ten events under a new limit of 4 lose the six oldest, and
    // `dropped_` grows by 6.
    while (events_.size() > limit_) {
        events_.pop_front();
        ++dropped_;
    }
}

void RecordingAudioBackend::clear() {
    // Only the records are reset; the history limit and the clips in progress stay as they are.
    events_.clear();
    starts_.clear();
    dropped_ = 0;
}

std::vector<std::string> RecordingAudioBackend::playedClips() const {
    std::vector<std::string> out;
    // Lists starts still in the history, oldest first and with repeats, so it can show fewer than
    // `timesPlayed` counts.
    for (const auto& e : events_) {
        if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) {
            out.push_back(e.clip);
        }
    }
    return out;
}

int RecordingAudioBackend::timesPlayed(std::string_view clip) const {
    auto it = starts_.find(clip);
    return it == starts_.end() ? 0 : it->second;
}

} // namespace engine
