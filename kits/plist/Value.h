#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace kits::plist {

class List;
class Table;

/// A property-list date-time: whole seconds, UTC (the written form carries no fractions).
using DateTime = std::chrono::sys_seconds;

/// The element types a property-list value can have.
enum class ValueType { Text, Integer, Real, Boolean, Date, List, Table };

/// Deepest nesting of tables and lists (the root table counts as 1) that is read or written.
inline constexpr int maxNestingDepth = 256;

/// One property-list value.
///
/// Scalars (text, integer, real, boolean, date) are held by value. Lists and tables are held
/// through shared pointers: copying a Value that holds a table copies the handle, so both copies
/// see and change the same table. That is what lets several components share one state table and
/// change it in place; use deepCopy() for an independent copy. A table must never contain itself
/// (directly or through nested containers): such a table leaks and cannot be written.
class Value {
public:
    /// A text value.
    Value(std::string&& text) : data_(std::move(text)) {}
    /// A text value.
    Value(const std::string& text) : data_(text) {}
    /// A text value.
    Value(std::string_view text);
    /// A text value.
    Value(const char* text);
    /// A 32-bit signed integer value.
    Value(std::int32_t number) : data_(number) {}
    /// A 32-bit float value.
    Value(float number) : data_(number) {}
    /// A 32-bit float value, narrowed from a double.
    Value(double number);
    /// A boolean value.
    Value(bool flag) : data_(flag) {}
    /// A date-time value.
    Value(DateTime when) : data_(when) {}
    /// A value holding this list (shared, not copied); a null pointer holds a new empty list.
    Value(std::shared_ptr<List> list);
    /// A value holding this table (shared, not copied); a null pointer holds a new empty table.
    Value(std::shared_ptr<Table> table);
    /// Pointers other than C texts would silently become booleans; they are refused.
    template <typename T>
    requires(!std::is_same_v<std::remove_cv_t<T>, char>) Value(T*)
    = delete;
    /// A null pointer names no value.
    Value(std::nullptr_t) = delete;

    /// A value holding a new empty list.
    static Value newList();
    /// A value holding a new empty table.
    static Value newTable();

    /// The element type of this value.
    ValueType type() const;
    /// Whether this value is a text.
    bool isText() const { return type() == ValueType::Text; }
    /// Whether this value is an integer.
    bool isInteger() const { return type() == ValueType::Integer; }
    /// Whether this value is a real.
    bool isReal() const { return type() == ValueType::Real; }
    /// Whether this value is a boolean.
    bool isBoolean() const { return type() == ValueType::Boolean; }
    /// Whether this value is a date-time.
    bool isDate() const { return type() == ValueType::Date; }
    /// Whether this value is a list.
    bool isList() const { return type() == ValueType::List; }
    /// Whether this value is a table.
    bool isTable() const { return type() == ValueType::Table; }

    /// The text, or none when this is not a text.
    std::optional<std::string> asText() const;
    /// The text without copying, or null when this is not a text.
    const std::string* textPointer() const { return std::get_if<std::string>(&data_); }
    /// The text in place, to change without copying, or null when this is not a text.
    std::string* textPointer() { return std::get_if<std::string>(&data_); }
    /// The integer, or none when this is not an integer (reals are not converted).
    std::optional<std::int32_t> asInteger() const;
    /// The real, or none when this is not a real (integers are not converted).
    std::optional<float> asReal() const;
    /// The boolean, or none when this is not a boolean.
    std::optional<bool> asBoolean() const;
    /// The date-time, or none when this is not a date-time.
    std::optional<DateTime> asDate() const;
    /// The shared list, or null when this is not a list.
    std::shared_ptr<List> asList() const;
    /// The shared table, or null when this is not a table.
    std::shared_ptr<Table> asTable() const;

    /// A short readable form for log lines: texts as they are, numbers in decimal, dates in
    /// ISO 8601, containers as their element name and size ("dict(3)", "array(0)").
    std::string describe() const;
    /// An independent copy: nested tables and lists are copied too.
    Value deepCopy() const;

    /// Same type and same content; containers compare element by element and key order counts;
    /// reals compare numerically, and two NaNs count as equal.
    bool operator==(const Value& other) const;

    /// The property-list element name of a type ("string", "integer", "real", "true/false",
    /// "date", "array", "dict").
    static std::string_view elementName(ValueType type);

private:
    std::variant<std::string, std::int32_t, float, bool, DateTime, std::shared_ptr<List>,
                 std::shared_ptr<Table>>
        data_;
};

} // namespace kits::plist
