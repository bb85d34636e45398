#pragma once
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

template <class T> class Ref;

/// Counter that moves on whenever a world is created or torn down; class-wide values compare against it.
class ClassWideEpoch {
public:
    /// The current epoch.
    static std::uint64_t current() { return value(); }
    /// Moves to a new epoch: every class-wide value reads as freshly initialised from now on.
    static void advance() { ++value(); }

private:
    static std::uint64_t& value() {
        static std::uint64_t v = 1;
        return v;
    }
};

/// A class-wide (static) value that returns to its initial value whenever a world is torn down,
/// so every test and every front-end switch starts from a clean process state.
template <class T> class ClassWide {
public:
    ClassWide() : init_([] { return T{}; }) {}
    /// A value whose initial state is made by `init` at each reset.
    explicit ClassWide(std::function<T()> init) : init_(std::move(init)) {}

    /// The value, reset first if a world was torn down since it was last touched.
    T& get() {
        if (epoch_ != ClassWideEpoch::current()) {
            value_ = init_();
            epoch_ = ClassWideEpoch::current();
        }
        return value_;
    }
    /// Shorthand for `get()`.
    T& operator*() { return get(); }
    /// Member access to the value.
    T* operator->() { return &get(); }
    /// Replaces the value.
    ClassWide& operator=(T v) {
        get() = std::move(v);
        return *this;
    }

private:
    std::function<T()> init_;
    T value_{};
    std::uint64_t epoch_ = 0;
};

/// The one object a class answers for itself (its `Instance()`): a reference kept per class `T` that,
/// like every class-wide value, reads as empty again after a world is torn down.
template <class T> Ref<T>& classWideInstance() {
    static ClassWide<Ref<T>> value;
    return value.get();
}

} // namespace engine
