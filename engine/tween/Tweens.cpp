/*
 * Builds the ready-made tweens and registers them with the world's TweenSystem. Value tweens go
 * through to() and make() into a ValueTween, which blends between a start read at creation and a
 * fixed end; shakes go through shake() into a ShakeTween, which follows a list of random offsets
 * prepared in advance. The lambdas and ShakeTween hold raw pointers to their objects, which works
 * because Tween checks that the target is alive before it calls apply(). A null object yields an
 * empty handle.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::tween {

namespace {

float roundAll(float v) {
    return std::round(v);
}
template <int N> glm::vec<N, float> roundAll(const glm::vec<N, float>& v) {
    return glm::round(v);
}

template <class V> class ValueTween : public Tween {
public:
    // The getter is called once, here, and not kept, so the start stays fixed even if a delay
    // follows or the value changes meanwhile.
    ValueTween(const Object* target, std::function<V()> get, std::function<void(V)> set, V end,
               float duration)
        : Tween(target, duration), set_(std::move(set)), start_(get()), end_(end) {}

protected:
    void apply(float p, float) override {
        // p is not clamped here, so an ease that overshoots carries through: from 10 to 20, a p of
        // 1.1 writes 21. With snapping, a p of 0.26 gives 12.6 and writes 13.
        V v = start_ + (end_ - start_) * p;
        if (snapping()) v = roundAll(v);
        set_(v);
    }

private:
    std::function<void(V)> set_;
    V start_;
    V end_;
};

// V is given explicitly by the callers, as the setters and getters arrive already wrapped in
// std::function.
template <class V>
TweenHandle make(const Object* target, std::function<V()> get, std::function<void(V)> set, V end,
                 float duration) {
    return TweenSystem::ensure().add(
        std::make_shared<ValueTween<V>>(target, std::move(get), std::move(set), end, duration));
}

// Jumps through a fixed list of offsets around the value it found at the start, ending on it.
class ShakeTween : public Tween {
public:
    ShakeTween(Transform* target, const ShakeSettings& s, int kind)
        : Tween(target, s.duration), target_(target), kind_(kind) {
        // The value found now is the centre of the shake and the value it ends on. Each write is
        // this base plus an offset, so changes made to the same property by others during the
        // shake are overwritten.
        base_ = read();
        auto& rng = TweenSystem::ensure().random();
        std::uniform_real_distribution<float> unit(-1.f, 1.f);
        // Ten jumps per second for 1 second give 10 segments, held as 11 points: zero, nine
        // offsets, zero. At least 2 are needed to leave the base and return.
        int jumps = std::max(2, static_cast<int>(std::lround(float(std::max(0, s.vibrato)) * s.duration)));
        float stray = std::clamp(s.randomness, 0.f, 180.f) / 180.f;
        // The small addition gives an all-zero draw a direction, since normalizing a zero vector
        // divides by zero. The unit length keeps each axis within its strength.
        glm::vec3 dir = glm::normalize(glm::vec3(unit(rng), unit(rng), unit(rng)) + glm::vec3(1e-3f));
        offsets_.push_back(glm::vec3(0.f));
        for (int i = 0; i < jumps - 1; ++i) {
            // With 10 jumps the factors run 1, 0.9, 0.8 and so on down to 0.2, before the closing
            // zero.
            float fade = s.fadeOut ? 1.f - float(i) / float(jumps) : 1.f;
            offsets_.push_back(dir * s.strength * fade);
            // the next jump goes back the other way, bent by the randomness
            glm::vec3 bend(unit(rng), unit(rng), unit(rng));
            // A randomness of 0 reverses the direction exactly; 90 makes stray 0.5, which adds up
            // to 1 on each axis before the result is normalized.
            dir = -dir + bend * (2.f * stray);
            float len = glm::length(dir);
            // If the bend nearly cancels the direction, the reverse of the last offset is used
            // instead. It is scaled by strength and may be zero, so the next line normalizes it
            // only when it has a length.
            dir = len > 1e-4f ? dir / len : -offsets_.back();
            if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
        }
        offsets_.push_back(glm::vec3(0.f));
        snap_ = s.snapping;
    }

protected:
    void apply(float, float overall) override {
        // The eased progress is ignored. At a linear progress of 0.25 with 11 points, pos is 2.5,
        // which is halfway between offsets 2 and 3.
        float pos = std::clamp(overall, 0.f, 1.f) * float(offsets_.size() - 1);
        // At progress 1, pos is the last index; holding i one below it keeps i + 1 in range, and f
        // becomes 1, which lands on the closing zero.
        std::size_t i = std::min(static_cast<std::size_t>(pos), offsets_.size() - 2);
        float f = pos - float(i);
        glm::vec3 off = offsets_[i] + (offsets_[i + 1] - offsets_[i]) * f;
        glm::vec3 v = base_ + off;
        if (snap_) v = glm::round(v);
        write(v);
    }

private:
    // Kind 0 is the position, 1 the Euler angles in degrees and any other the scale. write() has
    // to use the same mapping, or one property would be read and another changed.
    glm::vec3 read() const {
        switch (kind_) {
        case 0:
            return target_->localPosition();
        case 1:
            return target_->localEulerAngles();
        default:
            return target_->localScale();
        }
    }
    void write(const glm::vec3& v) {
        switch (kind_) {
        case 0:
            target_->setLocalPosition(v);
            break;
        case 1:
            target_->setLocalEulerAngles(v);
            break;
        default:
            target_->setLocalScale(v);
            break;
        }
    }
    // Separate from the private token of the same name in Tween, which tracks only whether the
    // object is alive.
    Transform* target_;
    int kind_;
    glm::vec3 base_{0.f};
    std::vector<glm::vec3> offsets_;
    // Taken from the shake's settings; apply() consults this and not snapping().
    bool snap_ = false;
};

TweenHandle shake(Transform* t, const ShakeSettings& s, int kind) {
    if (!t) return {};
    auto tween = std::make_shared<ShakeTween>(t, s, kind);
    tween->setEase(Ease::Linear);
    return TweenSystem::ensure().add(std::move(tween));
}

} // namespace

TweenHandle to(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
               float duration) {
    return make<float>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle to(const Object* target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
               glm::vec2 end, float duration) {
    return make<glm::vec2>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle to(const Object* target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
               glm::vec3 end, float duration) {
    return make<glm::vec3>(target, std::move(get), std::move(set), end, duration);
}
TweenHandle to(const Object* target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
               glm::vec4 end, float duration) {
    return make<glm::vec4>(target, std::move(get), std::move(set), end, duration);
}

TweenHandle move(Transform* t, glm::vec3 end, float duration) {
    if (!t) return {};
    // Wrapping the lambdas in std::function spells out which overload of to() is meant.
    return to(t, std::function<glm::vec3()>([t] { return t->position(); }),
              std::function<void(glm::vec3)>([t](glm::vec3 v) { t->setPosition(v); }), end, duration);
}

TweenHandle moveLocal(Transform* t, glm::vec3 end, float duration) {
    if (!t) return {};
    return to(t, std::function<glm::vec3()>([t] { return t->localPosition(); }),
              std::function<void(glm::vec3)>([t](glm::vec3 v) { t->setLocalPosition(v); }), end, duration);
}

TweenHandle scale(Transform* t, glm::vec3 end, float duration) {
    if (!t) return {};
    return to(t, std::function<glm::vec3()>([t] { return t->localScale(); }),
              std::function<void(glm::vec3)>([t](glm::vec3 v) { t->setLocalScale(v); }), end, duration);
}

TweenHandle scale(Transform* t, float end, float duration) {
    // One factor for all axes: 2 becomes (2, 2, 2).
    return scale(t, glm::vec3(end), duration);
}

TweenHandle fade(ui::CanvasGroup* g, float end, float duration) {
    if (!g) return {};
    return to(g, std::function<float()>([g] { return g->alpha(); }),
              std::function<void(float)>([g](float a) { g->setAlpha(a); }), end, duration);
}

TweenHandle fade(ui::Graphic* g, float end, float duration) {
    if (!g) return {};
    return to(g, std::function<float()>([g] { return g->color().a; }),
              std::function<void(float)>([g](float a) {
                  // The colour is read afresh for each write, so a change to red, green or blue
                  // during the fade is kept and only the opacity is replaced.
                  ui::Color c = g->color();
                  c.a = a;
                  g->setColor(c);
              }),
              end, duration);
}

TweenHandle fill(ui::Image* image, float end, float duration) {
    if (!image) return {};
    return to(image, std::function<float()>([image] { return image->fillAmount(); }),
              std::function<void(float)>([image](float f) { image->setFillAmount(f); }), end, duration);
}

TweenHandle scrollVertical(ui::ScrollRect* s, float end, float duration) {
    if (!s) return {};
    return to(s, std::function<float()>([s] { return s->verticalNormalizedPosition(); }),
              std::function<void(float)>([s](float v) { s->setVerticalNormalizedPosition(v); }), end,
              duration);
}

TweenHandle shakePosition(Transform* t, const ShakeSettings& s) {
    return shake(t, s, 0);
}
TweenHandle shakeRotation(Transform* t, const ShakeSettings& s) {
    return shake(t, s, 1);
}
TweenHandle shakeScale(Transform* t, const ShakeSettings& s) {
    return shake(t, s, 2);
}

// Returns how many tweens it stopped. It looks the system up without creating one, so a world that
// has had no tweens gives 0.
int killTweensOf(const Object* target, bool complete) {
    World* w = World::current();
    auto* sys = w ? w->system<TweenSystem>() : nullptr;
    if (!sys || !target) return 0;
    int n = 0;
    // Completing a tween runs its callbacks, which may add tweens and so reallocate the system's
    // list; the loop therefore walks a copy. Tweens added that way are not stopped.
    auto list = sys->tweens();
    for (auto& t : list)
        if (t->isActive() && t->hasTarget(target)) {
            t->kill(complete);
            ++n;
        }
    return n;
}

int activeTweenCount() {
    World* w = World::current();
    auto* sys = w ? w->system<TweenSystem>() : nullptr;
    if (!sys) return 0;
    int n = 0;
    // Ended tweens stay in the list until the next sweep, so they have to be filtered out here.
    for (auto& t : sys->tweens())
        if (t->isActive() && t->targetAlive()) ++n;
    return n;
}

} // namespace engine::tween
