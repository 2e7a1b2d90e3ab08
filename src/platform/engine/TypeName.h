#pragma once
// Readable type names for log lines, the control protocol and singleton object names.
#include <string>
#include <typeinfo>

namespace rs {

// Demangled name without the platform's own namespace prefix ("rs::Camera" -> "Camera").
std::string ReadableTypeName(const std::type_info& type);

template <class T>
const std::string& TypeNameOf() {
    static const std::string name = ReadableTypeName(typeid(T));
    return name;
}

}  // namespace rs
