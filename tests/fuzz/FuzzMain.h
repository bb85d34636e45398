#pragma once
// The common end of every fuzz target: a fault stops the run with its reason, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

/// Aborts with `fault` when it is not empty.
inline void stopOn(const std::string& fault, const char* target) {
    if (fault.empty()) return;
    std::fprintf(stderr, "%s: %s\n", target, fault.c_str());
    std::abort();
}

/// Keeps the log's lines off standard error: the readers log every refusal, and that would be most of
/// the run's time.
inline void quietLog() {
    engine::Log::setEchoToStderr(false);
}

} // namespace fuzz
