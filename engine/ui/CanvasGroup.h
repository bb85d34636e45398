#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

/// Opacity and interaction switch for a whole subtree of elements.
/// A subtree whose combined opacity is 0 is invisible, and the pointer passes through it.
class CanvasGroup : public Behaviour {
public:
    /// Opacity multiplied into every graphic below, 0..1.
    float alpha() const { return alpha_; }
    /// Sets the opacity (clamped to 0..1).
    void setAlpha(float a);
    /// Whether buttons and other controls below accept presses.
    bool interactable() const { return interactable_; }
    /// Sets whether controls below accept presses.
    void setInteractable(bool on) { interactable_ = on; }
    /// Whether graphics below can be hit by the pointer.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    /// Sets whether graphics below can be hit.
    void setBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    /// Whether groups further up are ignored.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    /// Sets whether groups further up are ignored.
    void setIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    /// Combined opacity of the enabled groups on an object and above it.
    static float groupAlpha(const GameObject* object);
    /// Whether every enabled group on an object and above it is interactable.
    static bool groupsAllowInteraction(const GameObject* object);
    /// Whether every enabled group on an object and above it lets the pointer hit (and is visible).
    static bool groupsAllowRaycast(const GameObject* object);

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine::ui
