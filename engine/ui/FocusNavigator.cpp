/*
 * Drives button focus from keys and pad: each frame `update` turns the input into one move, submit
 * or cancel, and `placeFrame` then shows, moves or hides the frame around the focused button. The
 * navigators share one `NavigationState`, which holds the enabled list, the last frame whose input
 * was used and whether keys or a pad have been used. `current` picks the acting navigator from
 * that list, and the others hide their frames. Focus may become unusable at any time, so `usable`
 * is tested again before the focus is acted on.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ClassWide.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

struct NavigationState {
    std::vector<Ref<FocusNavigator>> enabled;       // in enabling order
    // The starting value is the largest 64-bit number, so no real frame count matches it before
    // the first input.
    std::uint64_t handledFrame = ~std::uint64_t(0); // one navigator acts on one frame's input
    bool keyboardUsed = false;                      // the frame shows once the keys or a pad were used
};

NavigationState& state() {
    static ClassWide<NavigationState> value;
    return value.get();
}

// Measures from the middle of the rectangle, so an off-centre pivot does not skew the distances
// compared in `move`.
glm::vec2 centreOf(Button* b) {
    Rect r = rectTransformOf(b->gameObject())->worldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// Whether this frame's input came from the keyboard or a pad (not from the mouse).
bool keysOrPadWentDown() {
    // Pad buttons are tested first, so a pad press counts even when the mouse is clicked in the
    // same frame.
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        if (Input::getGamepadButtonDown(static_cast<GamepadButton>(b))) return true;
    if (!Input::anyKeyDown()) return false;
    for (int m = 0; m < 3; ++m)
        if (Input::getMouseButtonDown(m)) return false;
    return true;
}

bool usable(Button* b) {
    return b && b->isActiveAndEnabled() && b->isInteractable();
}

// One side of the frame: a bar along an edge of the frame's rectangle.
void addBar(GameObject* frame, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
            glm::vec2 size, Color colour) {
    auto* bar = GameObject::create(name);
    bar->transform()->setParent(frame->transform(), false);
    auto* rt = rectTransformOf(bar);
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition({0, 0});
    auto* img = bar->addComponent<Image>();
    img->setColor(colour);
    img->setRaycastTarget(false);
}

} // namespace

// Walks the list from its end because `onEnable` appends; a newer navigator that is not eligible
// is passed over and keeps its place.
FocusNavigator* FocusNavigator::current() {
    auto& list = state().enabled;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (FocusNavigator* n = it->get(); n && n->eligible()) return n;
    return nullptr;
}

bool FocusNavigator::eligible() const {
    if (!isActiveAndEnabled()) return false;
    if (!automatic) return true;
    if (onlyWhileTimeStopped && Time::timeScale() != 0.f) return false;
    if (candidates().empty()) return false;
    for (Transform* t = transform(); t; t = t->parent()) {
        for (FocusNavigator* other : t->gameObject()->getComponents<FocusNavigator>()) {
            if (other == this || !other->isActiveAndEnabled()) continue;
            // A manual navigator on this object or above wins outright, whatever the enabling
            // order. An automatic one wins only from higher up and if eligible itself; two
            // automatic ones on the same object don't ask each other, which would recurse without
            // end, so `current` decides by enabling order.
            if (!other->automatic || (t != transform() && other->eligible())) return false;
        }
    }
    return true;
}

Button* FocusNavigator::focused() const {
    return focused_.get();
}

std::vector<Button*> FocusNavigator::candidates() const {
    std::vector<Button*> out;
    for (Button* b : gameObject()->getComponentsInChildren<Button>())
        if (usable(b)) out.push_back(b);
    return out;
}

void FocusNavigator::focus(Button* button) {
    focused_ = button;
    placeFrame();
}

// Keeps a usable focus. Otherwise `firstSelected` is taken only if it is usable and below this
// object, then the first candidate; with no candidates the focus becomes null and the frame is
// hidden.
void FocusNavigator::ensureFocus() {
    if (usable(focused_.get())) return;
    auto all = candidates();
    Button* first = firstSelected.get();
    if (!usable(first) || std::find(all.begin(), all.end(), first) == all.end())
        first = all.empty() ? nullptr : all.front();
    focus(first);
}

// `direction` must not be zero, since it is normalized. The lowest score wins, and on a tie the
// button earlier in hierarchy order stays.
void FocusNavigator::move(glm::vec2 direction) {
    if (!usable(focused_.get())) {
        ensureFocus();
        return;
    }
    const glm::vec2 d = glm::normalize(direction);
    const glm::vec2 from = centreOf(focused_.get());
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : candidates()) {
        if (b == focused_.get()) continue;
        const glm::vec2 v = centreOf(b) - from;
        const float along = glm::dot(v, d);
        const float across = std::abs(v.x * d.y - v.y * d.x);
        if (along <= 1.f || across > along) continue; // not that way: outside a quarter turn around it
        // prefer buttons straight ahead: sideways distance weighs more than distance ahead
        const float score = along + 2.f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus(best);
}

void FocusNavigator::submit() {
    if (!usable(focused_.get())) {
        ensureFocus();
        // A manual navigator only gains its focus on this press and needs a second one to activate
        // the button; an automatic one goes on to press it at once.
        if (!automatic || !usable(focused_.get())) return;
    }
    focused_->press();
}

bool FocusNavigator::cancel() {
    for (auto& ref : cancelButtons) {
        if (Button* b = ref.get(); usable(b)) {
            b->press();
            return true;
        }
    }
    const auto all = candidates();
    // Names form the outer loop, so their order outranks the hierarchy order. Returning right
    // after the press also means the collected pointers are not used once listeners have run.
    for (const std::string& name : cancelNames) {
        for (Button* b : all) {
            if (b->gameObject()->name() == name) {
                b->press();
                return true;
            }
        }
    }
    return false;
}

bool FocusNavigator::inputTakenThisFrame() {
    return state().handledFrame == Time::frameCount();
}

// Holds back only navigators whose `update` runs later in the same frame.
void FocusNavigator::takeInputThisFrame() {
    state().handledFrame = Time::frameCount();
    state().keyboardUsed = true;
}

bool FocusNavigator::frameShowing() const {
    GameObject* f = frame_.get();
    return f && f->activeInHierarchy();
}

void FocusNavigator::onEnable() {
    auto& list = state().enabled;
    // Dropping the old entry and dead references before appending keeps one entry per navigator
    // and makes this one the newest.
    std::erase_if(list, [this](const Ref<FocusNavigator>& r) { return !r || r.get() == this; });
    list.emplace_back(this);
    // a panel that a key or a pad button opened (the pause key) is worked with them: its focus shows at once
    if (keysOrPadWentDown()) state().keyboardUsed = true;
    if (!usable(focused_.get())) focused_.reset();
    placeFrame();
}

void FocusNavigator::onDisable() {
    std::erase_if(state().enabled, [this](const Ref<FocusNavigator>& r) { return !r || r.get() == this; });
    // The frame hangs below the focused button, which can stay active when only this component is
    // disabled, so it is hidden explicitly.
    if (GameObject* f = frame_.get()) f->setActive(false);
}

void FocusNavigator::onDestroy() {
    if (GameObject* f = frame_.get()) destroy(f);
}

void FocusNavigator::placeFrame() {
    const bool show = state().keyboardUsed && current() == this && usable(focused_.get());
    GameObject* f = frame_.get();
    if (!show) {
        if (f) f->setActive(false);
        return;
    }
    if (!f) {
        f = GameObject::create("FocusFrame");
        // Width and colour are read only when the frame is built; later changes do not reach
        // existing bars.
        const float w = frameWidth;
        // Top and bottom bars are wider than the frame by 2 * w (8 units at the default 4) to
        // cover the corners, so the side bars need no extra length.
        addBar(f, "Top", {0, 1}, {1, 1}, {0.5f, 0}, {2 * w, w}, frameColor);
        addBar(f, "Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {2 * w, w}, frameColor);
        addBar(f, "Left", {0, 0}, {0, 1}, {1, 0.5f}, {w, 0}, frameColor);
        addBar(f, "Right", {1, 0}, {1, 1}, {0, 0.5f}, {w, 0}, frameColor);
        frame_ = f;
    }
    f->transform()->setParent(focused_->transform(), false);
    rectTransformOf(f)->stretch(-2, -2, -2, -2);
    f->setActive(true);
}

void FocusNavigator::update() {
    if (current() != this) {
        if (GameObject* f = frame_.get(); f && f->activeSelf()) f->setActive(false);
        return;
    }
    auto& s = state();
    const std::uint64_t frame = Time::frameCount();
    if (s.handledFrame == frame) return; // another navigator already took this frame's input
    // a panel's navigator has its first button focused from the start: the first arrow moves on from it
    if (automatic && !usable(focused_.get())) ensureFocus();

    glm::vec2 dir{0, 0};
    // Later tests overwrite earlier ones, so one direction survives: right beats left, down beats
    // up, and a fresh stick push beats them all.
    if (Input::getKeyDown(KeyCode::UpArrow) || Input::getGamepadButtonDown(GamepadButton::DpadUp))
        dir = {0, 1};
    if (Input::getKeyDown(KeyCode::DownArrow) || Input::getGamepadButtonDown(GamepadButton::DpadDown))
        dir = {0, -1};
    if (Input::getKeyDown(KeyCode::LeftArrow) || Input::getGamepadButtonDown(GamepadButton::DpadLeft))
        dir = {-1, 0};
    if (Input::getKeyDown(KeyCode::RightArrow) || Input::getGamepadButtonDown(GamepadButton::DpadRight))
        dir = {1, 0};
    // the stick moves the focus once each time it is pushed past half-way
    const glm::vec2 stick(Input::getGamepadAxis(GamepadAxis::LeftX),
                          Input::getGamepadAxis(GamepadAxis::LeftY));
    // A stick at (0.6, 0.2) moves right once; it must fall to 0.5 or below on both axes before it
    // can move the focus again.
    const bool pushed = std::max(std::abs(stick.x), std::abs(stick.y)) > 0.5f;
    if (pushed && !stickHeld_)
        dir = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0)
                                                    : glm::vec2(0, stick.y > 0 ? 1 : -1);
    stickHeld_ = pushed;

    const bool submitDown = Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::Space) ||
                            Input::getGamepadButtonDown(GamepadButton::South);
    const bool cancelDown =
        Input::getKeyDown(KeyCode::Escape) || Input::getGamepadButtonDown(GamepadButton::East);
    if (dir == glm::vec2(0, 0) && !submitDown && !cancelDown) {
        if (GameObject* f = frame_.get(); f && !usable(focused_.get())) f->setActive(false);
        return;
    }
    // Claimed before acting, because a press may open a panel whose navigator updates in this same
    // frame and would see the same key down.
    s.handledFrame = frame;
    s.keyboardUsed = true;
    // A pressed button's listeners may destroy this navigator, so the reference is checked before
    // members are touched again.
    Ref<FocusNavigator> self(this);
    if (dir != glm::vec2(0, 0)) {
        move(dir);
    } else if (submitDown) {
        submit();
    } else {
        cancel();
    }
    // Needed even if the focus did not move: this input may be the first to turn the frame on, or
    // the press may have changed which navigator is current.
    if (self) placeFrame();
}

} // namespace engine::ui
