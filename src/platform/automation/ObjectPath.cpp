/*
 * Resolves a textual object path to a live GameObject. The path is split at slashes, an empty
 * segment is refused, and each scene is then tried in search order until one yields a complete
 * match. Matching backtracks: a candidate that fits one segment but has no fitting descendants is
 * dropped and its next sibling is tried. The segments are views into the caller's path, so that
 * text must outlive the search.
 */
#include "platform/automation/ObjectPath.h"

#include <deque>

#include "platform/engine/Engine.h"

namespace rs {
namespace {

// Empty parts are kept, so "A//B" gives "A", "" and "B", and Find can refuse the path instead of
// skipping the gap.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

bool Live(const GameObject& object) { return !object.destroyPending(); }

// The first descendant path under `object` matching `rest`, trying every candidate child.
GameObject* MatchBelow(GameObject& object, const std::vector<std::string_view>& rest, std::size_t at) {
    // Every segment has been matched, so the object reached is the answer. A one-segment path ends
    // here at once.
    if (at == rest.size()) return &object;
    for (const auto& child : object.children()) {
        if (!Live(*child) || !ObjectPath::SegmentMatches(*child, rest[at])) continue;
        if (GameObject* found = MatchBelow(*child, rest, at + 1)) return found;
    }
    return nullptr;
}

}  // namespace

std::string ObjectPath::ShortTypeName(const Component& component) {
    std::string name = component.TypeName();
    // The last "::" outside template arguments starts the short name.
    int depth = 0;
    // For "rs::ui::Button" the cut moves to 4, then 8, leaving "Button". A name without "::" keeps
    // cut at 0 and is returned whole.
    std::size_t cut = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') cut = i + 2;
    }
    return name.substr(cut);
}

bool ObjectPath::SegmentMatches(const GameObject& object, std::string_view segment) {
    // A lone "@" is too short to be a type test and is compared as an ordinary name.
    if (segment.size() > 1 && segment.front() == '@') {
        const std::string_view type = segment.substr(1);
        for (const auto& c : object.components())
            if (c && (ShortTypeName(*c) == type || c->TypeName() == type)) return true;
        return false;
    }
    return object.name == segment;
}

GameObject* ObjectPath::Find(Engine& engine, std::string_view path, std::string* error) {
    auto fail = [&](std::string why) -> GameObject* {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (error) error->clear();
    const bool anywhere = path.starts_with("//");
    if (anywhere) path.remove_prefix(2);
    if (path.empty()) return fail("empty object path");
    const std::vector<std::string_view> segments = Split(path);
    for (std::string_view s : segments)
        if (s.empty()) return fail("object path '" + std::string(anywhere ? "//" : "") + std::string(path) +
                                   "' has an empty segment");

    for (Scene* scene : engine.scenes().searchOrder()) {
        if (!anywhere) {
            for (const auto& root : scene->roots()) {
                if (!Live(*root) || !SegmentMatches(*root, segments[0])) continue;
                if (GameObject* found = MatchBelow(*root, segments, 1)) return found;
            }
            continue;
        }
        // Children join the back of the queue, so shallower objects are tried first. Objects
        // pending destruction are never queued, which leaves out their whole subtree too.
        std::deque<GameObject*> queue;
        for (const auto& root : scene->roots())
            if (Live(*root)) queue.push_back(root.get());
        while (!queue.empty()) {
            GameObject* object = queue.front();
            queue.pop_front();
            if (SegmentMatches(*object, segments[0]))
                if (GameObject* found = MatchBelow(*object, segments, 1)) return found;
            for (const auto& child : object->children())
                if (Live(*child)) queue.push_back(child.get());
        }
    }
    // A well-formed path without a match leaves `error` empty, which lets callers tell it from a
    // malformed one.
    return nullptr;
}

}  // namespace rs
