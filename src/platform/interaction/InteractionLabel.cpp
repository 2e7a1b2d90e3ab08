/*
 * Copies the manager's label into the text, or clears the text while the manager is missing or
 * inactive.
 */
#include "platform/interaction/InteractionLabel.h"

#include "platform/interaction/InteractionManager.h"
#include "platform/ui/Text.h"

namespace rs {

void InteractionLabel::LateUpdate() {
    Text* text = label.get();
    if (!text) return;
    const InteractionManager* m = manager.get();
    text->text = (m && m->isActiveAndEnabled()) ? m->label : std::string();
}

}  // namespace rs
