#pragma once
#include <string>
#include <typeinfo>

namespace engine {

/// The readable, fully qualified name of a type ("game::GlobalDataHandler").
std::string fullTypeName(const std::type_info& type);

/// The name of a type without its namespaces or enclosing classes ("GlobalDataHandler").
/// Template arguments are kept ("Holder<int>").
std::string bareTypeName(const std::type_info& type);

/// `fullTypeName` of `T`.
template <class T> std::string fullTypeName() {
    return fullTypeName(typeid(T));
}

/// `bareTypeName` of `T`.
template <class T> std::string bareTypeName() {
    return bareTypeName(typeid(T));
}

} // namespace engine
