/*
 * Journals each audio request as an event, so that tests can look at what was asked for. Requests
 * that affect how long a clip plays also go to the null backend, which keeps the playing state;
 * the others are only written down. The journal grows until it is cleared, and the queries scan it
 * from the oldest event on.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
// For requests that carry nothing but a channel; the remaining fields keep their defaults.
AudioEvent event(AudioEvent::Kind kind, std::uint32_t channel) {
    AudioEvent e;
    e.kind = kind;
    e.channel = channel;
    return e;
}
} // namespace

void RecordingAudioBackend::play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume,
                                 float pitch) {
    NullAudioBackend::play(channel, clip, loop, volume, pitch);
    // The values follow the field order of the event struct, so reordering its fields would
    // silently change what is recorded here and below. A clip that did not load is still
    // journalled, marked silent.
    events_.push_back({AudioEvent::Kind::Play, channel, clip.name(), loop, volume, pitch, !clip.isLoaded()});
}

void RecordingAudioBackend::playOneShot(std::uint32_t channel, const AudioClip& clip, float volume) {
    // One-shots do not reach the null backend, so they leave the channel's clip state alone. The
    // request has no pitch, hence the fixed 1.
    events_.push_back(
        {AudioEvent::Kind::OneShot, channel, clip.name(), false, volume, 1.0f, !clip.isLoaded()});
}

void RecordingAudioBackend::pause(std::uint32_t channel) {
    NullAudioBackend::pause(channel);
    events_.push_back(event(AudioEvent::Kind::Pause, channel));
}

void RecordingAudioBackend::resume(std::uint32_t channel) {
    NullAudioBackend::resume(channel);
    events_.push_back(event(AudioEvent::Kind::Resume, channel));
}

void RecordingAudioBackend::stop(std::uint32_t channel) {
    NullAudioBackend::stop(channel);
    events_.push_back(event(AudioEvent::Kind::Stop, channel));
}

void RecordingAudioBackend::setVolume(std::uint32_t channel, float volume) {
    // The name stays empty and the loop flag false only to reach the volume field; pitch keeps its
    // default.
    events_.push_back({AudioEvent::Kind::Volume, channel, {}, false, volume});
}

void RecordingAudioBackend::setPitch(std::uint32_t channel, float pitch) {
    NullAudioBackend::setPitch(channel, pitch);
    events_.push_back({AudioEvent::Kind::Pitch, channel, {}, false, 1.0f, pitch});
}

void RecordingAudioBackend::setLoop(std::uint32_t channel, bool loop) {
    NullAudioBackend::setLoop(channel, loop);
    events_.push_back({AudioEvent::Kind::Loop, channel, {}, loop});
}

void RecordingAudioBackend::setMasterVolume(float volume) {
    events_.push_back({AudioEvent::Kind::MasterVolume, 0, {}, false, volume});
}

void RecordingAudioBackend::setAllPaused(bool paused) {
    // The loop field carries the paused state here: true for pausing, false for resuming.
    events_.push_back({AudioEvent::Kind::AllPaused, 0, {}, paused});
}

std::vector<std::string> RecordingAudioBackend::playedClips() const {
    std::vector<std::string> out;
    for (const auto& e : events_) {
        if (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) {
            out.push_back(e.clip);
        }
    }
    return out;
}

int RecordingAudioBackend::timesPlayed(std::string_view clip) const {
    int n = 0;
    for (const auto& e : events_) {
        // Silent starts count too, as the test is on the kind and name alone.
        if ((e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::OneShot) && e.clip == clip) {
            ++n;
        }
    }
    return n;
}

} // namespace engine
