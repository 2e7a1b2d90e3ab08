#pragma once
// A screen rectangle that takes the pointers pressing inside it and reports their press,
// drags and release, for controls the UI kit has no routing for (the movement stick, the look
// field). On a canvas the rectangle is the object's laid-out RectTransform, else the anchors
// below. UI drawn over it (a panel, a button, a dialog) keeps the press for itself. Where
// areas overlap, the one with the higher `order` takes the press, then the one later in the
// hierarchy. A pointer stays with
// the area it pressed until it is released, wherever it goes; a finger the platform cancels
// (focus lost) or a mouse button let go without an event is released too, so nothing stays held.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

namespace rs {

class PointerArea : public Component {
public:
    // Without a RectTransform: the rectangle as fractions of the screen (origin bottom-left).
    glm::vec2 anchorMin{0.0f};
    glm::vec2 anchorMax{1.0f};
    int order = 0;
    std::function<void(const PointerEvent&)> onDown;
    std::function<void(const PointerEvent&)> onDrag;
    std::function<void(const PointerEvent&)> onUp;

    bool Contains(glm::vec2 screenPoint) const;
    bool Holds(int pointerId) const;

    void Update() override;
    void OnDisable() override;  // releases every held pointer (onUp at its last position)

private:
    struct Held {
        int id;
        glm::vec2 position;  // where it was last seen
    };
    bool TakesPress(glm::vec2 point);
    void Release(int pointerId, glm::vec2 position);
    void DropLost(const Input& input);
    static void Call(const std::function<void(const PointerEvent&)>& fn, const PointerEvent& e);

    std::vector<Held> held_;
};

}  // namespace rs
