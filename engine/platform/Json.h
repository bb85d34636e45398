/*
 * Turns JSON text into records and back, with exceptions confined to the conversion and handed out
 * as error results. Reading text runs a bracket scan, then nlohmann's parser, then the `from_json`
 * made by the macros below, which checks for an object and passes each listed member to
 * `readField`; a nested record re-enters the same path through `get_to`. Writing goes through the
 * generated `to_json` to a value, then to text. No state is kept between calls.
 */
#pragma once
#include "engine/platform/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// One pass with a counter instead of recursion, so the scan uses no more stack on deep input. With
// `maxDepth` 1, "[[" fails at byte 1. Bracket kinds are not matched here; the parser does that.
inline std::string Json::nestingFault(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "arrays and objects are nested deeper than " + std::to_string(maxDepth) +
                       " levels at byte " + std::to_string(i);
        } else if (c == ']' || c == '}') {
            // Stopping at 0 keeps stray closers from offsetting later openings and hiding real
            // depth.
            if (depth > 0) --depth;
        }
    }
    return {};
}

inline JsonResult<Json::Value> Json::parse(std::string_view text) {
    JsonResult<Value> result;
    // Runs before the parser, so text that is both too deep and malformed reports the nesting.
    if (std::string fault = nestingFault(text); !fault.empty()) {
        result.error = std::move(fault);
        return result;
    }
    try {
        result.value = Value::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

// The record is filled in a local and moved out only once complete, so a failure halfway never
// exposes a partly read record.
template <class T> JsonResult<T> Json::fromValue(const Value& value) {
    JsonResult<T> result;
    try {
        T out{};
        value.get_to(out);
        result.value = std::move(out);
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

template <class T> JsonResult<T> Json::read(std::string_view text) {
    auto parsed = parse(text);
    if (!parsed) return {std::nullopt, std::move(parsed.error)};
    return fromValue<T>(*parsed);
}

// Parentheses matter: braces could select nlohmann's initializer-list constructor and wrap the
// record in an array.
template <class T> Json::Value Json::toValue(const T& record) {
    return Value(record);
}

template <class T> std::string Json::write(const T& record, int indent) {
    return dump(toValue(record), indent);
}

// The `replace` handler is needed because nlohmann's default one throws on invalid UTF-8; `false`
// keeps non-ASCII characters unescaped.
inline std::string Json::dump(const Value& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
}

template <class T> void Json::readField(const Value& object, const char* name, T& field) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return;
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        // nlohmann converts numbers with a plain cast: one that does not fit would wrap or become infinite
        if (it->is_number() && !fitsIn<T>(*it))
            throw JsonError(std::string("member \"") + name + "\": " + Json::dump(*it) + " is out of range");
    }
    // Adds the member's name at each level, so a nested failure reads like: member "a": member
    // "b": reason.
    try {
        it->get_to(field);
    } catch (const std::exception& e) {
        throw JsonError(std::string("member \"") + name + "\": " + e.what());
    }
}

template <class T> bool Json::fitsIn(const Value& number) {
    using Limits = std::numeric_limits<T>;
    // Must come first: `is_number_integer` is also true for unsigned values, and one above the
    // signed 64-bit maximum would turn negative below.
    if (number.is_number_unsigned()) {
        const auto u = number.get<std::uint64_t>();
        if constexpr (std::is_integral_v<T>) return u <= static_cast<std::uint64_t>(Limits::max());
        return static_cast<long double>(u) <= static_cast<long double>(Limits::max());
    }
    if (number.is_number_integer()) {
        const auto i = number.get<std::int64_t>();
        if constexpr (std::is_integral_v<T>) {
            if constexpr (std::is_unsigned_v<T>)
                return i >= 0 && static_cast<std::uint64_t>(i) <= Limits::max();
            return i >= static_cast<std::int64_t>(Limits::min()) &&
                   i <= static_cast<std::int64_t>(Limits::max());
        }
        // Even a `float` reaches far beyond the 64-bit integers; only precision can be lost.
        return true;
    }
    const double d = number.get<double>();
    if (!std::isfinite(d)) return false;
    // The fraction is cut off later, so 255.9 fits an 8-bit unsigned field and 256.0 does not. For
    // 64-bit types the maximum already rounds up to a power of two as a double, which the strict
    // comparison excludes.
    if constexpr (std::is_integral_v<T>)
        return d >= static_cast<double>(Limits::min()) && d < static_cast<double>(Limits::max()) + 1.0;
    return std::abs(d) <= static_cast<double>(Limits::max());
}

// Without this check `find` on an array or number would match nothing, and the record would
// silently keep its defaults.
inline void Json::expectObject(const Value& value, const char* type) {
    if (!value.is_object())
        throw JsonError(std::string(type) + " must be read from a JSON object, not " + value.type_name());
}

} // namespace engine

/// Writes one record member; part of `IP_JSON_FIELDS`.
#define IP_JSON_TO_FIELD(member) ip_json_value[#member] = ip_json_record.member;
/// Reads one record member; part of `IP_JSON_FIELDS`.
#define IP_JSON_FROM_FIELD(member) ::engine::Json::readField(ip_json_value, #member, ip_json_record.member);

/// The reading and writing functions of a record, with `prefix` before each (`inline` or nothing).
#define IP_JSON_FUNCTIONS(prefix, Type, ...)                                                                 \
    prefix void to_json(::engine::Json::Value& ip_json_value, const Type& ip_json_record) {                  \
        ip_json_value = ::engine::Json::Value::object();                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(IP_JSON_TO_FIELD, __VA_ARGS__))                             \
    }                                                                                                        \
    prefix void from_json(const ::engine::Json::Value& ip_json_value, Type& ip_json_record) {                \
        ::engine::Json::expectObject(ip_json_value, #Type);                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(IP_JSON_FROM_FIELD, __VA_ARGS__))                           \
    }

/// Makes a plain record readable and writable with `engine::Json`: lists its members in the order they are
/// written. Use at namespace scope in the record's own namespace; up to 63 members.
#define IP_JSON_FIELDS(Type, ...) IP_JSON_FUNCTIONS(inline, Type, __VA_ARGS__)

/// Defines what `IP_JSON_DECLARE(Type)` declared, in one source of the module, with the members as
/// `IP_JSON_FIELDS` takes them. Use in the record's own namespace.
#define IP_JSON_DEFINE(Type, ...) IP_JSON_FUNCTIONS(, Type, __VA_ARGS__)
