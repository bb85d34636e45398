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

/// A list of listeners called in subscription order. Listeners may subscribe, unsubscribe and raise the
/// event again while it is raised; one added during a raise is first called by the next raise.
template <class... Args> class Event {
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
        // listeners gone during the raise leave holes; only the outermost raise closes them, as the
        // raises inside it are still walking the list
        struct Depth {
            Slots& s;
            explicit Depth(Slots& slots) : s(slots) { ++s.raising; }
            ~Depth() {
                if (--s.raising == 0) std::erase_if(s.items, [](const Item& it) { return !it.fn; });
            }
        } depth(*keep);
        size_t n = keep->items.size();
        for (size_t i = 0; i < n; ++i) {
            auto fn = keep->items[i].fn;
            if (fn) fn(args...);
        }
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
        int raising = 0; // raises in progress
    };
    std::shared_ptr<Slots> slots_;
};

} // namespace engine
