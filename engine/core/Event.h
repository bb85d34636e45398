#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Keeps one event subscription alive; unsubscribes when destroyed or reset.
class Subscription {
public:
    Subscription() = default;
    /// Wraps the function that removes the subscription.
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& o) noexcept : cancel_(std::move(o.cancel_)) { o.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            cancel_ = std::move(o.cancel_);
            o.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    /// Unsubscribes now.
    void reset() {
        if (cancel_) cancel_();
        cancel_ = nullptr;
    }

private:
    std::function<void()> cancel_;
};

/// A list of listeners called in subscription order; listeners may unsubscribe while it is raised.
template <class... Args>
class Event {
public:
    Event() : slots_(std::make_shared<Slots>()) {}

    /// Adds a listener; it stays while the returned subscription lives.
    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        auto id = ++slots_->nextId;
        slots_->items.push_back({id, std::move(fn)});
        std::weak_ptr<Slots> weak = slots_;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& item : s->items)
                    if (item.id == id) item.fn = nullptr;
            }
        });
    }
    /// Calls every listener.
    void raise(Args... args) {
        auto keep = slots_;
        size_t n = keep->items.size();
        for (size_t i = 0; i < n; ++i) {
            auto fn = keep->items[i].fn;
            if (fn) fn(args...);
        }
        std::erase_if(keep->items, [](const Item& it) { return !it.fn; });
    }
    /// Number of live listeners.
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& it : slots_->items)
            if (it.fn) ++n;
        return n;
    }

private:
    struct Item {
        unsigned long id;
        std::function<void(Args...)> fn;
    };
    struct Slots {
        unsigned long nextId = 0;
        std::vector<Item> items;
    };
    std::shared_ptr<Slots> slots_;
};

} // namespace engine
