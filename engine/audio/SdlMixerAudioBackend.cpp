/*
 * Turns requests on source channels into SDL_mixer calls. Each source that plays has a voice,
 * which ties it to a mixer channel, its samples and a millisecond clock. Files are decoded once
 * into the device format, and versions at other speeds are computed from that and cached. A mixer
 * channel can pass to another sound once its own has ended, so a voice is checked against the
 * chunk on its channel before that channel is touched. The clock tells where in the clip a voice
 * is, which lets a change of speed or looping restart it from the same place.
 */
#include "engine/audio/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Steps of 1/64 are exact in a float, so speeds can be compared with ==. 1.3 becomes 83/64 =
// 1.296875, and 0.05 rounds to 3/64 and is then raised to 0.125. The lower bound also keeps zero
// and negative speeds out of the resampler's division.
constexpr float kPitchStep = 1.f / 64.f;
float quantise(float pitch) {
    return std::clamp(std::round(pitch / kPitchStep) * kPitchStep, 0.125f, 8.f);
}
} // namespace

SdlMixerAudioBackend::Samples::~Samples() {
    // The chunk only points into the byte vector, so this frees the chunk header and the vector
    // frees the data. It runs before the vector goes, and SDL_mixer stops any channel still
    // playing the chunk.
    if (chunk) Mix_FreeChunk(chunk);
}

std::shared_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    // the audio drivers' D-Bus connection stays until the process ends
    UnownedAllocations driverAllocations;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("Audio: no sound device (") + SDL_GetError() + ")");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::warning(std::string("Audio: the sound device does not open (") + Mix_GetError() + ")");
        // Undoes the successful subsystem start above, since no object exists yet whose destructor
        // would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend());
    Uint16 format = 0;
    // Takes the rate, format and channel count the mixer really runs with, as frame arithmetic and
    // resampling depend on them.
    Mix_QuerySpec(&b->frequency_, &format, &b->channels_);
    b->pitchable_ = format == AUDIO_S16SYS && b->channels_ > 0;
    Mix_AllocateChannels(32);
    return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Sounds stop first, then the chunks are freed while the mixer is still open. Left to the
    // members' own destructors, they would be freed only after the mixer had closed.
    Mix_HaltChannel(-1);
    voices_.clear();
    cache_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit(); // the last user also releases SDL's helpers
}

std::size_t SdlMixerAudioBackend::framesOf(const Samples& s) const {
    // A frame is one 16-bit sample per channel: 176400 bytes in stereo are 44100 frames.
    return s.bytes.size() / (sizeof(Sint16) * static_cast<std::size_t>(std::max(1, channels_)));
}

std::shared_ptr<SdlMixerAudioBackend::Samples> SdlMixerAudioBackend::samplesFor(const std::string& file,
                                                                                float pitch) {
    // The decoded original has the key suffix "|1", which cannot clash with a computed speed,
    // since those are written with six decimals.
    const std::string baseKey = file + "|1";
    auto base = cache_.find(baseKey);
    if (base == cache_.end()) {
        if (warned_.count(file)) return nullptr; // known not to decode: stays silent without trying again
        // the file is opened and closed here: the mixer leaks its reader when decoding fails
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
        Mix_Chunk* decoded = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!decoded) {
            warned_.insert(file);
            Log::warning("Audio: " + file + " does not play (" + Mix_GetError() + "); it stays silent");
            return nullptr;
        }
        auto s = std::make_shared<Samples>();
        // The samples are copied into memory this class owns, so the mixer's chunk can be freed
        // and the new one refers to the copy.
        s->bytes.assign(decoded->abuf, decoded->abuf + decoded->alen);
        Mix_FreeChunk(decoded);
        s->chunk = Mix_QuickLoad_RAW(s->bytes.data(), static_cast<Uint32>(s->bytes.size()));
        base = cache_.emplace(baseKey, std::move(s)).first;
    }
    pitch = pitchable_ ? quantise(pitch) : 1.f;
    if (pitch == 1.f) return base->second;
    // Six decimals are enough to tell neighbouring speeds apart, as one step is exactly 0.015625.
    // Adding to the map leaves the iterator to the original valid.
    const std::string key = file + "|" + std::to_string(pitch);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, resampled(*base->second, pitch, 0)).first;
    return it->second;
}

