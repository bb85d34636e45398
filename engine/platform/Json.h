#pragma once
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

/// Outcome of reading JSON: the value, or why there is none.
template <class T> struct JsonResult {
    std::optional<T> value; ///< what was read; empty on failure
    std::string error;      ///< why nothing was read; empty on success

    /// Whether a value was read.
    bool ok() const { return value.has_value(); }
    /// Whether a value was read.
    explicit operator bool() const { return value.has_value(); }
    /// The value (only when `ok()`).
    T& operator*() { return *value; }
    /// The value (only when `ok()`).
    const T& operator*() const { return *value; }
    /// Member access to the value (only when `ok()`).
    T* operator->() { return &*value; }
    /// Member access to the value (only when `ok()`).
    const T* operator->() const { return &*value; }
};

/// A record could not be filled from a JSON value; `Json::read`/`Json::fromValue` turn it into an error
/// result.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// JSON for plain records, on nlohmann's order-keeping JSON value.
///
/// A record opts in with `IP_JSON_FIELDS(Type, member, ...)` next to its declaration (same namespace).
/// Writing emits the members in the order listed. Reading skips members the record does not know,
/// leaves members that are missing (or null) at the record's defaults, and fails on a member of the wrong
/// type. Nested records, `std::vector`s and `std::map`s of them work as members. Nothing here throws.
class Json {
public:
    /// The JSON value type: objects keep their members in insertion order.
    using Value = nlohmann::ordered_json;

    /// Parses JSON text; a syntax error answers an error result naming the position.
    static JsonResult<Value> parse(std::string_view text) {
        JsonResult<Value> result;
        try {
            result.value = Value::parse(text.begin(), text.end());
        } catch (const std::exception& e) {
            result.error = e.what();
        }
        return result;
    }

    /// Fills a default-constructed record (or any type nlohmann reads) from a JSON value.
    template <class T> static JsonResult<T> fromValue(const Value& value) {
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

    /// Parses JSON text into a record.
    template <class T> static JsonResult<T> read(std::string_view text) {
        auto parsed = parse(text);
        if (!parsed) return {std::nullopt, std::move(parsed.error)};
        return fromValue<T>(*parsed);
    }

    /// The JSON value of a record.
    template <class T> static Value toValue(const T& record) { return Value(record); }

    /// A record as JSON text; `indent` < 0 writes one line. Invalid UTF-8 in texts is replaced, never thrown.
    template <class T> static std::string write(const T& record, int indent = -1) {
        return dump(toValue(record), indent);
    }

    /// A JSON value as text; `indent` < 0 writes one line. Invalid UTF-8 in texts is replaced, never thrown.
    static std::string dump(const Value& value, int indent = -1) {
        return value.dump(indent, ' ', false, nlohmann::detail::error_handler_t::replace);
    }

    /// Reads one member into `field` if present and not null; used by `IP_JSON_FIELDS`.
    template <class T> static void readField(const Value& object, const char* name, T& field) {
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) return;
        try {
            it->get_to(field);
        } catch (const std::exception& e) {
            throw JsonError(std::string("member \"") + name + "\": " + e.what());
        }
    }

    /// Checks that a record is read from a JSON object; used by `IP_JSON_FIELDS`.
    static void expectObject(const Value& value, const char* type) {
        if (!value.is_object())
            throw JsonError(std::string(type) + " must be read from a JSON object, not " + value.type_name());
    }
};

} // namespace engine

/// Writes one record member; part of `IP_JSON_FIELDS`.
#define IP_JSON_TO_FIELD(member) ip_json_value[#member] = ip_json_record.member;
/// Reads one record member; part of `IP_JSON_FIELDS`.
#define IP_JSON_FROM_FIELD(member) ::engine::Json::readField(ip_json_value, #member, ip_json_record.member);

/// Makes a plain record readable and writable with `engine::Json`: lists its members in the order they are
/// written. Use at namespace scope in the record's own namespace; up to 63 members.
#define IP_JSON_FIELDS(Type, ...)                                                                            \
    inline void to_json(::engine::Json::Value& ip_json_value, const Type& ip_json_record) {                  \
        ip_json_value = ::engine::Json::Value::object();                                                     \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(IP_JSON_TO_FIELD, __VA_ARGS__))                             \
    }                                                                                                        \
    inline void from_json(const ::engine::Json::Value& ip_json_value, Type& ip_json_record) {                \
        ::engine::Json::expectObject(ip_json_value, #Type);                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(IP_JSON_FROM_FIELD, __VA_ARGS__))                           \
    }
