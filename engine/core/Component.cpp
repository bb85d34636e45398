/*
 * Passes a component's questions about its name, tag and transform to its owner, and its delayed
 * calls and routines to the world. The answer functions wrap typed callbacks into one signature
 * and record which parameter each takes. receiveMessage then matches by name, converts the value
 * to the recorded kind and calls the handler. Cancelling and querying delayed calls accept that
 * there may be no current world.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
    return owner_ ? owner_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Gives the returned reference something lasting to refer to when there is no owner.
    static const std::string none;
    return owner_ ? owner_->name() : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return owner_ ? owner_->tag() : none;
}

bool Component::compareTag(std::string_view t) const {
    return owner_ && owner_->compareTag(t);
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    // A one-off call takes the same path as a repeating one, with -1 in place of a period.
    invokeRepeating(std::move(name), delay, -1, std::move(fn));
}

void Component::invokeRepeating(std::string name, double delay, double rate, std::function<void()> fn) {
    if (destroyed_) return;
    // The due time is absolute and a negative delay counts as zero: at time 10, a delay of -2 is
    // due at 10 and a delay of 3 at 13.
    World::get().invokes().schedule(this, liveToken(), std::move(name), Time::time() + std::max(0.0, delay),
                                    rate, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    if (World* w = World::current()) w->invokes().cancel(this, name);
}

void Component::cancelInvoke() {
    if (World* w = World::current()) w->invokes().cancelAll(this);
}

bool Component::isInvoking(std::string_view name) const {
    World* w = World::current();
    return w && w->invokes().isInvoking(this, name);
}

bool Component::isInvoking() const {
    World* w = World::current();
    return w && w->invokes().isInvoking(this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return World::get().routines().start(this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& handle) {
    auto e = handle.entry();
    // A handle without an entry, or one for another component's routine, is ignored.
    if (e && e->owner == this) World::get().routines().stop(e);
}

void Component::stopAllRoutines() {
    World::get().routines().stopAll(this);
}

namespace {
void addHandler(std::vector<MessageHandler>& hs, std::string name, MessageHandler::Param p,
                std::function<void(const MessageValue&)> fn) {
    // Names may repeat: each declaration adds an entry, and receiveMessage calls the matching ones
    // in declaration order.
    hs.push_back({std::move(name), p, std::move(fn)});
}
} // namespace

void Component::answer(std::string name, std::function<void()> fn) {
    addHandler(handlers_, std::move(name), MessageHandler::Param::None, [fn](const MessageValue&) { fn(); });
}

void Component::answerInt(std::string name, std::function<void(int)> fn) {
    // std::get throws when the value holds another type; receiveMessage converts to the recorded
    // kind first, so an int is there when this runs.
    addHandler(handlers_, std::move(name), MessageHandler::Param::Int,
               [fn](const MessageValue& v) { fn(std::get<int>(v)); });
}

void Component::answerFloat(std::string name, std::function<void(float)> fn) {
    addHandler(handlers_, std::move(name), MessageHandler::Param::Float,
               [fn](const MessageValue& v) { fn(std::get<float>(v)); });
}

void Component::answerBool(std::string name, std::function<void(bool)> fn) {
    addHandler(handlers_, std::move(name), MessageHandler::Param::Bool,
               [fn](const MessageValue& v) { fn(std::get<bool>(v)); });
}

void Component::answerText(std::string name, std::function<void(const std::string&)> fn) {
    addHandler(handlers_, std::move(name), MessageHandler::Param::Text,
               [fn](const MessageValue& v) { fn(std::get<std::string>(v)); });
}

namespace {
// Converts a message value to what a handler takes; integers and floats convert (towards zero).
bool convert(const MessageValue& in, MessageHandler::Param p, MessageValue& out) {
    using P = MessageHandler::Param;
    switch (p) {
    case P::None:
        out = in;
        return true;
    case P::Int:
        if (auto* i = std::get_if<int>(&in)) return out = *i, true;
        if (auto* f = std::get_if<float>(&in)) {
            // NaN and infinity have no integer value and are refused; a finite -2.7 becomes -2.
            if (!std::isfinite(*f)) return false;
            return out = static_cast<int>(std::trunc(*f)), true;
        }
        return false;
    case P::Float:
        if (auto* f = std::get_if<float>(&in)) return out = *f, true;
        if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
        return false;
    // Numbers do not convert here: an int 1 is refused.
    case P::Bool:
        if (auto* b = std::get_if<bool>(&in)) return out = *b, true;
        return false;
    case P::Text:
        if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
        return false;
    }
    return false;
}
} // namespace

int Component::receiveMessage(std::string_view name, const MessageValue& value) {
    int called = 0;
    // index loop: a handler may declare further handlers
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        if (handlers_[i].name != name) continue;
        MessageValue converted;
        if (!convert(value, handlers_[i].param, converted)) {
            Log::error("Message " + std::string(name) + " to " + this->name() +
                       " carries a value its handler does not take");
            // A refused value is not counted, so a sender that requires a receiver may log a
            // second error.
            continue;
        }
        // Runs a copy, because a handler that declares another can reallocate handlers_ and
        // destroy the function being run.
        auto fn = handlers_[i].fn;
        fn(converted);
        ++called;
        // A handler may destroy its own component; later handlers are then skipped, but the call
        // just made still counts.
        if (destroyed_) break;
    }
    return called;
}

void Component::sendMessage(std::string_view name, MessageValue value, SendMessageOptions options) {
    if (owner_) owner_->sendMessage(name, std::move(value), options);
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already changed when the world hears of it; without an object, only the flag
    // changes.
    if (gameObject()) World::get().onEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !isDestroyed();
}

} // namespace engine