std::shared_ptr<SdlMixerAudioBackend::Samples>
SdlMixerAudioBackend::resampled(const Samples& base, float pitch, std::size_t fromFrame) const {
    // linear interpolation, starting `fromFrame` frames into the clip and wrapping round to its start, so
    // that a looping clip carries on where it was
    const std::size_t ch = static_cast<std::size_t>(std::max(1, channels_));
    const std::size_t frames = framesOf(base);
    auto out = std::make_shared<Samples>();
    // An empty clip gives samples without a chunk, which callers must test for before playing.
    if (frames == 0) return out;
    const auto* in = reinterpret_cast<const Sint16*>(base.bytes.data());
    // At pitch 2, 44100 frames shrink to 22050; at 0.5 they grow to 88200. At least one frame is
    // kept, so a very short clip at high speed does not become empty.
    const std::size_t outFrames = std::max<std::size_t>(1, static_cast<std::size_t>(double(frames) / pitch));
    out->bytes.resize(outFrames * ch * sizeof(Sint16));
    auto* dst = reinterpret_cast<Sint16*>(out->bytes.data());
    for (std::size_t f = 0; f < outFrames; ++f) {
        // At pitch 0.5, output frame 1 falls on source position 0.5 and is the mean of frames 0
        // and 1. The frame after the last is the first, which joins the ends of a loop.
        double src = double(fromFrame) + double(f) * pitch;
        std::size_t i0 = static_cast<std::size_t>(src) % frames, i1 = (i0 + 1) % frames;
        double t = src - std::floor(src);
        for (std::size_t c = 0; c < ch; ++c) {
            double v = in[i0 * ch + c] * (1 - t) + in[i1 * ch + c] * t;
            dst[f * ch + c] = static_cast<Sint16>(std::clamp(v, -32768.0, 32767.0));
        }
    }
    out->chunk = Mix_QuickLoad_RAW(out->bytes.data(), static_cast<Uint32>(out->bytes.size()));
    return out;
}

bool SdlMixerAudioBackend::owns(const Voice& v) const {
    // The mixer remembers the last chunk of a channel after it ends, so both the chunk and the
    // playing state are tested. A paused channel still counts as playing. The test for a negative
    // channel matters because SDL_mixer takes -1 to mean all channels in many calls.
    return v.mixChannel >= 0 && v.samples && v.samples->chunk &&
           Mix_GetChunk(v.mixChannel) == v.samples->chunk && Mix_Playing(v.mixChannel);
}

int SdlMixerAudioBackend::freeMixChannel() {
    // Passing -1 only asks for the number of channels.
    const int n = Mix_AllocateChannels(-1);
    for (int c = 0; c < n; ++c)
        if (!Mix_Playing(c)) return c;
    // With all channels busy the number doubles, and the first new one is returned: 32 become 64
    // and the result is 32.
    Mix_AllocateChannels(n * 2);
    return n;
}

void SdlMixerAudioBackend::applyVolume(const Voice& v) const {
    // Without the guard, -1 would set the volume of every mixer channel. Volume 0.5 under a master
    // of 0.5 gives 0.25 * 128 = 32.
    if (v.mixChannel >= 0)
        Mix_Volume(v.mixChannel, static_cast<int>(std::lround(v.volume * master_ * MIX_MAX_VOLUME)));
}

std::size_t SdlMixerAudioBackend::currentFrame(const Voice& v) const {
    if (!v.samples) return 0;
    // While the source is paused, time stands still at the moment of the pause. The unsigned
    // difference stays right when the tick counter wraps round.
    const std::uint32_t now = v.paused ? v.pausedTicks : SDL_GetTicks();
    double seconds = double(now - v.startTicks) / 1000.0;
    // Counts in frames of the original clip: 500 ms at 44100 Hz and pitch 2, started at frame
    // 1000, gives 1000 + 44100 = 45100. The result can exceed the clip's length when it loops, so
    // the caller wraps it.
    return v.startFrame + static_cast<std::size_t>(seconds * frequency_ * v.pitch);
}

