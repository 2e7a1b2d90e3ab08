/*
 * Stores and reads material colours by name. The aliases of the base and emission colours lead to
 * their own fields, so a colour set by name also shows through BaseColor() and Emission(), while
 * other names go to a map.
 */
#include "platform/render/Material.h"

#include "platform/engine/Log.h"

namespace rs {
namespace {

bool IsBaseName(std::string_view n) { return n == "Color" || n == "_Color" || n == "BaseColor" || n == "_BaseColor"; }
bool IsEmissionName(std::string_view n) { return n == "Emission" || n == "_EmissionColor" || n == "EmissionColor"; }

}  // namespace

void Material::SetColor(std::string_view name, glm::vec4 c) {
    if (IsBaseName(name)) base_ = c;
    else if (IsEmissionName(name)) emission_ = c;
    else extra_.insert_or_assign(std::string(name), c);
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (IsBaseName(name)) return base_;
    if (IsEmissionName(name)) return emission_;
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = extra_.find(name);
    if (it != extra_.end()) return it->second;
    Log::Warning("material: no colour named '{}'", name);
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

bool Material::HasColor(std::string_view name) const {
    return IsBaseName(name) || IsEmissionName(name) || extra_.find(name) != extra_.end();
}

}  // namespace rs
