/*
 * Handles a button's clicks and tint, and finds buttons by name or path. Pointer events set or
 * clear held_, and applyTint() turns that and the interactable flag into a colour on the target
 * graphic. A click goes through press(), which checks that the button is usable, runs the
 * listeners and then calls afterClick() if the button still exists.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

int ClickListeners::addListener(std::function<void()> fn) {
    // Ids count upwards and are not reset when listeners are removed, so an old id cannot remove a
    // newer listener.
    items_.push_back({++nextId_, std::move(fn)});
    return nextId_;
}

void ClickListeners::removeListener(int id) {
    std::erase_if(items_, [id](const Item& it) { return it.id == id; });
}

void ClickListeners::removeAllListeners() {
    items_.clear();
}

void ClickListeners::invoke() {
    // A listener removed during the call still runs this time, and one added runs from the next
    // click on. The loop touches only the copy, so it can go on even if a listener destroys the
    // owner of this list.
    auto copy = items_; // listeners may change the list
    for (auto& it : copy)
        if (it.fn) it.fn();
}

void Button::awake() {
    rectTransformOf(gameObject());
    UiSystem::ensure();
    // A target chosen beforehand is kept; otherwise the button tints the graphic on its own
    // object.
    if (!target_) target_ = gameObject()->getComponent<Graphic>();
    applyTint();
}

void Button::onDisable() {
    // Without this, a button disabled while pressed would still look pressed when enabled again.
    held_ = false;
    applyTint();
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    if (!on) held_ = false;
    applyTint();
}

bool Button::isInteractable() const {
    // The button's own flag and its canvas groups both have to allow it. applyTint() looks only at
    // the flag, so a block by a group does not bring the disabled colour.
    return interactable_ && CanvasGroup::groupsAllowInteraction(gameObject());
}

void Button::press() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    // keep the button alive-checked: a listener may destroy it or load another scene
    Ref<Button> self(this);
    onClick_.invoke();
    // If a listener destroyed the button, the reference is empty and no member may be touched any
    // more.
    if (self) afterClick();
}

Graphic* Button::targetGraphic() const {
    return target_.get();
}

void Button::setTargetGraphic(Graphic* g) {
    // The old graphic goes back to a white tint, or it would keep this button's last colour.
    if (auto* old = target_.get()) old->setTint({1, 1, 1, 1});
    target_ = g;
    applyTint();
}

void Button::applyTint() {
    Graphic* g = target_.get();
    if (!g) return;
    // Disabled comes before pressed, so the order of these checks decides the colour when both
    // apply.
    if (!interactable_)
        g->setTint(disabledColor);
    else if (held_)
        g->setTint(pressedColor);
    else
        g->setTint(normalColor);
}

void Button::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    held_ = true;
    applyTint();
}

void Button::onPointerUp(PointerEventData&) {
    // Releasing is not tied to isInteractable(), so a button blocked while held down does not stay
    // pressed.
    held_ = false;
    applyTint();
}

void Button::onPointerClick(PointerEventData&) {
    press();
}

Button* findButton(std::string_view nameOrPath) {
    World* world = World::current();
    if (!world || nameOrPath.empty()) return nullptr;
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    std::string_view rootName, rest;
    if (isPath) {
        // a leading slash is allowed: "/Canvas/ok"
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        auto slash = nameOrPath.find('/');
        rootName = nameOrPath.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    }
    Button* found = nullptr;
    world->forEachObject(
        [&](GameObject* o) {
            if (found) return false;
            if (!o->activeInHierarchy()) return false;
            if (isPath) {
                if (o->parentObject() || o->name() != rootName) return false; // only roots start a path
                GameObject* target = o;
                if (!rest.empty()) {
                    // several children may share a name: try every match of each step
                    std::vector<GameObject*> level{o};
                    std::string_view path = rest;
                    // For "panel/ok", level goes from the root to its active children named
                    // "panel", then to all their active children named "ok". A step without a
                    // match empties level, so nothing is found under this root. A trailing slash
                    // leaves an empty path and ends the walk.
                    while (!path.empty()) {
                        auto slash = path.find('/');
                        std::string_view step = path.substr(0, slash);
                        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
                        std::vector<GameObject*> next;
                        for (GameObject* p : level)
                            for (GameObject* c : p->childObjects())
                                if (c->name() == step && c->activeInHierarchy()) next.push_back(c);
                        level = std::move(next);
                    }
                    // The first usable button wins; disabled or blocked ones are passed over, so a
                    // later one of the same name can still be found.
                    for (GameObject* c : level)
                        for (Button* b : c->getComponents<Button>())
                            if (!found && b->isActiveAndEnabled() && b->isInteractable()) found = b;
                    return false;
                }
                for (Button* b : target->getComponents<Button>())
                    if (!found && b->isActiveAndEnabled() && b->isInteractable()) found = b;
                return false;
            }
            // A plain name matches at any depth, not only at the roots.
            if (o->name() == nameOrPath)
                for (Button* b : o->getComponents<Button>())
                    if (!found && b->isActiveAndEnabled() && b->isInteractable()) found = b;
            return found == nullptr;
        },
        false);
    return found;
}

} // namespace engine::ui
