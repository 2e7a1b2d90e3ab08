#pragma once
// The station's screens that go back by Escape or the gamepad's B: each closes as its own
// close button does.
class UI_Manager;
namespace rs {
class PanelStack;
}

void RegisterStationPanels(rs::PanelStack& panels, UI_Manager& hud);
