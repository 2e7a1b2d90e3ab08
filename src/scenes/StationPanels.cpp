#include "scenes/StationPanels.h"

#include "economy/UI_Manager.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelStack.h"

namespace {

// Closes `panel` by clicking its close button (the child "Hide"), so going back does what
// that button does; without one the panel is simply hidden.
void ByItsCloseButton(rs::PanelStack& panels, const Ref<GameObject>& panel, bool holdPlay = true) {
    if (!panel) return;
    GameObject* hide = panel->FindChild("Hide");
    Ref<rs::Button> close = hide ? hide->GetComponent<rs::Button>() : nullptr;
    if (close) panels.Add(*panel, [close] { close->Click(); }, holdPlay);
    else panels.Add(*panel, {}, holdPlay);
}

}  // namespace

void RegisterStationPanels(rs::PanelStack& panels, UI_Manager& hud) {
    for (const Ref<GameObject>* dialog :
         {&hud.NotEnoughGasScreen, &hud.NoCoinsDialog, &hud.congratulationsDialog, &hud.ItemNotAvailablePanel, &hud.ComputerScreen})
        ByItsCloseButton(panels, *dialog);
    // The first-run objective sits beside the view: it goes back, but play goes on under it.
    ByItsCloseButton(panels, hud.Objective, false);
}
