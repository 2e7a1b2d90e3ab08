/*
 * Wraps the platform's ui builders and adds the HUD's colours, shadows and corner radii, so
 * callers pass only place, size and text. The widget builders keep no state and return the
 * component to drive later. IconTexture is the exception: its textures draw on one set of painted
 * bitmaps, shared by the whole program and guarded by a mutex.
 */
#include "scenes/HudWidgets.h"

#include <map>
#include <mutex>

#include "platform/render/Texture.h"

const glm::vec4 HudWidgets::kPanel{0.08f, 0.10f, 0.14f, 0.92f};
// Dialog cards are opaque: the tutorial hands and labels beneath must not read through them.
const glm::vec4 HudWidgets::kCard{0.08f, 0.10f, 0.14f, 1.0f};
const glm::vec4 HudWidgets::kBar{0.05f, 0.06f, 0.09f, 0.75f};
const glm::vec4 HudWidgets::kButton{0.16f, 0.52f, 0.86f, 1.0f};
const glm::vec4 HudWidgets::kClose{0.80f, 0.22f, 0.20f, 1.0f};
const glm::vec4 HudWidgets::kWhite{1.0f};
const glm::vec4 HudWidgets::kGold{1.0f, 0.84f, 0.25f, 1.0f};

rs::Text* HudWidgets::Label(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size, const std::string& text, float fontSize, rs::TextAnchor alignment) {
    rs::Text* label = ui::CreateLabel(name, parent, anchor, position, size, text, fontSize, alignment);
    label->color = kWhite;
    label->shadowColor = {0.0f, 0.0f, 0.0f, 0.6f};
    return label;
}

rs::Button* HudWidgets::Button(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, const std::string& caption, glm::vec4 colour, float captionSize) {
    // CreatePanel returns the image it made, so the button is added to that image's object and
    // both share one rectangle.
    GameObject* o = &ui::CreatePanel(name, parent, anchor, position, size, colour, 12.0f)->gameObject();
    auto* button = o->AddComponent<rs::Button>();
    if (!caption.empty()) Label("Caption", o, {0.5f, 0.5f}, {0.0f, 0.0f}, size, caption, captionSize)->bold = true;
    return button;
}

rs::FillImage* HudWidgets::Bar(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                               glm::vec2 size, glm::vec4 colour) {
    // Built before the fill so it sits underneath; it is a separate sibling, which hiding the
    // fill's object does not hide.
    ui::CreatePanel(name + "Back", parent, anchor, position, size, {0.0f, 0.0f, 0.0f, 0.5f}, 8.0f);
    auto* fill = ui::CreateElement(name, parent, anchor, position, size)->AddComponent<rs::FillImage>();
    fill->color = colour;
    fill->fillMethod = rs::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    return fill;
}

rs::Slider* HudWidgets::ProgressSlider(const std::string& name, GameObject* parent, glm::vec2 anchor,
                                       glm::vec2 position, glm::vec2 size, float maxValue) {
    GameObject* o = ui::CreateElement(name, parent, anchor, position, size);
    o->AddComponent<rs::Image>()->color = {0.0f, 0.0f, 0.0f, 0.5f};
    auto* slider = o->AddComponent<rs::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = maxValue;
    slider->interactable = false;
    GameObject* fill = ui::CreateStretched("Fill", o);
    fill->AddComponent<rs::Image>()->color = kGold;
    // The slider resizes this rectangle as its value changes, so it must be set before the
    // starting value below.
    slider->fillRect = fill->GetComponent<rs::RectTransform>();
    slider->SetValueWithoutNotify(0.0f);
    return slider;
}

std::shared_ptr<rs::Texture> HudWidgets::IconTexture(Icon icon) {
    // Painting an icon costs milliseconds and every car template asks for its mood icons, so
    // each is painted once; every texture still gets its own pixels.
    // Painted when first drawn, so a headless run never paints them.
    return rs::Texture::Generate([icon] {
        // Statics inside the lambda are shared by every texture made here, whichever icon each one
        // captured.
        static std::mutex paintedMutex;
        static std::map<Icon, rs::Bitmap> painted;
        // Held while painting too: two textures wanting the same icon at once paint it once, and
        // the second waits.
        std::lock_guard lock(paintedMutex);
        auto it = painted.find(icon);
        // The lookup comes first because emplace would evaluate Make, the costly part, even for an
        // icon already in the map.
        if (it == painted.end()) it = painted.emplace(icon, IconGenerator::Make(icon, 96)).first;
        // The lambda returns by value, so the bitmap is copied out while the lock is still held.
        return it->second;
    });
}
