#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
struct RoutineEntry;

/// What a suspended routine waits for before it resumes.
struct RoutineWait {
    /// The kinds of waits.
    enum class Kind { NextFrame, Scaled, Realtime, Until, Routine };
    Kind kind = Kind::NextFrame;         ///< which wait
    double until = 0;                    ///< end time of a scaled or real-time wait
    std::function<bool()> predicate;     ///< condition of a wait-until
    std::shared_ptr<RoutineEntry> child; ///< the routine waited for
};

/// A routine: a C++20 coroutine that resumes across frames, owned by the component that started it.
class Routine {
public:
    /// The coroutine promise; holds the current wait.
    struct promise_type {
        RoutineWait wait;              ///< what the routine waits for now
        RoutineEntry* entry = nullptr; ///< scheduler record, set once started
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    /// The coroutine handle type.
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    /// Takes over a coroutine.
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Whether it holds a coroutine that has not been started.
    bool valid() const { return static_cast<bool>(h_); }
    /// Gives the coroutine to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

    /// Awaiter that runs a routine nested inside the awaiting one.
    struct NestedAwaiter;
    /// Runs this routine nested inside the awaiting one; the outer one resumes when it ends.
    NestedAwaiter operator co_await() &&;

private:
    Handle h_{};
};

struct Routine::NestedAwaiter {
    Routine inner;                       ///< the nested routine, started on suspension
    std::shared_ptr<RoutineEntry> child; ///< its scheduler record once started
    bool await_ready() const noexcept { return !inner.valid(); }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::operator co_await() && {
    return NestedAwaiter{std::move(*this), nullptr};
}

/// Awaitable for one of the plain waits.
struct WaitAwaiter {
    RoutineWait wait; ///< the wait to install
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Waits this many seconds of scaled game time (stands still at time scale 0).
WaitAwaiter waitSeconds(double seconds);
/// Waits this many seconds of real time, whatever the time scale.
WaitAwaiter waitRealtime(double seconds);
/// Waits until the next frame.
WaitAwaiter nextFrame();
/// Waits until the condition holds (checked once a frame).
///
/// Pass a named lambda when it captures by value anything with a destructor (a handle, a text, a
/// shared pointer): GCC 12 destroys a lambda temporary written inside a `co_await` expression twice.
/// Lambdas capturing only `this` or references are safe written in place.
WaitAwaiter waitUntil(std::function<bool()> condition);
/// Waits while the condition holds (checked once a frame).
WaitAwaiter waitWhile(std::function<bool()> condition);

/// Handle to a started routine, for `stopRoutine` and for awaiting it from another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    /// Wraps a scheduler record.
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> e) : entry_(std::move(e)) {}
    /// Whether the routine has started and not yet ended or been stopped.
    bool isRunning() const;
    /// Whether the handle refers to a routine at all.
    bool valid() const { return !entry_.expired(); }
    /// The scheduler record, if it still exists.
    std::shared_ptr<RoutineEntry> entry() const { return entry_.lock(); }
    /// Awaiting a handle waits until that routine ends.
    WaitAwaiter operator co_await() const;

private:
    std::weak_ptr<RoutineEntry> entry_;
};

/// Scheduler record of one started routine.
struct RoutineEntry {
    Routine::Handle h{};                   ///< the coroutine, empty once ended
    Component* owner = nullptr;            ///< component that started it
    std::shared_ptr<LiveToken> ownerToken; ///< liveness of the owner
    bool running = false;                  ///< inside a resume right now
    bool stopped = false;                  ///< asked to stop
    bool finished = false;                 ///< ended (completed or stopped)
    std::uint64_t suspendedFrame = 0;      ///< frame of the last suspension
    std::weak_ptr<RoutineEntry> waiter;    ///< outer routine waiting for this one
    std::shared_ptr<RoutineEntry> child;   ///< nested routine this one waits for
    ~RoutineEntry();
};

/// Runs the world's routines: starts them, resumes them when their wait is over, stops them.
class RoutineScheduler {
public:
    /// Starts a routine for a component; the part before its first suspension runs now.
    RoutineHandle start(Component* owner, Routine routine);
    /// Starts a nested routine awaited by `outer`; answers its record.
    std::shared_ptr<RoutineEntry> startNested(RoutineEntry* outer, Routine::Handle h);
    /// Resumes every routine whose wait is over (once per frame at most).
    void tick();
    /// Stops one routine (and the routine it waits for).
    void stop(const std::shared_ptr<RoutineEntry>& entry);
    /// Stops every routine of a component.
    void stopAll(Component* owner);
    /// Stops everything (world teardown).
    void clear();
    /// Number of routines that have not ended.
    size_t activeCount() const;
    /// Number of routines of one component that have not ended.
    size_t activeCount(const Component* owner) const;

private:
    void resume(const std::shared_ptr<RoutineEntry>& e);
    void finish(RoutineEntry& e);
    bool ready(RoutineEntry& e) const;
    std::vector<std::shared_ptr<RoutineEntry>> entries_;
};

} // namespace engine
