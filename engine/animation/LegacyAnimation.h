#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationRig.h"
#include "engine/core/Component.h"

namespace engine {

/// What a clip does when it reaches its end.
enum class WrapMode {
    Once,        ///< stops playing, holding its last pose
    Loop,        ///< starts over
    ClampForever ///< keeps playing its last pose
};

/// A named clip: a motion of the object's rig, its length and how it ends.
struct AnimationClip {
    std::string name;                   ///< name it is played by
    std::string motion;                 ///< rig motion (the clip's name when empty)
    float length = 1;                   ///< seconds
    WrapMode wrapMode = WrapMode::Loop; ///< what happens at the end
    float speed = 1;                    ///< playback speed
};

/// Plays named clips on the object's `AnimationRig`, one at a time, with cross-fades between them.
class LegacyAnimation : public Behaviour {
public:
    /// Adds (or replaces) a clip.
    void addClip(AnimationClip clip);
    /// Whether a clip of that name exists.
    bool hasClip(std::string_view name) const { return findClip(name) != nullptr; }
    /// The clip played when the component starts (none when empty).
    const std::string& defaultClip() const { return defaultClip_; }
    /// Sets the clip played when the component starts.
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    /// Plays a clip from its start at once; answers false (with a warning) for an unknown clip.
    bool play(std::string_view name);
    /// Fades from what plays now to a clip over `fadeLength` seconds.
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    /// Stops playing (the pose stays where it is).
    void stop();
    /// Whether any clip is playing.
    bool isPlaying() const { return current_.clip != nullptr; }
    /// Whether the named clip is playing (or being faded to).
    bool isPlaying(std::string_view name) const;
    /// The clip playing now ("" when none).
    const std::string& currentClip() const;
    /// Seconds into the clip playing now.
    float time() const { return current_.time; }
    /// Advances the clips by `dt` seconds now (the frame does this after the late updates).
    void evaluate(float dt);

protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Playing {
        const AnimationClip* clip = nullptr;
        float time = 0;
    };
    const AnimationClip* findClip(std::string_view name) const;
    std::vector<AnimationClip> clips_;
    std::string defaultClip_;
    Playing current_, fadingOut_;
    float fadeLength_ = 0, fadeTime_ = 0;
    Ref<AnimationRig> rig_;
    std::vector<MotionSample> samples_;
};

} // namespace engine
