/*
 * Holds the installed audio backend, the nested pause holds and the group volumes, and implements
 * the silent backend. That one plays no samples: it works out how far each channel's clip has got
 * from the real-time clock. Every change of pause, pitch or loop first banks the progress so far
 * in `played`, then starts a new stretch at `since`.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Guards both the installed pointer and `pauseHolds`, which must change together when a backend is
// replaced.
std::mutex backendMutex;
std::shared_ptr<AudioBackend>& installed() {
    static std::shared_ptr<AudioBackend> b = std::make_shared<NullAudioBackend>();
    return b;
}
int pauseHolds = 0; // holds of Audio::pauseAll on the installed backend

std::array<float, 2>& groupVolumes() {
    // Indexed by the `AudioGroup` value, so a new group needs another element and starting volume
    // here.
    static ClassWide<std::array<float, 2>> v([] { return std::array<float, 2>{1.f, 1.f}; });
    return v.get();
}
} // namespace

float Audio::groupVolume(AudioGroup group) {
    return groupVolumes()[static_cast<std::size_t>(group)];
}

void Audio::setGroupVolume(AudioGroup group, float volume) {
    // Stored before the sources refresh, because they read it back through `groupVolume`.
    groupVolumes()[static_cast<std::size_t>(group)] = std::clamp(volume, 0.f, 1.f);
    if (!World::current()) return;
    for (AudioSource* s : findObjectsOfType<AudioSource>(true))
        if (s->group() == group) s->refreshVolume();
}

void NullAudioBackend::play(std::uint32_t channel, const AudioClip& clip, bool loop, float, float pitch) {
    Voice v;
    // A length of zero or less is kept as 0, which `isPlaying` treats as unknown.
    v.length = clip.length() > 0 ? clip.length() : 0;
    v.pitch = pitch;
    v.loop = loop;
    v.since = Time::realtimeSinceStartup();
    voices_[channel] = v;
}

double NullAudioBackend::position(const Voice& v) const {
    if (v.paused) return v.played;
    // With 2 s banked, 3 s elapsed and pitch 1.5 the position is 6.5 s. It is not wrapped for
    // loops, and a negative pitch stands still.
    return v.played + (Time::realtimeSinceStartup() - v.since) * std::max(0.f, v.pitch);
}

void NullAudioBackend::pause(std::uint32_t channel) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || it->second.paused) return;
    // Banked before the flag is set, since `position` ignores the running stretch once paused.
    it->second.played = position(it->second);
    it->second.paused = true;
}

void NullAudioBackend::resume(std::uint32_t channel) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || !it->second.paused) return;
    it->second.paused = false;
    // A new stretch starts here, so the time spent paused is not counted.
    it->second.since = Time::realtimeSinceStartup();
}

void NullAudioBackend::stop(std::uint32_t channel) {
    voices_.erase(channel);
}

void NullAudioBackend::setPitch(std::uint32_t channel, float pitch) {
    auto it = voices_.find(channel);
    if (it == voices_.end()) return;
    Voice& v = it->second;
    // The elapsed stretch is banked at the old pitch; changing the pitch first would rescale time
    // already played.
    v.played = position(v);
    v.since = Time::realtimeSinceStartup();
    v.pitch = pitch;
}

void NullAudioBackend::setLoop(std::uint32_t channel, bool loop) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || it->second.loop == loop) return;
    Voice& v = it->second;
    if (!isPlaying(channel)) return; // a finished clip does not come back
    v.played = position(v);
    // A 3 s clip looped to 7 s is 1 s into its round and has 2 s left. Unwrapped, 7 would already
    // be past the end and the clip would count as finished at once.
    if (v.loop && v.length > 0) v.played = std::fmod(v.played, v.length); // ends at the end of this round
    v.since = Time::realtimeSinceStartup();
    v.loop = loop;
}

bool NullAudioBackend::isPlaying(std::uint32_t channel) const {
    auto it = voices_.find(channel);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    if (v.loop || v.length <= 0) return true;
    return position(v) < v.length;
}

void Audio::setBackend(std::shared_ptr<AudioBackend> backend) {
    std::lock_guard guard(backendMutex);
    installed() = backend ? std::move(backend) : std::make_shared<NullAudioBackend>();
    pauseHolds = 0; // a new device starts playing
}

void Audio::pauseAll() {
    AudioBackend* b = nullptr;
    {
        std::lock_guard guard(backendMutex);
        // Only the first hold reaches the device. The call waits until the lock is released,
        // because `std::mutex` is not recursive and a backend may call `Audio` itself.
        if (pauseHolds++ == 0) b = installed().get();
    }
    if (b) b->setAllPaused(true);
}

void Audio::resumeAll() {
    AudioBackend* b = nullptr;
    {
        std::lock_guard guard(backendMutex);
        // A resume without a hold is ignored, so the count cannot go negative and swallow a later
        // pause.
        if (pauseHolds == 0) return;
        if (--pauseHolds == 0) b = installed().get();
    }
    if (b) b->setAllPaused(false);
}

bool Audio::allPaused() {
    std::lock_guard guard(backendMutex);
    return pauseHolds > 0;
}

AudioBackend& Audio::backend() {
    std::lock_guard guard(backendMutex);
    return *installed();
}

std::uint32_t Audio::newChannel() {
    // Ids start at 1, and the atomic counter lets sources on different threads draw different
    // ones.
    static std::atomic<std::uint32_t> next{1};
    return next++;
}

} // namespace engine
