/*
 * Keeps timed callbacks in two indexes that share the same Call records: calls_, which run scans,
 * and byOwner_, which serves cancels and queries without walking the whole list. Cancelling only
 * flags a record and drops it from the owner's list; run sweeps flagged records out of calls_ at
 * its end. Owner pointers serve purely as keys and are not dereferenced here, so liveness comes
 * from the token, which must not be null.
 */
#include "engine/core/InvokeScheduler.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void InvokeScheduler::schedule(const Component* owner, std::shared_ptr<LiveToken> token, std::string name,
                               double due, double rate, std::function<void()> fn) {
    auto c = std::make_shared<Call>();
    c->owner = owner;
    c->token = std::move(token);
    c->name = std::move(name);
    c->due = due;
    c->rate = rate < 0 ? -1 : rate;
    c->fn = std::move(fn);
    c->seq = ++seq_;
    calls_.push_back(c);
    auto& mine = byOwner_[owner];
    // A one-shot that schedules itself again is still listed here but flagged, so it is dropped
    // before the new record joins.
    std::erase_if(mine, [](const auto& x) { return x->cancelled; });
    mine.push_back(std::move(c));
}

void InvokeScheduler::cancel(const Component* owner, std::string_view name) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (auto& c : it->second)
        if (c->name == name) c->cancelled = true;
    std::erase_if(it->second, [](const auto& x) { return x->cancelled; });
    if (it->second.empty()) byOwner_.erase(it);
}

void InvokeScheduler::cancelAll(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (auto& c : it->second)
        c->cancelled = true;
    byOwner_.erase(it);
}

bool InvokeScheduler::isInvoking(const Component* owner, std::string_view name) const {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return false;
    for (auto& c : it->second)
        if (!c->cancelled && c->name == name) return true;
    return false;
}

bool InvokeScheduler::isInvoking(const Component* owner) const {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return false;
    for (auto& c : it->second)
        if (!c->cancelled) return true;
    return false;
}

void InvokeScheduler::forget(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    std::erase_if(it->second, [](const auto& x) { return x->cancelled; });
    if (it->second.empty()) byOwner_.erase(it);
}

void InvokeScheduler::run(double now, std::uint64_t frame) {
    // due calls run in order of due time, then of scheduling; calls made while they run wait for the
    // next frame
    std::vector<std::shared_ptr<Call>> due;
    for (auto& c : calls_) {
        if (c->cancelled) continue;
        if (!c->token->alive) {
            c->cancelled = true;
            continue;
        }
        if (c->due <= now + kTimeEpsilon && c->lastFrame != frame) due.push_back(c);
    }
    std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (auto& c : due) {
        // An earlier call in this batch may have cancelled this one or destroyed its owner, so
        // both are checked again.
        if (c->cancelled || !c->token->alive) continue;
        c->lastFrame = frame;
        // State moves on before fn runs, so a one-shot no longer counts as invoking inside its own
        // callback. Repeats advance from the old due time to keep their beat: due 1.0 with rate
        // 0.5, run at 1.7, becomes 1.5 and runs again next frame.
        if (c->rate < 0)
            c->cancelled = true;
        else
            c->due = c->rate > 0 ? c->due + c->rate : now;
        auto fn = c->fn; // the call may cancel itself
        if (fn) fn();
    }
    std::vector<const Component*> finished;
    for (auto& c : calls_)
        if (c->cancelled) finished.push_back(c->owner);
    std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
    for (const Component* owner : finished)
        forget(owner);
}

void InvokeScheduler::clear() {
    // The flags matter although both containers are emptied: a run in progress holds its own list
    // and skips flagged calls.
    for (auto& c : calls_)
        c->cancelled = true;
    calls_.clear();
    byOwner_.clear();
}

} // namespace engine
