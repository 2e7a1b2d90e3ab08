/*
 * Drains SDL's event queue in one Pump call, passing input events to the engine's Input and quit,
 * pause and focus changes to the Engine. Window-level keys and size changes are collected in the
 * returned PumpResult for the caller to act on. Buttons come from events, but sticks and the right
 * trigger are polled once the queue is empty. Last, the cursor state that the game asked for in
 * Input is applied to SDL if it differs from what was last applied. Open pads and live fingers are
 * kept between calls, because later events refer to them by id.
 */
#include "platform/input/SdlEventPump.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <SDL2/SDL.h>

#include "platform/render/Window.h"

namespace rs {
namespace {

// SDL gives an empty string for a key it has no name for, and that is passed on as it is. The
// lambda takes unsigned char because std::tolower is undefined for the negative values that bytes
// of a UTF-8 name can have.
std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Null means the button has no name here, as with the d-pad and shoulders; Pump and PadButtonNames
// both skip such buttons.
const char* PadButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "a";
        case SDL_CONTROLLER_BUTTON_B: return "b";
        case SDL_CONTROLLER_BUTTON_X: return "x";
        case SDL_CONTROLLER_BUTTON_Y: return "y";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "back";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftstick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightstick";
        default: return nullptr;
    }
}

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL's axis runs from -32768 to 32767, so the lowest reading divides to slightly below -1 and
    // needs the clamp.
    float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    // With a dead zone of 0.15, a reading of 0.1 gives 0, 0.575 gives (0.575 - 0.15) / 0.85 = 0.5,
    // and full tilt still gives 1. The sign is put back by copysign.
    if (std::abs(v) < SdlEventPump::kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so small tilts start from zero, not from the dead zone's edge.
    return std::copysign((std::abs(v) - SdlEventPump::kStickDeadZone) / (1.0f - SdlEventPump::kStickDeadZone), v);
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::set<std::string>& SdlEventPump::KeyNames() {
    // Table look-ups only, so this works before (or without) SDL_Init.
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        auto add = [&out](std::string name) {
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Scancodes without a name give an empty string, which must not enter the set.
            if (!name.empty()) out.insert(name);
        };
        for (int sc = SDL_SCANCODE_A; sc < SDL_NUM_SCANCODES; ++sc) add(SDL_GetScancodeName(static_cast<SDL_Scancode>(sc)));
        // Layouts can put characters on a key that no scancode is named after, such as "!", so
        // printable ASCII is added by key code. Names found by both loops collapse in the set.
        for (SDL_Keycode c = ' '; c <= '~'; ++c) add(SDL_GetKeyName(c));
        return out;
    }();
    return names;
}

const std::set<std::string>& SdlEventPump::PadButtonNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        // Asks PadButtonName about each SDL button, so a case added there shows up here without a
        // second list to maintain.
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            if (const char* name = PadButtonName(static_cast<Uint8>(b))) out.insert(name);
        return out;
    }();
    return names;
}

SdlEventPump::SdlEventPump() {
    // Touches arrive as touches; SDL's synthetic mouse events would press buttons twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The same in the other direction: a mouse must not also be reported as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A captured mouse is kept at the window's centre, so its motion never stops at a screen
    // edge (X servers without raw motion, remote desktops, test servers).
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
    ready_ = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    // Without gamepad support the pump still runs on events alone, so keyboard, mouse and touch
    // keep working.
    if (!ready_) {
        Log::Warning("input: gamepads are unavailable: {}", SDL_GetError());
        ready_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    }
}

SdlEventPump::~SdlEventPump() {
    // Pads are closed while the controller subsystem is still up; their handles mean nothing after
    // it quits.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Gives each finger a small id that holds until it lifts. With SDL fingers 700 and 701 down the
// ids are 0 and 1; if 700 lifts, 701 keeps 1 and a new finger gets 2. Numbering starts again at 0
// only when no finger is left, so a live id is not handed out twice.
int SdlEventPump::FingerId(long long sdlFinger) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    return fingers_[sdlFinger] = nextFinger_++;
}

