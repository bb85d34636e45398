/*
 * Runs coroutines as cooperative routines owned by components. Each frame tick asks ready about
 * the wait held in a routine's promise, and resume runs the body to its next suspension or its
 * end. A routine awaited inside another gets its own entry, linked by child and waiter, and its
 * completion resumes the outer one directly instead of through tick. Entries own their coroutine
 * frames: finish destroys the frame at once, while the entry stays listed until tick sweeps it.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

// The error ends only this routine: resume then treats it as completed, so an outer routine
// waiting for it goes on.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("Routine stopped by an error: ") + e.what());
    } catch (...) {
        Log::error("Routine stopped by an unknown error");
    }
}

WaitAwaiter waitSeconds(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Scaled;
    // The deadline is fixed when this is called, not when the result is awaited.
    w.until = Time::time() + seconds;
    return {std::move(w)};
}

WaitAwaiter waitRealtime(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Realtime;
    w.until = Time::realtimeSinceStartup() + seconds;
    return {std::move(w)};
}

WaitAwaiter nextFrame() {
    return {RoutineWait{}};
}

WaitAwaiter waitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(condition);
    return {std::move(w)};
}

WaitAwaiter waitWhile(std::function<bool()> condition) {
    return waitUntil([c = std::move(condition)] { return !c(); });
}

bool RoutineHandle::isRunning() const {
    auto e = entry_.lock();
    return e && !e->finished;
}

WaitAwaiter RoutineHandle::operator co_await() const {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    // A handle whose entry is gone gives a null child, which ready counts as finished.
    w.child = entry_.lock();
    return {std::move(w)};
}

RoutineEntry::~RoutineEntry() {
    if (h) h.destroy();
}

bool Routine::NestedAwaiter::await_suspend(Handle outer) {
    RoutineEntry* outerEntry = outer.promise().entry;
    if (!outerEntry) return false;
    child = World::get().routines().startNested(outerEntry, inner.release());
    // False lets the outer body continue without staying suspended. If the nested run stopped the
    // outer one, true keeps it suspended so that resume can destroy its frame.
    if (!child || child->finished) return outerEntry->stopped; // ran to its end: go on at once
    return true;
}

RoutineHandle RoutineScheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    GameObject* go = owner ? owner->gameObject() : nullptr;
    if (!go || !go->activeInHierarchy() || !owner->isAlive()) {
        Log::error("Routine could not be started because the object '" + (go ? go->name() : std::string()) +
                   "' is inactive");
        return {};
    }
    auto e = std::make_shared<RoutineEntry>();
    e->h = routine.release();
    e->owner = owner;
    e->ownerToken = owner->liveToken();
    e->h.promise().entry = e.get();
    // Listed before the first resume, because the body runs right here and startNested searches
    // entries_ for its outer routine.
    entries_.push_back(e);
    resume(e);
    return RoutineHandle(e);
}

std::shared_ptr<RoutineEntry> RoutineScheduler::startNested(RoutineEntry* outer, Routine::Handle h) {
    auto e = std::make_shared<RoutineEntry>();
    e->h = h;
    e->owner = outer->owner;
    e->ownerToken = outer->ownerToken;
    e->h.promise().entry = e.get();
    // find the shared record of the outer routine for the back link
    for (auto& x : entries_)
        if (x.get() == outer) {
            e->waiter = x;
            break;
        }
    outer->child = e;
    RoutineWait w;
    w.kind = RoutineWait::Kind::Routine;
    w.child = e;
    outer->h.promise().wait = std::move(w);
    entries_.push_back(e);
    resume(e);
    if (e->finished) outer->child.reset();
    return e;
}

void RoutineScheduler::finish(RoutineEntry& e) {
    if (e.finished) return;
    e.finished = true;
    if (e.h) {
        // The handle is cleared first, so locals destroyed with the frame can call back into the
        // scheduler without a second destroy.
        auto h = e.h;
        e.h = {};
        h.destroy();
    }
}

void RoutineScheduler::resume(const std::shared_ptr<RoutineEntry>& e) {
    if (e->finished || !e->h) return;
    e->running = true;
    e->h.resume();
    e->running = false;
    e->suspendedFrame = Time::frameCount();
    if (e->stopped || e->h.done()) {
        bool completed = !e->stopped;
        finish(*e);
        // an outer routine waiting for this one goes on at once
        if (completed) {
            if (auto outer = e->waiter.lock()) {
                // An outer routine still marked running is inside await_suspend, which continues
                // it by returning false.
                if (!outer->finished && !outer->stopped && !outer->running && outer->child == e) {
                    outer->child.reset();
                    resume(outer);
                }
            }
        }
    }
}

bool RoutineScheduler::ready(RoutineEntry& e) const {
    const RoutineWait& w = e.h.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
        return true;
    case RoutineWait::Kind::Scaled:
        return Time::time() + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::Realtime:
        return Time::realtimeSinceStartup() + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::Until:
        return !w.predicate || w.predicate();
    case RoutineWait::Kind::Routine:
        return !w.child || w.child->finished;
    }
    return true;
}

void RoutineScheduler::tick() {
    std::uint64_t frame = Time::frameCount();
    // Routines started during this pass lie past n and wait for a later tick. The shared copy
    // keeps the entry valid if the vector grows.
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto e = entries_[i];
        if (e->finished || e->running) continue;
        if (!e->ownerToken || !e->ownerToken->alive) {
            stop(e);
            continue;
        }
        // A routine that suspended in frame 7 is resumed from here in frame 8 at the earliest,
        // which is what makes nextFrame wait.
        if (e->suspendedFrame >= frame) continue;
        if (e->child && !e->child->finished) continue; // the nested routine resumes it
        if (!ready(*e)) continue;
        resume(e);
    }
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

void RoutineScheduler::stop(const std::shared_ptr<RoutineEntry>& e) {
    if (!e || e->finished) return;
    e->stopped = true;
    // Nested routines go first, as their frames may refer to locals of the outer one.
    if (e->child) {
        auto c = e->child;
        e->child.reset();
        stop(c);
    }
    // A running frame can't be destroyed from within; resume sees the stopped flag and finishes it
    // once it suspends.
    if (!e->running) finish(*e);
}

void RoutineScheduler::stopAll(Component* owner) {
    // Called for every component that goes, so the walk copies (and counts a reference to) only the
    // routines it stops.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const RoutineEntry& entry = *entries_[i];
        if (entry.owner != owner || entry.finished) continue;
        auto e = entries_[i];
        stop(e);
    }
}

void RoutineScheduler::clear() {
    // Walks a copy, since destructors run by stop may change entries_.
    auto all = entries_;
    for (auto& e : all)
        stop(e);
    entries_.clear();
}

// Nested routines count separately: an outer one awaiting one inner gives 2.
std::size_t RoutineScheduler::activeCount() const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->finished) ++n;
    return n;
}

std::size_t RoutineScheduler::activeCount(const Component* owner) const {
    std::size_t n = 0;
    for (auto& e : entries_)
        if (!e->finished && e->owner == owner) ++n;
    return n;
}

} // namespace engine
