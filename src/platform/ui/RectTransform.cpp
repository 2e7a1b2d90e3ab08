/*
 * Converts between the stored size and pivot position and the edges' offsets from the anchors.
 */
#include "platform/ui/RectTransform.h"

namespace rs {

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

void RectTransform::SetOffsets(glm::vec2 mn, glm::vec2 mx) {
    sizeDelta = mx - mn;
    // Needs the new sizeDelta: x offsets 10 and 110 with pivot 0.5 give size 100, position 60.
    anchoredPosition = mn + sizeDelta * pivot;
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    SetOffsets(glm::vec2(0.0f), glm::vec2(0.0f));
}

void RectTransform::SetAnchor(glm::vec2 a) {
    anchorMin = a;
    anchorMax = a;
}

}  // namespace rs
