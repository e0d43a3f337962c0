/*
 * Turns a compiler's type name into a readable one, falling back to the raw name.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace platform {

std::string ReadableTypeName(const std::type_info& type) {
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    // The demangler allocates with malloc, hence std::free; the returned string copies the text
    // first.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && plain) return plain.get();
#endif
    return type.name();  // already readable where there is no demangler (MSVC)
}

}  // namespace platform
