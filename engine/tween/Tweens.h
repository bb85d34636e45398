#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class ScrollRect;
} // namespace engine::ui

namespace engine::tween {

/// Tweens a float from its current value (read now) to `end` through a getter and a setter, bound to
/// `target`.
TweenHandle to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
               float duration);
/// Tweens a 2D vector.
TweenHandle to(const Object* target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
               glm::vec2 end, float duration);
/// Tweens a 3D vector.
TweenHandle to(const Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
               glm::vec3 end, float duration);
/// Tweens a 4D vector (a colour).
TweenHandle to(const Object* target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
               glm::vec4 end, float duration);

/// Moves an object's world position.
TweenHandle move(Transform* t, glm::vec3 end, float duration);
/// Moves an object's position relative to its parent.
TweenHandle moveLocal(Transform* t, glm::vec3 end, float duration);
/// Scales an object (local scale).
TweenHandle scale(Transform* t, glm::vec3 end, float duration);
/// Scales an object uniformly on all three axes.
TweenHandle scale(Transform* t, float end, float duration);
/// Fades a canvas group's opacity.
TweenHandle fade(ui::CanvasGroup* g, float end, float duration);
/// Fades a graphic's (image's, text's) colour opacity.
TweenHandle fade(ui::Graphic* g, float end, float duration);
/// Changes an image's fill amount.
TweenHandle fill(ui::Image* image, float end, float duration);
/// Scrolls a list's vertical normalized position.
TweenHandle scrollVertical(ui::ScrollRect* s, float end, float duration);

/// Settings of a shake: the value jumps around its start by up to `strength` and comes back to it.
struct ShakeSettings {
    float duration = 1;      ///< seconds
    glm::vec3 strength{1.f}; ///< largest offset on each axis
    int vibrato = 10;        ///< jumps per second
    float randomness = 90;   ///< 0..180: how far each jump's direction strays from the reverse of the last
    bool snapping = false;   ///< round written values to whole units
    bool fadeOut = true;     ///< jumps shrink towards the end
};
/// Shakes an object's local position.
TweenHandle shakePosition(Transform* t, const ShakeSettings& s);
/// Shakes an object's local rotation (strength in degrees about each axis).
TweenHandle shakeRotation(Transform* t, const ShakeSettings& s);
/// Shakes an object's local scale.
TweenHandle shakeScale(Transform* t, const ShakeSettings& s);

/// Stops every running tween bound to `target` (with `complete`, jumping each to its end first).
int killTweensOf(const Object* target, bool complete = false);
/// Number of running tweens.
int activeTweenCount();

} // namespace engine::tween
