/*
 * Checks how an Event behaves when its listener list changes, or a listener throws, while a raise
 * is walking it. Listeners append to a shared call log, and the exact order of that log is the
 * result under test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::Subscription;

namespace {

TEST(EventTest, NestedRaiseAfterAnUnsubscribeReachesEveryLiveListenerOnce) {
    Event<int> ev;
    std::vector<std::string> calls;
    // Declared outside the listeners so that they can drop or add subscriptions from within a
    // call.
    std::optional<Subscription> first, second, third, late;
    first = ev.subscribe([&](int depth) {
        calls.push_back("first " + std::to_string(depth));
        if (depth == 0) {
            second.reset(); // leaves a hole under the outer raise
            ev.raise(1);    // compacting here would shorten the list the outer raise walks
        }
    });
    second = ev.subscribe([&](int depth) { calls.push_back("second " + std::to_string(depth)); });
    third = ev.subscribe([&](int depth) {
        calls.push_back("third " + std::to_string(depth));
        // Reached at depth 0 only after the nested raise is over. The new listener is counted at
        // once but first called by raise(2).
        if (depth == 0 && !late)
            late = ev.subscribe([&](int d) { calls.push_back("late " + std::to_string(d)); });
    });
    for (int i = 0; i < 40; ++i)
        (void)ev.subscribe([](int) {}); // gone at once: holes after the live ones
    ev.raise(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "first 1", "third 1", "third 0"}))
        << "a listener added during a raise waits for the next one";
    EXPECT_EQ(ev.listenerCount(), 3u);
    calls.clear();
    first.reset();
    ev.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "late 2"}));
}

TEST(EventTest, ListenerThatThrowsLeavesTheEventUsable) {
    Event<> ev;
    int calls = 0;
    bool throwNow = true;
    Subscription a = ev.subscribe([&] {
        if (throwNow) throw std::runtime_error("listener failed");
    });
    Subscription b = ev.subscribe([&] { ++calls; });
    // The listener that throws comes first and cuts this raise short, so the single call counted
    // at the end is from the second raise.
    EXPECT_THROW(ev.raise(), std::runtime_error);
    throwNow = false;
    a.reset();
    ev.raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ev.listenerCount(), 1u);
}

} // namespace
