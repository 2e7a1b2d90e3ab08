#pragma once
// Object lookups for fixtures, by the control protocol's paths ("//GasNozzle", "A/B",
// "//Dialog/@Button"). A lookup that finds nothing fails the test with the path it looked
// for and stops it, instead of handing back a null to dereference.
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/automation/ObjectPath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"

namespace rs::testing {

inline GameObject& Require(Engine& engine, std::string_view path) {
    std::string why;
    if (GameObject* found = ObjectPath::Find(engine, path, &why)) return *found;
    const std::string message = "no object at '" + std::string(path) + "'" + (why.empty() ? "" : ": " + why);
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

template <class T>
T& RequireComponent(Engine& engine, std::string_view path) {
    GameObject& object = Require(engine, path);
    if (T* component = object.GetComponent<T>()) return *component;
    const std::string message = "'" + std::string(path) + "' carries no " + TypeNameOf<T>();
    ADD_FAILURE() << message;
    throw std::runtime_error(message);
}

}  // namespace rs::testing
