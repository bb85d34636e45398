/*
 * Folds the settings of the enabled groups on an object and its ancestors into one answer about
 * opacity, presses or pointer hits. The three queries share one upward walk and differ in the
 * callback, which can end it early.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

void CanvasGroup::setAlpha(float a) {
    // The finite test comes first because `std::clamp` would let NaN through; infinity also ends
    // up as 0, not 1.
    alpha_ = std::isfinite(a) ? std::clamp(a, 0.f, 1.f) : 0.f;
}

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents; `f` answers false to stop.
template <class F> void forGroups(const GameObject* object, F&& f) {
    for (const GameObject* o = object; o; o = o->parentObject()) {
        bool stop = false;
        for (CanvasGroup* g : o->getComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            // The flag takes effect after the loop, so other groups on the same object still
            // count.
            stop |= g->ignoreParentGroups();
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::groupAlpha(const GameObject* object) {
    float a = 1.f;
    forGroups(object, [&](CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::groupsAllowInteraction(const GameObject* object) {
    bool ok = true;
    forGroups(object, [&](CanvasGroup& g) {
        ok = g.interactable();
        return ok;
    });
    return ok;
}

bool CanvasGroup::groupsAllowRaycast(const GameObject* object) {
    bool ok = true;
    float a = 1.f;
    forGroups(object, [&](CanvasGroup& g) {
        a *= g.alpha();
        ok = g.blocksRaycasts();
        return ok;
    });
    return ok && a > 0.f;
}

} // namespace engine::ui
