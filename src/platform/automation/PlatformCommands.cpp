/*
 * Adds the commands that drive UI, input, movement and capture to each control session, plus `get`
 * kinds that read UI components. InstallPlatformCommands hands Install to the session class, which
 * runs it for sessions constructed afterwards. Each handler checks its arguments and throws
 * ControlError before it changes anything, so a refused request leaves the game as it was.
 * Handlers with nothing to report return an empty object, to which the session adds "ok".
 */
#include "platform/automation/PlatformCommands.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/ui/AdCanvas.h"
#include "platform/automation/ControlSession.h"
#include "platform/capture/ScreenCapture.h"
#include "platform/engine/Engine.h"
#include "platform/input/SdlEventPump.h"
#include "platform/interaction/InteractWith.h"
#include "platform/ui/Button.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {
namespace {

using Json = ControlSession::Json;

// Looks on the object itself, so a path to a button's parent or label fails with a message naming
// the object and `what`.
template <class T>
T& Require(GameObject& object, const char* what) {
    T* c = object.GetComponent<T>();
    if (!c) throw ControlError("'" + object.name + "' has no " + what);
    return *c;
}

// A finger can only press what is on screen and enabled.
Button& PressableButton(ControlSession& s, const Json& request) {
    GameObject& object = s.Object(request);
    Button& button = Require<Button>(object, "Button");
    if (!object.activeInHierarchy()) throw ControlError("'" + object.name + "' is not active");
    if (!button.CanInteract()) throw ControlError("'" + object.name + "' is not interactable");
    // A full-screen ad or the consent form covers everything but its own buttons.
    AdRuntime* ads = s.engine().Get<AdRuntime>();
    // The ancestor lookup exempts buttons under an AdCanvas, so a script can still close the ad or
    // answer the form while game buttons are refused.
    if (ads && ads->overlay().coversGame() && !object.GetComponentInParent<AdCanvas>())
        throw ControlError("'" + object.name + "' is covered by a full-screen ad");
    return button;
}

// Returns the caller's own string by reference, so the result lives only as long as `name`. The
// failure message lists every valid name, which lets a script's author correct a typo from the
// answer alone.
template <class Names>
const std::string& Known(const std::string& name, const Names& names, const char* what) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "'" : ", '") + n + "'";
    throw ControlError("input: unknown " + std::string(what) + " '" + name + "' (valid: " + list + ")");
}

// Far beyond any scene, yet small enough that physics and float maths stay finite.
constexpr double kMaxCoordinate = 1.0e6;
constexpr double kMaxLookPixels = 100000.0;

// The handlers capture the session by reference and are stored in that same session. A copied
// session would carry handlers still bound to the original, so sessions should stay where they
// were constructed.
void Install(ControlSession& s) {
    s.Register("click", [&s](const Json& request) {
        PressableButton(s, request).Click();
        return Json::object();
    });
    s.Register("press", [&s](const Json& request) {
        PressableButton(s, request).Press();
        return Json::object();
    });
    // Release skips the checks that click and press make, so a button that was disabled, hidden or
    // covered after its press can still be let go.
    s.Register("release", [&s](const Json& request) {
        GameObject& object = s.Object(request);
        Require<Button>(object, "Button").Release(true);
        return Json::object();
    });

    s.Register("input", [&s](const Json& request) {
        Input& input = s.engine().input();
        // One request sets one control: "axis" wins over "key", and "key" over "button", when
        // several are present.
        if (request.contains("axis")) {
            const std::string axis = ControlSession::StringField(request, "axis");
            input.SetAxisOverride(Known(axis, Input::AxisNames(), "axis"),
                                  static_cast<float>(ControlSession::NumberIn(request, "value", -1.0, 1.0)));
        } else if (request.contains("key")) {
            // "down" has no default, so a request without it fails instead of guessing between
            // press and release.
            const std::string key = ControlSession::StringField(request, "key");
            input.SetKey(Known(key, SdlEventPump::KeyNames(), "key"), ControlSession::BoolField(request, "down"));
        } else if (request.contains("button")) {
            const std::string button = ControlSession::StringField(request, "button");
            input.SetGamepadButton(Known(button, SdlEventPump::PadButtonNames(), "button"), ControlSession::BoolField(request, "down"));
        } else {
            throw ControlError("input needs \"axis\" and \"value\", or \"key\" and \"down\"");
        }
        return Json::object();
    });
    // Look motion in pixels, taken by the next frame as a mouse or finger drag would be.
    s.Register("look", [&s](const Json& request) {
        // Either field may be left out: {"dx": 12} adds a motion of (12, 0).
        const float dx = static_cast<float>(ControlSession::NumberIn(request, "dx", -kMaxLookPixels, kMaxLookPixels, 0.0));
        const float dy = static_cast<float>(ControlSession::NumberIn(request, "dy", -kMaxLookPixels, kMaxLookPixels, 0.0));
        s.engine().input().AddLook({dx, dy});
        return Json::object();
    });
    s.Register("teleport", [&s](const Json& request) {
        GameObject& object = s.Object(request);
        const Json& to = ControlSession::Field(request, "to");
        // The size test comes before the indexing, so a shorter array is refused before its
        // missing elements are read.
        if (!to.is_array() || to.size() != 3 || !to[0].is_number() || !to[1].is_number() || !to[2].is_number())
            throw ControlError("\"to\" must be [x, y, z]");
        // The range is tested as double, before narrowing to float. The negated comparison also
        // refuses NaN, which a plain "greater than" test would let through.
        for (const Json& v : to)
            if (!(std::fabs(v.get<double>()) <= kMaxCoordinate))
                throw ControlError("\"to\" coordinates must be between -1e6 and 1e6");
        object.transform().SetPosition({to[0].get<float>(), to[1].get<float>(), to[2].get<float>()});
        // The position is read back from the transform, so the answer shows what the object holds
        // after float rounding.
        return Json{{"position", ControlSession::Vec3(object.transform().position())}};
    });
    s.Register("interact", [&s](const Json& request) {
        GameObject& object = s.Object(request);
        // An empty string means the interaction went through; any other text is the reason it did
        // not and becomes the error.
        const std::string why = InteractWith(object);
        if (!why.empty()) throw ControlError(why);
        return Json::object();
    });
    s.Register("screenshot", [](const Json& request) {
        const std::string file = ControlSession::StringField(request, "file");
        std::string why;
        if (!Screenshots::Capture(file, 1, &why)) throw ControlError("screenshot not taken: " + why);
        // Answers with the path actually written, which can differ from the request: "../a.png" is
        // saved as "a.png" in the screenshots folder.
        return Json{{"file", Screenshots::SafePath(Screenshots::Folder(), file).string()}};
    });

    s.RegisterGet("text", [](GameObject& o, const Json&) { return Json(Require<Text>(o, "Text").text); });
    s.RegisterGet("fill", [](GameObject& o, const Json&) { return ControlSession::Float(Require<FillImage>(o, "FillImage").fillAmount); });
    s.RegisterGet("value", [](GameObject& o, const Json&) { return ControlSession::Float(Require<Slider>(o, "Slider").value()); });
    // Reports the button's flag alone. A click also needs the object active in its hierarchy,
    // CanInteract to hold and no ad in the way.
    s.RegisterGet("interactable", [](GameObject& o, const Json&) { return Json(Require<Button>(o, "Button").interactable); });
}

}  // namespace

void InstallPlatformCommands() {
    // Extensions accumulate, so without this guard a second call would run Install twice on every
    // new session.
    static bool installed = false;
    if (installed) return;
    installed = true;
    ControlSession::AddExtension(Install);
}

}  // namespace rs
