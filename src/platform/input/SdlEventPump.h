#pragma once
// Turns SDL's events into the engine's Input: keys (SDL key names in lower case: "w",
// "space", "left shift", "f12"), mouse motion, buttons and wheel, touches, and gamepads
// through SDL_GameController (left stick moves, right stick looks, A/B/X/Y/Start). Pointer
// and touch positions are drawable pixels with the origin at the bottom-left. Quit, focus,
// minimise and size events go to the engine. The window-level keys come back as flags.
#include <map>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"

typedef struct _SDL_GameController SDL_GameController;

namespace rs {

class Window;

struct PumpResult {
    bool toggleFullscreen = false;  // F11
    bool toggleStats = false;       // F3
    bool screenshot = false;        // F12
    bool resized = false;
};

class SdlEventPump {
public:
    static constexpr float kStickDeadZone = 0.15f;

    SdlEventPump();
    ~SdlEventPump();
    SdlEventPump(const SdlEventPump&) = delete;
    SdlEventPump& operator=(const SdlEventPump&) = delete;

    PumpResult Pump(Engine& engine, Window& window);

    // Every name a key or gamepad button can arrive under (for checking injected input).
    static const std::set<std::string>& KeyNames();
    static const std::set<std::string>& PadButtonNames();

private:
    int FingerId(long long sdlFinger);
    void ReadPads(Input& input);

    bool ready_ = false;
    std::map<int, SDL_GameController*> pads_;
    std::map<long long, int> fingers_;
    int nextFinger_ = 0;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
};

}  // namespace rs