PumpResult SdlEventPump::Pump(Engine& engine, Window& window) {
    PumpResult result;
    Input& in = engine.input();
    glm::vec2 drawable = glm::vec2(window.DrawableSize());
    // Mouse events use window units, which on high-density displays are larger than drawable
    // pixels. The floor of 1 avoids a division by zero when the window reports no size.
    glm::vec2 units = glm::max(glm::vec2(window.Size()), glm::vec2(1.0f));
    glm::vec2 toPixels = drawable / units;
    in.screenSize = drawable;
    // An 800x600 window with a 1600x1200 drawable has a scale of 2, so the mouse at (100, 50)
    // becomes (200, 1100). Capturing by reference matters: after a size event, the rest of the
    // queue is converted with the new values.
    auto toScreen = [&](float x, float y) { return glm::vec2(x * toPixels.x, drawable.y - y * toPixels.y); };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.Quit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine.SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine.SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // A key let go while another window has the focus may send no release
                        // here, so everything is released now or it could stay held.
                        in.ReleaseAll();
                        engine.SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: engine.SetPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: engine.SetPaused(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        drawable = glm::vec2(window.DrawableSize());
                        units = glm::max(glm::vec2(window.Size()), glm::vec2(1.0f));
                        toPixels = drawable / units;
                        in.screenSize = drawable;
                        result.resized = true;
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped, so holding F11 toggles fullscreen once rather than over
                // and over.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                // The key code follows the keyboard layout: "w" is the key that types w, not a
                // fixed position. The window-level keys below reach Input as well.
                in.SetKey(KeyName(e.key.keysym.sym), down);
                if (down && e.key.keysym.sym == SDLK_F11) result.toggleFullscreen = true;
                if (down && e.key.keysym.sym == SDLK_F3) result.toggleStats = true;
                if (down && e.key.keysym.sym == SDLK_F12) result.screenshot = true;
                break;
            }
            case SDL_MOUSEMOTION: {
                glm::vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                // Passed on before the lock check because the captured look runs on this motion. Y
                // is negated as SDL counts downward: 3 units down at a scale of 2 gives -6.
                in.AddMouseDelta({e.motion.xrel * toPixels.x, -e.motion.yrel * toPixels.y});
                // A captured mouse aims the view; it points at nothing on the screen.
                if (in.cursorLocked) break;
                in.SetMousePosition(p);
                // The mouse uses pointer id -1; finger ids start at 0, so the two cannot clash.
                in.AddPointerEvent({PointerEvent::Type::Move, -1, p});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Renumbers to 0 left, 1 right, 2 middle, since SDL's own order puts middle before
                // right. Side buttons become -1 and are ignored.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (b < 0) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                in.SetMouseButton(b, down);
                // A captured mouse's click is the use control, not a press on the screen; a
                // release still goes through so nothing pressed before the capture stays held.
                if (in.cursorLocked && down) break;
                glm::vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                in.SetMousePosition(p);
                if (b == 0) in.AddPointerEvent({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, -1, p});
                break;
            }
            case SDL_MOUSEWHEEL:
                // One notch reads 0.1, as the "Mouse ScrollWheel" axis conventionally does.
                in.AddScroll(e.wheel.preciseY * 0.1f * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are fractions of the window, so they scale by the drawable
                // directly: (0.25, 0.25) on 1600x1200 gives (400, 900).
                glm::vec2 p{e.tfinger.x * drawable.x, (1.0f - e.tfinger.y) * drawable.y};
                int id = FingerId(static_cast<long long>(e.tfinger.fingerId));
                if (e.type == SDL_FINGERDOWN) in.TouchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) in.TouchMove(id, p);
                else {
                    in.TouchUp(id, p);
                    fingers_.erase(static_cast<long long>(e.tfinger.fingerId));
                    if (fingers_.empty()) nextFinger_ = 0;
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, but in the removal event it is an instance id.
                // The map is therefore keyed by the instance id of the opened pad.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                    Log::Info("input: gamepad connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto it = pads_.find(e.cdevice.which);
                if (it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                    // ReadPads writes nothing once no pad is left, so the last tilt would
                    // otherwise go on turning or walking the player. If another pad remains,
                    // ReadPads overwrites these zeros in this same call.
                    in.SetGamepadStick(0, glm::vec2(0.0f));
                    in.SetGamepadStick(1, glm::vec2(0.0f));
                }
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const char* name = PadButtonName(e.cbutton.button)) in.SetGamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    // Runs after the queue is drained, so a pad added or removed in this call is already accounted
    // for.
    ReadPads(in);

    // SDL is called only on a change. The remembered values start as free and visible, which
    // matches SDL's own starting state.
    if (in.cursorLocked != cursorLocked_) {
        cursorLocked_ = in.cursorLocked;
        SDL_SetRelativeMouseMode(cursorLocked_ ? SDL_TRUE : SDL_FALSE);
    }
    if (in.cursorVisible != cursorVisible_) {
        cursorVisible_ = in.cursorVisible;
        SDL_ShowCursor(cursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
    }
    return result;
}

void SdlEventPump::ReadPads(Input& in) {
    if (pads_.empty()) return;
    // The map is ordered by instance id and SDL counts these upward, so the pad connected earliest
    // drives the sticks until it is removed.
    SDL_GameController* pad = pads_.begin()->second;
    // Stick y grows downward in SDL; the game's axes grow upward.
    glm::vec2 left{Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), -Axis(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    glm::vec2 right{Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), -Axis(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
    in.SetGamepadStick(0, left);
    in.SetGamepadStick(1, right);
    // The right trigger is an axis; past half way it counts as a held button.
    in.SetGamepadButton("righttrigger", Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f);
}

}  // namespace rs
