#pragma once
// Sanitizer builds check for leaks at exit. Some system libraries (D-Bus, GL drivers) keep blocks until
// the process ends; those are not ours to free, so their start-up runs inside an `UnownedAllocations`
// scope. In other builds the scope does nothing.

#if defined(__SANITIZE_ADDRESS__)
#define IP_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define IP_HAS_LSAN 1
#endif
#endif
#ifdef IP_HAS_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// While alive, allocations are left out of the leak report (system libraries' start-up only).
class UnownedAllocations {
public:
    // user-provided, so a scope object is never taken for an unused variable
    UnownedAllocations() {}
    ~UnownedAllocations() {}
    UnownedAllocations(const UnownedAllocations&) = delete;
    UnownedAllocations& operator=(const UnownedAllocations&) = delete;

private:
#ifdef IP_HAS_LSAN
    __lsan::ScopedDisabler disabler_;
#endif
};

} // namespace engine
