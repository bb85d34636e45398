/*
 * Plays one clip at a time and hands the object's rig the motions to pose, with weights that blend
 * two clips during a cross-fade. `play` and `crossFade` only set `current_` and `fadingOut_`; time
 * moves in `evaluate`, which `lateUpdate` calls once a frame. Both slots point into `clips_`, so
 * code that changes that vector has to find its clips again by name.
 */
#include "engine/animation/LegacyAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void LegacyAnimation::addClip(AnimationClip clip) {
    if (clip.motion.empty()) clip.motion = clip.name;
    // clips are looked up through pointers while playing: keep their storage stable
    const std::string current = currentClip();
    // Copied by value, because the names live inside the clips that are about to be overwritten or
    // moved by `push_back`.
    const std::string fading = fadingOut_.clip ? fadingOut_.clip->name : std::string();
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const AnimationClip& c) { return c.name == clip.name; });
    if (it != clips_.end()) {
        *it = std::move(clip);
    } else {
        clips_.push_back(std::move(clip));
    }
    // Only the pointers are renewed; the times stay, so replacing a clip while it plays carries on
    // from the same second.
    current_.clip = current.empty() ? nullptr : findClip(current);
    fadingOut_.clip = fading.empty() ? nullptr : findClip(fading);
}

const AnimationClip* LegacyAnimation::findClip(std::string_view name) const {
    for (const auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool LegacyAnimation::play(std::string_view name) {
    const AnimationClip* c = findClip(name);
    if (!c) {
        Log::warning("The animation state " + std::string(name) +
                     " could not be played because it couldn't be found!");
        return false;
    }
    current_ = {c, 0};
    fadingOut_ = {};
    return true;
}

bool LegacyAnimation::crossFade(std::string_view name, float fadeLength) {
    const AnimationClip* c = findClip(name);
    if (!c) {
        Log::warning("The animation state " + std::string(name) +
                     " could not be played because it couldn't be found!");
        return false;
    }
    if (current_.clip == c) return true; // already playing: carry on
    if (fadeLength <= 0 || !current_.clip) return play(name);
    // Two clips blend at most: a fade begun during another drops the older outgoing clip.
    fadingOut_ = current_;
    current_ = {c, 0};
    fadeLength_ = fadeLength;
    fadeTime_ = 0;
    return true;
}

void LegacyAnimation::stop() {
    current_ = {};
    fadingOut_ = {};
}

bool LegacyAnimation::isPlaying(std::string_view name) const {
    return current_.clip && current_.clip->name == name;
}

const std::string& LegacyAnimation::currentClip() const {
    static const std::string none;
    return current_.clip ? current_.clip->name : none;
}

void LegacyAnimation::start() {
    // A clip started before this runs is kept instead of the default.
    if (!defaultClip_.empty() && !current_.clip) play(defaultClip_);
}

void LegacyAnimation::evaluate(float dt) {
    if (!current_.clip) return;
    bool finished = false;
    auto advance = [&](Playing& p, bool isCurrent) {
        const AnimationClip& c = *p.clip;
        p.time += dt * c.speed;
        // Looping time is not wrapped: 6 s into a 4 s clip gives a normalized time of 1.5, so
        // looping motions must be periodic.
        if (c.wrapMode == WrapMode::Loop) return;
        if (p.time >= c.length) {
            p.time = c.length;
            // An outgoing `Once` clip just holds its end until the fade is over.
            if (c.wrapMode == WrapMode::Once && isCurrent) finished = true;
        }
    };
    advance(current_, true);
    float fadeIn = 1;
    if (fadingOut_.clip) {
        advance(fadingOut_, false);
        fadeTime_ += dt;
        // Halfway through a 0.3 s fade, at 0.15 s, both clips weigh 0.5.
        fadeIn = std::min(1.f, fadeTime_ / fadeLength_);
        if (fadeIn >= 1) fadingOut_ = {};
    }
    if (!rig_) rig_ = gameObject()->getComponent<AnimationRig>();
    if (rig_) {
        samples_.clear();
        auto sampleOf = [](const Playing& p, float w) {
            const float len = p.clip->length > 0 ? p.clip->length : 1.f;
            return MotionSample{p.clip->motion, p.time, p.time / len, w};
        };
        if (fadingOut_.clip) samples_.push_back(sampleOf(fadingOut_, 1.f - fadeIn));
        samples_.push_back(sampleOf(current_, fadeIn));
        rig_->applyMotions(samples_, dt);
    }
    // Stopping comes after the rig was posed, since `stop` clears the clip the sample is made
    // from.
    if (finished) stop(); // the last pose stays
}

void LegacyAnimation::lateUpdate() {
    evaluate(Time::deltaTime());
}

} // namespace engine
