/*
 * Turns a type's mangled name into readable text through the C++ ABI demangler and shortens the
 * standard string's spelling.
 */
#include "foundation/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace tavlo {

std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw mangled name is used instead.
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // The library's full spelling of std::string says nothing more and hides the rest.
    static constexpr std::string_view kLongString =
        "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (std::size_t at = name.find(kLongString); at != std::string::npos; at = name.find(kLongString, at))
        name.replace(at, kLongString.size(), "std::string");
    return name;
}

}  // namespace tavlo
