#pragma once
// The pieces the title, menu and loading screens are made of, in one look: a warm sunset
// palette, rounded navy cards, big bevelled buttons with a focus glow, a loading bar.
// Sizes are canvas units of a 1920 x 1080 screen; positions are y up from the anchor. Built on
// the platform's UI builders (rs::ui), in their argument order; most of these leave their
// placement to ui::Place.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Game.h"

namespace rs {
class Button;
class FillImage;
class Text;
}  // namespace rs

class FrontendTexts;
class MenuNavigator;

class MenuWidgets {
public:
    struct Palette {
        static constexpr glm::vec4 Night{0.09f, 0.11f, 0.20f, 1.0f};
        static constexpr glm::vec4 Card{0.12f, 0.15f, 0.27f, 0.94f};
        static constexpr glm::vec4 CardEdge{1.0f, 0.62f, 0.20f, 1.0f};
        static constexpr glm::vec4 Cream{1.0f, 0.96f, 0.88f, 1.0f};
        static constexpr glm::vec4 Muted{0.74f, 0.77f, 0.88f, 1.0f};
        static constexpr glm::vec4 Orange{1.0f, 0.55f, 0.12f, 1.0f};
        static constexpr glm::vec4 Green{0.22f, 0.74f, 0.40f, 1.0f};
        static constexpr glm::vec4 Blue{0.23f, 0.45f, 0.86f, 1.0f};
        static constexpr glm::vec4 Slate{0.25f, 0.29f, 0.43f, 1.0f};
        static constexpr glm::vec4 Red{0.86f, 0.27f, 0.24f, 1.0f};
        static constexpr glm::vec4 Gold{1.0f, 0.80f, 0.20f, 1.0f};
        static constexpr glm::vec4 Shadow{0.0f, 0.0f, 0.0f, 0.55f};
    };

    // A full-screen veil that darkens what is behind and catches every press meant for it.
    static GameObject* Veil(GameObject* parent, float alpha = 0.62f);
    // A rounded card with an orange rim, its title on top.
    static GameObject* Card(const std::string& name, GameObject* parent, glm::vec2 size, const std::string& title);
    // A centred label covering its parent; `Place` it to size it.
    static rs::Text* Label(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                           glm::vec4 colour = Palette::Cream, bool bold = false);
    // A big button named after the operation it calls, with a bevel, a focus glow ("Focus")
    // and its caption ("Label").
    static rs::Button* BigButton(const std::string& name, GameObject* parent, const std::string& caption,
                                 glm::vec4 colour, float fontSize, std::function<void()> onClick);
    // The focus ring ("Focus") of a button, hidden until the keyboard or gamepad picks it;
    // made as the button's first child so its face covers all but the rim.
    static GameObject* FocusRing(GameObject& button, float corner);
    // One half of an on/off switch: a button whose lamp (named `lamp`, lit in `lampColour`)
    // says which half is chosen. The scene's layout decides which lamp starts lit.
    static rs::Button* SwitchHalf(const std::string& name, GameObject* parent, const std::string& caption,
                                  const std::string& lamp, glm::vec4 lampColour, bool lit, std::function<void()> onClick);
    // One half of a switch row: the button's name, its lamp's name, the operation and the
    // handler's field that points at the lamp.
    struct Half {
        const char* button;
        const char* lamp;
        std::function<void()> op;
        Ref<GameObject>* field;
    };
    // Width of a settings card with room for every caption at its full size, and the card's
    // margins either side of its rows together.
    static constexpr float kSettingsCardWidth = 1200.0f;
    static constexpr float kSettingsCardMargins = 140.0f;
    // One row of a settings card, `y` from the card's centre: its caption on the left, drawn
    // smaller when it would reach the `controlWidth` wide control the caller puts on the right.
    static GameObject* SettingRow(GameObject& card, const char* rowName, const std::string& caption, float y,
                                  float fontSize, float controlWidth);
    // A labelled on/off switch on a settings card, `y` from the card's centre; both halves
    // join `nav`. The ON lamp starts lit, as the mixer does.
    static void SwitchRow(GameObject& card, const char* rowName, const std::string& caption, float y,
                          const FrontendTexts& texts, Half on, Half off, MenuNavigator& nav);
    // Keeps `lead` clear of the ads on screen (moving left, or down), and `followers` with it.
    static void KeepClearOfAds(GameObject& lead, const std::vector<GameObject*>& followers, bool leftward);
    // The bar of a loading screen; the fill carries the name the handler's field expects.
    static rs::FillImage* LoadingBar(GameObject* parent, glm::vec2 position, glm::vec2 size);
    // A band along the bottom (or top) edge that fades `colour` out over `height`.
    static GameObject* Fade(const std::string& name, GameObject* parent, glm::vec4 colour, float height, bool fromBottom);
    // The title lettering: "ROADSIDE" with a drop shadow, a rule and the tagline under it;
    // 1.6 times `size` tall.
    static GameObject* Title(GameObject* parent, const std::string& title, const std::string& tagline, float size);
};
