#pragma once
// Object paths as tests and tools name objects:
//   "A/B/C"             names from a scene root down (scenes in search order: the active scene
//                       first, the objects that survive scene loads last);
//   "//Name/B"          the first object called Name anywhere, breadth-first within each scene
//                       in that order, then B below it;
//   "@Type" segments    an object carrying a component of that type ("//@Button",
//                       "//NoCoinsDialog/@Button"), by its name without namespaces.
// Inactive objects are found (tools ask whether they are active); objects already destroyed
// at the end of this frame are not. Where several objects match a segment, the first whose
// rest of the path matches wins.
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class Component;
class Engine;
class GameObject;

class ObjectPath {
public:
    // nullptr when nothing matches. A malformed path (empty, or an empty segment) also gives
    // nullptr and says why in `error`.
    static GameObject* Find(Engine& engine, std::string_view path, std::string* error = nullptr);

    // The component's type name without namespaces ("rs::ui::Button" -> "Button").
    static std::string ShortTypeName(const Component& component);

    static bool SegmentMatches(const GameObject& object, std::string_view segment);
};

}  // namespace rs
