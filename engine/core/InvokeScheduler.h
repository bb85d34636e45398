#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

/// The delayed calls of a world, by component and name: scheduled in scaled time, run once or
/// repeatedly in order of due time (then of scheduling), ended with their component.
class InvokeScheduler {
public:
    /// Schedules `fn` of `owner` at `due` (scaled seconds); it repeats every `rate` seconds when
    /// `rate` >= 0 (0: every frame).
    void schedule(const Component* owner, std::shared_ptr<LiveToken> token, std::string name, double due,
                  double rate, std::function<void()> fn);
    /// Cancels the pending calls of that name of `owner`.
    void cancel(const Component* owner, std::string_view name);
    /// Cancels every pending call of `owner`.
    void cancelAll(const Component* owner);
    /// Whether `owner` has a pending call of that name.
    bool isInvoking(const Component* owner, std::string_view name) const;
    /// Whether `owner` has any pending call.
    bool isInvoking(const Component* owner) const;
    /// Runs the calls due at `now` (each at most once per frame).
    void run(double now, std::uint64_t frame);
    /// Drops every call.
    void clear();
    /// Number of pending calls.
    std::size_t size() const { return calls_.size(); }

private:
    struct Call {
        const Component* owner = nullptr;
        std::shared_ptr<LiveToken> token; // the owner's: a call of a freed component never runs
        std::string name;
        double due = 0;
        double rate = -1; // negative: once
        std::function<void()> fn;
        bool cancelled = false;
        std::uint64_t seq = 0;
        std::uint64_t lastFrame = 0;
    };
    void forget(const Component* owner);
    std::vector<std::shared_ptr<Call>> calls_;
    std::unordered_map<const Component*, std::vector<std::shared_ptr<Call>>> byOwner_;
    std::uint64_t seq_ = 0;
};

} // namespace engine
