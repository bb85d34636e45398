/*
 * Holds one value as a variant and answers questions about it by the alternative in use. The typed
 * readers convert nothing: another type gives none or null. Copying, comparing and describing
 * treat scalars by content, while containers are reached through their shared pointers, with
 * deepCopy() and operator== recursing through Table and List.
 */
#include "kits/plist/Value.h"

#include "kits/plist/List.h"
#include "kits/plist/ScalarText.h"
#include "kits/plist/Table.h"

#include <cmath>
#include <utility>

namespace kits::plist {

Value::Value(std::string_view text) : data_(std::string(text)) {}
// Null becomes an empty text, as std::string must not be built from a null pointer.
Value::Value(const char* text) : data_(std::string(text ? text : "")) {}
// A float has 24 significant bits, so 16777217.0 is held as 16777216.
Value::Value(double number) : data_(static_cast<float>(number)) {}
// Null is replaced here and for tables, so that describe(), deepCopy() and operator== can follow
// the pointer unchecked. A moved-from container value has lost its pointer and needs a new value
// first.
Value::Value(std::shared_ptr<List> list) : data_(list ? std::move(list) : List::create()) {}
Value::Value(std::shared_ptr<Table> table) : data_(table ? std::move(table) : Table::create()) {}

Value Value::newList() {
    return Value(List::create());
}
Value Value::newTable() {
    return Value(Table::create());
}

// Relies on ValueType listing its members in the order of the variant's alternatives: index 2 is
// float and Real. Change both together.
ValueType Value::type() const {
    return static_cast<ValueType>(data_.index());
}

std::optional<std::string> Value::asText() const {
    if (auto* text = std::get_if<std::string>(&data_)) return *text;
    return std::nullopt;
}

std::optional<std::int32_t> Value::asInteger() const {
    if (auto* number = std::get_if<std::int32_t>(&data_)) return *number;
    return std::nullopt;
}

std::optional<float> Value::asReal() const {
    if (auto* number = std::get_if<float>(&data_)) return *number;
    return std::nullopt;
}

std::optional<bool> Value::asBoolean() const {
    if (auto* flag = std::get_if<bool>(&data_)) return *flag;
    return std::nullopt;
}

std::optional<DateTime> Value::asDate() const {
    if (auto* when = std::get_if<DateTime>(&data_)) return *when;
    return std::nullopt;
}

// The caller shares ownership, so the list outlives a later change of this value.
std::shared_ptr<List> Value::asList() const {
    if (auto* list = std::get_if<std::shared_ptr<List>>(&data_)) return *list;
    return nullptr;
}

std::shared_ptr<Table> Value::asTable() const {
    if (auto* table = std::get_if<std::shared_ptr<Table>>(&data_)) return *table;
    return nullptr;
}

std::string Value::describe() const {
    switch (type()) {
    case ValueType::Text:
        return std::get<std::string>(data_);
    case ValueType::Integer:
        return std::to_string(std::get<std::int32_t>(data_));
    case ValueType::Real:
        return ScalarText::formatReal(std::get<float>(data_));
    case ValueType::Boolean:
        return std::get<bool>(data_) ? "true" : "false";
    case ValueType::Date:
        // formatDate() gives none for years outside 0 to 9999, so a fixed text stands in.
        return ScalarText::formatDate(std::get<DateTime>(data_)).value_or("(date out of range)");
    case ValueType::List:
        return "array(" + std::to_string(std::get<std::shared_ptr<List>>(data_)->size()) + ")";
    case ValueType::Table:
        return "dict(" + std::to_string(std::get<std::shared_ptr<Table>>(data_)->size()) + ")";
    }
    return {};
}

// Recurses as deep as the nesting goes, with no limit of its own; a table containing itself would
// never finish.
Value Value::deepCopy() const {
    if (auto list = asList()) return Value(list->deepCopy());
    if (auto table = asTable()) return Value(table->deepCopy());
    return *this;
}

bool Value::operator==(const Value& other) const {
    if (type() != other.type()) return false;
    switch (type()) {
    case ValueType::Real: {
        float a = std::get<float>(data_), b = std::get<float>(other.data_);
        // NaN differs from itself under ==, so without the second test a value holding one would
        // not equal its own copy.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case ValueType::List: {
        auto a = asList(), b = other.asList();
        return a == b || *a == *b;
    }
    case ValueType::Table: {
        auto a = asTable(), b = other.asTable();
        // The same handle is equal at once; different handles are compared by content, which the
        // variant's own comparison would not do.
        return a == b || *a == *b;
    }
    default:
        return data_ == other.data_;
    }
}

std::string_view Value::elementName(ValueType type) {
    switch (type) {
    case ValueType::Text:
        return "string";
    case ValueType::Integer:
        return "integer";
    case ValueType::Real:
        return "real";
    case ValueType::Boolean:
        // A label for both elements, not a tag; the writer chooses between them by value.
        return "true/false";
    case ValueType::Date:
        return "date";
    case ValueType::List:
        return "array";
    case ValueType::Table:
        return "dict";
    }
    return {};
}

} // namespace kits::plist
