#pragma once
// The protocol commands of the platform's UI, input, interaction and capture: click, press,
// release, input, look, teleport, interact, screenshot, and the `get` kinds text, fill, value, interactable.
// Start-up calls InstallPlatformCommands() once; every later session carries them.
namespace rs {

void InstallPlatformCommands();

}  // namespace rs