void SdlMixerAudioBackend::play(std::uint32_t channel, const AudioClip& clip, bool loop, float volume,
                                float pitch) {
    // Halts the old clip while its voice still knows the mixer channel; overwriting the voice
    // first would leave that sound running.
    stop(channel);
    Voice& v = voices_[channel];
    v = Voice{};
    v.file = clip.file().string();
    v.loop = loop;
    v.volume = std::clamp(volume, 0.f, 1.f);
    // The voice keeps its settings even if the clip turns out silent, as one-shots on this channel
    // take their speed from it.
    v.pitch = pitchable_ ? quantise(pitch) : 1.f;
    if (!clip.isLoaded()) return; // the clip already warned: silence
    v.samples = samplesFor(v.file, v.pitch);
    if (!v.samples || !v.samples->chunk) return;
    v.mixChannel = Mix_PlayChannel(freeMixChannel(), v.samples->chunk, loop ? -1 : 0);
    if (v.mixChannel < 0) return;
    // A mixer channel keeps the volume of whatever played on it before, so it has to be set after
    // each start.
    applyVolume(v);
    v.startTicks = SDL_GetTicks();
    if (allPaused_) {
        Mix_Pause(v.mixChannel);
        v.pausedTicks = v.startTicks;
    }
}

void SdlMixerAudioBackend::playOneShot(std::uint32_t channel, const AudioClip& clip, float volume) {
    // A one-shot asked for while everything is paused is dropped, not held back until the resume.
    if (!clip.isLoaded() || allPaused_) return;
    float pitch = 1;
    if (auto it = voices_.find(channel); it != voices_.end()) pitch = it->second.pitch;
    // The cache also holds these samples, so they outlive this function while the mixer plays
    // them.
    auto s = samplesFor(clip.file().string(), pitch);
    if (!s || !s->chunk) return;
    int c = Mix_PlayChannel(freeMixChannel(), s->chunk, 0);
    if (c >= 0)
        Mix_Volume(c, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * master_ * MIX_MAX_VOLUME)));
}

void SdlMixerAudioBackend::pause(std::uint32_t channel) {
    auto it = voices_.find(channel);
    // A second pause must not move the recorded time, or the clip's position would drift.
    if (it == voices_.end() || it->second.paused) return;
    Voice& v = it->second;
    v.paused = true;
    v.pausedTicks = SDL_GetTicks();
    if (owns(v)) Mix_Pause(v.mixChannel);
}

void SdlMixerAudioBackend::resume(std::uint32_t channel) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || !it->second.paused) return;
    Voice& v = it->second;
    v.paused = false;
    // Shifts the start by the length of the pause: started at 1000, paused at 3000 and resumed at
    // 8000 gives 6000, so 2000 ms still count as played.
    v.startTicks += SDL_GetTicks() - v.pausedTicks;
    // During a global pause only the source's own pause is lifted; the mixer channel starts again
    // when the global one ends.
    if (owns(v) && !allPaused_) Mix_Resume(v.mixChannel);
}

void SdlMixerAudioBackend::stop(std::uint32_t channel) {
    auto it = voices_.find(channel);
    if (it == voices_.end()) return;
    // Halting comes before erasing, as the voice may be the last owner of the samples being
    // played.
    if (owns(it->second)) Mix_HaltChannel(it->second.mixChannel);
    voices_.erase(it);
}

void SdlMixerAudioBackend::setVolume(std::uint32_t channel, float volume) {
    auto it = voices_.find(channel);
    if (it == voices_.end()) return;
    it->second.volume = std::clamp(volume, 0.f, 1.f);
    if (owns(it->second)) applyVolume(it->second);
}

void SdlMixerAudioBackend::setPitch(std::uint32_t channel, float pitch) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || !pitchable_) return;
    Voice& v = it->second;
    const float q = quantise(pitch);
    // Small changes within a step cost nothing: from 1.0 to 1.005 is 64.32 steps, rounds to 64 and
    // ends here.
    if (q == v.pitch) return;
    // Nothing is on the mixer, so the speed is only noted, for one-shots on this channel.
    if (!owns(v)) {
        v.pitch = q;
        return;
    }
    carryOn(v, q, v.loop);
}

