#pragma once
// Readable names of C++ types for messages and for the few places that dispatch on a
// type's name: the demangled name, with the standard string spelled "std::string".

#include <string>
#include <typeindex>
#include <typeinfo>

namespace tavlo {

std::string TypeName(std::type_index type);
inline std::string TypeName(const std::type_info& type) { return TypeName(std::type_index(type)); }

template <class T>
std::string TypeName() {
    return TypeName(std::type_index(typeid(T)));
}

}  // namespace tavlo
