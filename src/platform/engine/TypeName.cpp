/*
 * Demangles a type's name through the C++ ABI, falls back to the raw name on failure, and strips a
 * leading "rs::".
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace rs {

std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'ed buffer, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    if (name.rfind("rs::", 0) == 0) name.erase(0, 4);
    return name;
}

}  // namespace rs
