#pragma once
// What headers need to name JSON: the value type (nlohmann's forward declarations only), the result and
// error types, engine::Json's interface and IP_JSON_DECLARE. Sources that read, write or build JSON
// include engine/platform/Json.h, which has nlohmann/json in full.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
/// A record opts in with `IP_JSON_FIELDS(Type, member, ...)` next to its declaration (same namespace),
/// or, to keep nlohmann/json out of its header, with `IP_JSON_DECLARE(Type)` there and
/// `IP_JSON_DEFINE(Type, member, ...)` in one source of its module.
/// Writing emits the members in the order listed. Reading skips members the record does not know,
/// leaves members that are missing (or null) at the record's defaults, and fails on a member of the wrong
/// type. Nested records, `std::vector`s and `std::map`s of them work as members. Nothing here throws.
/// Every JSON text the game reads (saves, settings, script state) goes through `parse`, so every read has
/// the same nesting limit.
/// The member templates are defined in engine/platform/Json.h.
class Json {
public:
    /// The JSON value type: objects keep their members in insertion order.
    using Value = nlohmann::ordered_json;

    /// Deepest nesting of arrays and objects any reader accepts (a save or setting never needs more than a
    /// handful of levels; recursive walks of deeper values could run out of stack).
    static constexpr int kMaxDepth = 256;

    /// Parses JSON text; a syntax error, or nesting deeper than `kMaxDepth`, answers an error result naming
    /// the position.
    static JsonResult<Value> parse(std::string_view text);
    /// Why `text` nests arrays and objects deeper than `maxDepth` ("nested deeper than N levels at byte B"),
    /// or empty. Looks only at brackets outside strings, so it is cheap enough to run before any JSON parser
    /// (the model reader's too).
    static std::string nestingFault(std::string_view text, int maxDepth = kMaxDepth);
    /// Fills a default-constructed record (or any type nlohmann reads) from a JSON value.
    template <class T> static JsonResult<T> fromValue(const Value& value);
    /// Parses JSON text into a record.
    template <class T> static JsonResult<T> read(std::string_view text);
    /// The JSON value of a record.
    template <class T> static Value toValue(const T& record);
    /// A record as JSON text; `indent` < 0 writes one line. Invalid UTF-8 in texts is replaced, never thrown.
    template <class T> static std::string write(const T& record, int indent = -1);
    /// A JSON value as text; `indent` < 0 writes one line. Invalid UTF-8 in texts is replaced, never thrown.
    static std::string dump(const Value& value, int indent = -1);
    /// Reads one member into `field` if present and not null; used by `IP_JSON_FIELDS`. A number that the
    /// field cannot hold (an integer out of its range, a float beyond the largest finite one) is an error.
    template <class T> static void readField(const Value& object, const char* name, T& field);
    /// Whether a JSON number can be held by `T` without wrapping or becoming infinite; used by `readField`.
    template <class T> static bool fitsIn(const Value& number);
    /// Checks that a record is read from a JSON object; used by `IP_JSON_FIELDS`.
    static void expectObject(const Value& value, const char* type);
};

} // namespace engine

/// Declares a record's JSON reading and writing; `IP_JSON_DEFINE` in a source of the module defines them.
/// Use at namespace scope in the record's own namespace.
#define IP_JSON_DECLARE(Type)                                                                                \
    void to_json(::engine::Json::Value& ip_json_value, const Type& ip_json_record);                          \
    void from_json(const ::engine::Json::Value& ip_json_value, Type& ip_json_record);
