#pragma once
// The "Graphics quality" choice of a settings card: three buttons (LOW, MEDIUM, HIGH) whose
// lamps show the quality in force. A press saves the choice and applies it at once.
#include <string>
#include <vector>

#include "core/Game.h"

namespace rs {
class Button;
}
class FrontendTexts;

class GraphicsQualitySwitch : public Component {
public:
    // Lamps of the Low, Medium and High buttons, in that order.
    std::vector<Ref<GameObject>> lamps;

    void Choose(int level);
    // Lights the lamp of the quality in force.
    void Refresh();

    void OnEnable() override { Refresh(); }

    // The row "GraphicsRow" (caption, then buttons "GraphicsLow", "GraphicsMedium",
    // "GraphicsHigh") centred at `y` in `card`; returns the buttons for keyboard focus.
    static std::vector<rs::Button*> BuildRow(GameObject& card, float y, const FrontendTexts& texts);
};
