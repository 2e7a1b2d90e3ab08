#pragma once
// The screens that stand over play and close by going back: dialogs, the pause menu, a
// computer's menus, a washing HUD's panels. A registered panel counts as open while its
// object is active in the hierarchy, whoever showed it; the one opened last is on top.
// "Cancel" (Escape, the gamepad's B) closes the topmost by its own close operation, so
// going back does what the panel's close button does. Escape with nothing open calls
// `onNothingToClose` (a pause menu opens there).
//
// Open panels also free the first-person player's cursor and stop its look.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace rs {

class PanelStack : public Component {
public:
    std::function<void()> onNothingToClose;

    // `close` hides the panel as its close button does; none: the panel is deactivated. A
    // panel that does not `holdPlay` (a notice beside the view) closes by going back but
    // leaves the player looking about.
    void Add(GameObject& panel, std::function<void()> close = {}, bool holdPlay = true);
    // Whether a panel that holds play is open.
    bool AnyOpen() const;
    // The open panel shown last, if any.
    GameObject* Topmost() const;
    // Closes the topmost open panel; false when none is open.
    bool CloseTopmost();

    void Update() override;

private:
    struct Entry {
        Ref<GameObject> panel;
        std::function<void()> close;
        bool holdPlay = true;
        std::uint64_t openedAt = 0;  // 0 while closed
    };
    // Stamps panels that opened since the last look, in registration order.
    void Track() const;

    mutable std::vector<Entry> entries_;
    mutable std::uint64_t openings_ = 0;
};

}  // namespace rs
