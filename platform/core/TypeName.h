#pragma once
// Type names for people: "Code::Collectable", not the compiler's "N4Code11CollectableE".
#include <string>
#include <typeinfo>

namespace platform {

std::string ReadableTypeName(const std::type_info& type);

template <class T>
std::string ReadableTypeName() {
    return ReadableTypeName(typeid(T));
}

}  // namespace platform