void SdlMixerAudioBackend::setLoop(std::uint32_t channel, bool loop) {
    auto it = voices_.find(channel);
    if (it == voices_.end() || it->second.loop == loop) return;
    Voice& v = it->second;
    if (!owns(v)) { // finished (or silent): a later play takes the flag from the source
        v.loop = loop;
        return;
    }
    if (!pitchable_) { // samples in a format this backend does not cut: start the clip again
        Mix_HaltChannel(v.mixChannel);
        v.loop = loop;
        v.startFrame = 0;
        v.startTicks = SDL_GetTicks();
        v.mixChannel = Mix_PlayChannel(v.mixChannel, v.samples->chunk, loop ? -1 : 0);
        applyVolume(v);
        return;
    }
    carryOn(v, v.pitch, loop);
}

void SdlMixerAudioBackend::carryOn(Voice& v, float pitch, bool loop) {
    // the mixer cannot change the speed or the looping of a playing chunk: start new samples on the same
    // mixer channel from the same place in the clip
    auto base = samplesFor(v.file, 1);
    if (!base) return;
    const std::size_t frames = framesOf(*base);
    // Wraps the position of a looping clip: frame 100000 of a clip with 44100 frames is frame
    // 11800.
    std::size_t at = frames ? currentFrame(v) % frames : 0;
    std::shared_ptr<Samples> next;
    if (loop) {
        // The whole clip is rotated to begin at the current place, so repeating it runs through
        // the clip's end and start in the right order.
        next = resampled(*base, pitch, at);
    } else {
        // the rest of the clip only
        auto rest = std::make_shared<Samples>();
        const std::size_t ch = static_cast<std::size_t>(std::max(1, channels_));
        rest->bytes.assign(base->bytes.begin() + static_cast<std::ptrdiff_t>(at * ch * sizeof(Sint16)),
                           base->bytes.end());
        rest->chunk = Mix_QuickLoad_RAW(rest->bytes.data(), static_cast<Uint32>(rest->bytes.size()));
        next = pitch == 1.f ? rest : resampled(*rest, pitch, 0);
    }
    // The old samples may belong to this voice alone, so the channel is halted before they are
    // replaced.
    Mix_HaltChannel(v.mixChannel);
    v.samples = next;
    v.pitch = pitch;
    v.loop = loop;
    // Position and clock restart together, so the elapsed time is only ever multiplied by the one
    // speed it was played at.
    v.startFrame = at;
    v.startTicks = SDL_GetTicks();
    v.mixChannel = Mix_PlayChannel(v.mixChannel, v.samples->chunk, v.loop ? -1 : 0);
    applyVolume(v);
    // A newly started channel runs at once, so a pause in force has to be applied again. Equal
    // times mean that nothing counts as played yet.
    if (v.paused || allPaused_) {
        Mix_Pause(v.mixChannel);
        v.pausedTicks = v.startTicks;
    }
}

void SdlMixerAudioBackend::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.f, 1.f);
    // Voices whose clip has ended are passed over, as their mixer channel may now carry another
    // sound.
    for (auto& [id, v] : voices_)
        if (owns(v)) applyVolume(v);
}

void SdlMixerAudioBackend::setAllPaused(bool paused) {
    if (paused == allPaused_) return;
    allPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // everything but what a source paused on its own
    const int n = Mix_AllocateChannels(-1);
    for (int c = 0; c < n; ++c) {
        bool heldBySource = false;
        // A voice that no longer owns its channel does not hold it back, even if it is still
        // marked paused.
        for (const auto& [id, v] : voices_)
            if (v.mixChannel == c && v.paused && owns(v)) heldBySource = true;
        if (!heldBySource) Mix_Resume(c);
    }
}

bool SdlMixerAudioBackend::isPlaying(std::uint32_t channel) const {
    auto it = voices_.find(channel);
    // A paused clip still counts as playing here; the source tests its own pause flag itself.
    return it != voices_.end() && owns(it->second);
}

bool SdlMixerAudioBackend::isSounding(std::uint32_t channel) const {
    auto it = voices_.find(channel);
    return it != voices_.end() && !it->second.paused && !allPaused_ && owns(it->second) &&
           !Mix_Paused(it->second.mixChannel);
}

} // namespace engine
