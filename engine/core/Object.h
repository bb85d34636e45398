#pragma once
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

/// Shared liveness record of one engine object; outlives the object while handles point to it.
struct LiveToken {
    bool alive = true; ///< false once the object has been destroyed
};

/// Base of everything that lives in a world and can be destroyed: game objects and components.
class Object {
public:
    Object() : token_(std::make_shared<LiveToken>()) {}
    virtual ~Object() { token_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Whether the object has not been destroyed yet.
    bool isAlive() const { return token_->alive; }
    /// The liveness record that `Ref` handles share.
    const std::shared_ptr<LiveToken>& liveToken() const { return token_; }

protected:
    /// Marks the object dead; handles read empty from now on.
    void markDestroyed() { token_->alive = false; }

private:
    std::shared_ptr<LiveToken> token_;
};

/// Weak handle to an engine object: reads empty as soon as the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Handle to a live object (or empty for null).
    Ref(T* object) : ptr_(object) {
        if (object) token_ = static_cast<const Object*>(object)->liveToken();
    }
    /// Conversion from a handle of a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or null once it is destroyed or if the handle is empty.
    T* get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    /// Member access; the caller has checked the handle.
    T* operator->() const { return get(); }
    /// The object itself; the caller has checked the handle.
    T& operator*() const { return *get(); }
    /// True while the object lives.
    explicit operator bool() const { return get() != nullptr; }
    /// Empties the handle.
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    /// A handle of another type if the object is one, else empty.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LiveToken> token_;
};

/// Whether a handle or pointer refers to a live object (the game's "is it none?" test, negated).
template <class T> bool alive(const Ref<T>& r) {
    return static_cast<bool>(r);
}

} // namespace engine
