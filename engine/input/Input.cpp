/*
 * Device events are held in a queue and turned into per-frame input state the first time that
 * state is asked for in a new frame. Event-driven queries go through state(), which calls sync();
 * sync() compares the world's frame count with the last one it handled, clears the one-frame
 * flags, then runs the queued events through apply(). Code that must not trigger this step,
 * including sync() itself, uses raw(). The cursor flags, the source and the axis overrides are set
 * directly and bypass the queue.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <map>

#include "engine/core/ClassWide.h"
#include "engine/core/World.h"

namespace engine {

namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
constexpr std::size_t kPadButtons = static_cast<std::size_t>(GamepadButton::Count);
constexpr std::size_t kPadAxes = static_cast<std::size_t>(GamepadAxis::Count);

// Holds both lasting state (held, mouse, touches, pad axes) and state that lives for one frame
// (down, up, scroll, mouseDelta, padDown). A new one-frame member must also be cleared in sync(),
// or it would stay set.
struct InputState {
    std::bitset<kKeys> held, down, up;
    std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
    glm::vec2 mouse{0};
    glm::vec2 scroll{0};
    glm::vec2 mouseDelta{0};
    bool cursorLocked = false;
    bool cursorVisible = true;
    std::vector<Touch> touches;
    bool padConnected = false;
    std::array<float, kPadAxes> padAxes{};
    std::bitset<kPadButtons> padHeld, padDown;
    std::map<std::string, float, std::less<>> axisOverrides;
    std::vector<InputEvent> queued;
    InputSource source = InputSource::Devices;
    std::function<void(const InputEvent&)> listener;
    std::uint64_t syncedFrame = ~std::uint64_t{0};
};

// Without a world the count is a constant 0, so sync() sees no new frame and queued events stay
// queued.
std::uint64_t currentFrame() {
    World* w = World::current();
    return w ? w->time().frameCount : 0;
}

ClassWide<InputState>& stateHolder() {
    // events queued before the first frame of a world wait for that frame
    static ClassWide<InputState> s([] {
        InputState fresh;
        // Replaces the default, which matches no real frame. State created at frame count 0
        // therefore records 0, and an event queued then is applied once the count reaches 1.
        fresh.syncedFrame = currentFrame();
        return fresh;
    });
    return s;
}

InputState& raw() {
    return stateHolder().get();
}

// The returned reference is up to date for the current frame. Calling this from sync() would
// recurse, which is why sync() takes raw().
InputState& state() {
    Input::sync();
    return raw();
}

// Bitset indexing does no range check, so a key must pass here before it is used as an index. None
// and Count are both refused.
bool validKey(KeyCode k) {
    return k != KeyCode::None && static_cast<std::size_t>(k) < kKeys;
}

void apply(InputState& s, const InputEvent& e) {
    using K = InputEvent::Kind;
    auto findTouch = [&](int id) {
        return std::find_if(s.touches.begin(), s.touches.end(),
                            [id](const Touch& t) { return t.fingerId == id; });
    };
    switch (e.kind) {
    case K::KeyDown:
        // A repeated KeyDown for a held key changes nothing, so auto-repeat does not raise a
        // second press. A down and an up in one batch leave held clear but both down and up set,
        // so a quick tap is still seen.
        if (validKey(e.key) && !s.held[static_cast<std::size_t>(e.key)]) {
            s.held.set(static_cast<std::size_t>(e.key));
            s.down.set(static_cast<std::size_t>(e.key));
        }
        break;
    case K::KeyUp:
        if (validKey(e.key) && s.held[static_cast<std::size_t>(e.key)]) {
            s.held.reset(static_cast<std::size_t>(e.key));
            s.up.set(static_cast<std::size_t>(e.key));
        }
        break;
    case K::MouseMove:
        // A zero delta means the movement is worked out from the positions: from (100, 50) to
        // (110, 50) adds (10, 0). This must come before the next line overwrites the old position.
        // Several moves in one frame add up.
        s.mouseDelta += e.delta != glm::vec2(0) ? e.delta : e.position - s.mouse;
        s.mouse = e.position;
        break;
    case K::MouseDown:
        s.mouse = e.position;
        if (e.index >= 0 && e.index < 3 && !s.mouseHeld[e.index]) {
            s.mouseHeld[e.index] = true;
            s.mouseDown[e.index] = true;
        }
        break;
    case K::MouseUp:
        s.mouse = e.position;
        if (e.index >= 0 && e.index < 3 && s.mouseHeld[e.index]) {
            s.mouseHeld[e.index] = false;
            s.mouseUp[e.index] = true;
        }
        break;
    case K::Scroll:
        s.scroll += e.position;
        break;
    case K::TouchDown: {
        auto it = findTouch(e.index);
        // An id still in the list is restarted in place, which keeps one entry per finger id.
        if (it == s.touches.end())
            s.touches.push_back({e.index, e.position, {0, 0}, TouchPhase::Began});
        else
            *it = {e.index, e.position, {0, 0}, TouchPhase::Began};
        break;
    }
    case K::TouchMove: {
        auto it = findTouch(e.index);
        if (it == s.touches.end()) break;
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // A finger that lands and moves in the same frame keeps Began, so code waiting for the
        // start of a touch does not miss it.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        break;
    }
    case K::TouchUp:
    case K::TouchCancel: {
        auto it = findTouch(e.index);
        if (it == s.touches.end()) break;
        it->deltaPosition += e.position - it->position;
        it->position = e.position;
        // The entry stays in the list so that this frame's readers can see how the touch finished;
        // the next sync() removes it.
        it->phase = e.kind == K::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
    case K::GamepadAxisMoved:
        if (e.index >= 0 && static_cast<std::size_t>(e.index) < kPadAxes) s.padAxes[e.index] = e.value;
        break;
    case K::GamepadDown:
        if (e.index >= 0 && static_cast<std::size_t>(e.index) < kPadButtons && !s.padHeld[e.index]) {
            s.padHeld.set(e.index);
            s.padDown.set(e.index);
        }
        break;
    case K::GamepadUp:
        if (e.index >= 0 && static_cast<std::size_t>(e.index) < kPadButtons) s.padHeld.reset(e.index);
        break;
    case K::GamepadConnected:
        s.padConnected = true;
        break;
    case K::GamepadDisconnected:
        // No up events are needed from a lost pad: its sticks go to zero and its buttons are let
        // go here.
        s.padConnected = false;
        s.padAxes.fill(0);
        s.padHeld.reset();
        break;
    }
}

// Two keys for the same direction count once and opposite directions cancel, so the result is -1,
// 0 or 1. The keys are not range checked; callers pass fixed, valid ones.
float keyAxis(const InputState& s, KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
    auto held = [&](KeyCode k) { return s.held[static_cast<std::size_t>(k)]; };
    float v = 0;
    if (held(neg1) || held(neg2)) v -= 1;
    if (held(pos1) || held(pos2)) v += 1;
    return v;
}

} // namespace

void Input::sync() {
    InputState& s = raw();
    const std::uint64_t frame = currentFrame();
    if (frame == s.syncedFrame) return;
    // Recorded before any event is applied, so a listener that queries input during the loop below
    // returns early from sync() instead of starting it again.
    s.syncedFrame = frame;
    s.down.reset();
    s.up.reset();
    s.mouseDown.fill(false);
    s.mouseUp.fill(false);
    s.scroll = {0, 0};
    s.mouseDelta = {0, 0};
    s.padDown.reset();
    // fingers that ended last frame leave; the others stand still unless they move again
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    // The queue is emptied by a swap before the loop, so a listener may queue further events
    // without disturbing the iteration; those wait for the next frame. If several frames pass
    // without a query, their events are all applied together here.
    std::vector<InputEvent> events;
    events.swap(s.queued);
    for (const auto& e : events) {
        apply(s, e);
        // Runs after the event has taken effect, and also for events that apply() ignored, such as
        // a repeated KeyDown.
        if (s.listener) s.listener(e);
    }
}

// Accepts events whatever the source is; a caller feeding device events has to consult
// acceptsDevices() itself.
void Input::queue(const InputEvent& event) {
    InputState& s = raw();
    s.queued.push_back(event);
}

InputSource Input::source() {
    return raw().source;
}

void Input::setSource(InputSource source) {
    raw().source = source;
}

bool Input::acceptsDevices() {
    return raw().source == InputSource::Devices;
}

void Input::focusLost() {
    if (!acceptsDevices()) return;
    // motion not yet applied is dropped before it turns anything (the window reports focus before the
    // frame's input is read)
    std::erase_if(raw().queued, [](const InputEvent& e) { return e.kind == InputEvent::Kind::MouseMove; });
    // This call syncs, which may apply the queue at once, so the motion has to be removed before
    // it.
    releaseAll();
}

void Input::setAppliedListener(std::function<void(const InputEvent&)> listener) {
    raw().listener = std::move(listener);
}

// Releases are queued rather than cleared directly, so they take effect in the next frame, raise
// the usual up flags and reach the listener. The loops read held state while queue() only appends
// to the separate event list, so iterating over the touches stays valid.
void Input::releaseAll() {
    InputState& s = state();
    for (std::size_t k = 0; k < kKeys; ++k)
        if (s.held[k]) queue({InputEvent::Kind::KeyUp, static_cast<KeyCode>(k), 0, {}, 0});
    // The current pointer position is passed because applying a MouseUp sets the pointer to the
    // event's position; a default one would throw it to (0, 0).
    for (int b = 0; b < 3; ++b)
        if (s.mouseHeld[b]) queue({InputEvent::Kind::MouseUp, KeyCode::None, b, s.mouse, 0});
    for (const Touch& t : s.touches)
        queue({InputEvent::Kind::TouchCancel, KeyCode::None, t.fingerId, t.position, 0});
    for (std::size_t b = 0; b < kPadButtons; ++b)
        if (s.padHeld[b]) queue({InputEvent::Kind::GamepadUp, KeyCode::None, int(b), {}, 0});
}

bool Input::getKey(KeyCode key) {
    return validKey(key) && state().held[static_cast<std::size_t>(key)];
}
bool Input::getKeyDown(KeyCode key) {
    return validKey(key) && state().down[static_cast<std::size_t>(key)];
}
bool Input::getKeyUp(KeyCode key) {
    return validKey(key) && state().up[static_cast<std::size_t>(key)];
}
// Controller buttons and touches do not count here.
bool Input::anyKeyDown() {
    const InputState& s = state();
    return s.down.any() || s.mouseDown[0] || s.mouseDown[1] || s.mouseDown[2];
}

glm::vec2 Input::mousePosition() {
    return state().mouse;
}
bool Input::getMouseButton(int b) {
    return b >= 0 && b < 3 && state().mouseHeld[b];
}
bool Input::getMouseButtonDown(int b) {
    return b >= 0 && b < 3 && state().mouseDown[b];
}
bool Input::getMouseButtonUp(int b) {
    return b >= 0 && b < 3 && state().mouseUp[b];
}
glm::vec2 Input::mouseDelta() {
    return state().mouseDelta;
}
bool Input::cursorLocked() {
    return raw().cursorLocked;
}
void Input::setCursorLocked(bool locked) {
    raw().cursorLocked = locked;
}
bool Input::cursorVisible() {
    return raw().cursorVisible;
}
void Input::setCursorVisible(bool visible) {
    raw().cursorVisible = visible;
}
glm::vec2 Input::mouseScrollDelta() {
    return state().scroll;
}

int Input::touchCount() {
    return static_cast<int>(state().touches.size());
}
// An index out of range gives a default Touch, with finger id 0 and phase Began, so the result
// alone does not show that no finger was there.
Touch Input::getTouch(int i) {
    const auto& t = state().touches;
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    return state().touches;
}

bool Input::gamepadConnected() {
    return state().padConnected;
}
float Input::getGamepadAxis(GamepadAxis a) {
    auto i = static_cast<std::size_t>(a);
    return i < kPadAxes ? state().padAxes[i] : 0.f;
}
bool Input::getGamepadButton(GamepadButton b) {
    auto i = static_cast<std::size_t>(b);
    return i < kPadButtons && state().padHeld[i];
}
bool Input::getGamepadButtonDown(GamepadButton b) {
    auto i = static_cast<std::size_t>(b);
    return i < kPadButtons && state().padDown[i];
}

float Input::getAxis(std::string_view name) {
    const InputState& s = state();
    // An override wins for any name, not just the two built-in ones, and hides keys and stick
    // completely.
    if (auto it = s.axisOverrides.find(name); it != s.axisOverrides.end()) return it->second;
    float v = 0;
    if (name == "Horizontal") {
        v = keyAxis(s, KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow) +
            s.padAxes[static_cast<std::size_t>(GamepadAxis::LeftX)];
    } else if (name == "Vertical") {
        // the stick reports down as positive; the axis reads forward as positive
        v = keyAxis(s, KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow) -
            s.padAxes[static_cast<std::size_t>(GamepadAxis::LeftY)];
    } else {
        return 0;
    }
    // Keys and stick are summed, so the total can leave the range: D held with the stick at 0.5
    // gives 1.5, clamped to 1, while A held with the same stick gives -0.5.
    return std::clamp(v, -1.f, 1.f);
}

// Takes effect at once, without waiting for a frame, and the listener is not told.
void Input::setAxis(std::string_view name, float value) {
    auto& o = raw().axisOverrides;
    o.insert_or_assign(std::string(name), std::clamp(value, -1.f, 1.f));
}

void Input::clearAxis(std::string_view name) {
    auto& o = raw().axisOverrides;
    if (auto it = o.find(name); it != o.end()) o.erase(it);
}

} // namespace engine
