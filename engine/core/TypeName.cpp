/*
 * Turns run-time type records into readable names with the C++ ABI demangler, then trims scopes by
 * scanning for separators outside angle brackets.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine {

std::string fullTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // The mangled name is the fallback when demangling fails.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string bareTypeName(const std::type_info& type) {
    const std::string full = fullTypeName(type);
    // Cut at the last "::" that is not inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // For "a::Holder<b::C>" the inner "::" is met at depth 1, so start stays 3 and
            // "Holder<b::C>" is returned.
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

} // namespace engine
