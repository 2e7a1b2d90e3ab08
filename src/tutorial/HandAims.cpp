/*
 * Shows the first aim that is up and hides the rest; a null aim still takes the turn.
 */
#include "tutorial/HandAims.h"

void HandAims::LateUpdate() {
    bool shown = false;
    for (std::size_t k = 0; k < aims.size(); ++k) {
        const bool up = k < always.size() && always[k] ? true : (k < screens.size() && screens[k] && screens[k]->activeInHierarchy());
        if (aims[k]) aims[k]->SetActive(up && !shown);
        shown = shown || up;
    }
}
