#pragma once
// Reads a laid-out UI tree as a player sees it: where each label's letters land, and whether
// any of them run out of their box, into another label, or into a control not their own.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/FontCache.h"
#include "platform/render/Rect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ui_layout_test {

inline bool Overlap(const rs::Rect& a, const rs::Rect& b) {
    constexpr float kSlack = 1.0f;  // whole-pixel pens may touch
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h && b.y + kSlack < a.y + a.h;
}

inline bool IsAncestor(const rs::GameObject* maybe, const rs::GameObject* of) {
    for (const rs::GameObject* o = of; o; o = o->parent())
        if (o == maybe) return true;
    return false;
}

// What is wrong with the lettering under `panel` on a `screen` sized window, one line per
// fault ("" when every label reads clear). The panel must have been laid out at that size.
inline std::string TextCollisions(rs::FontCache& fonts, rs::GameObject& panel, glm::vec2 screen) {
    rs::GameObject* root = &panel;
    while (root->parent()) root = root->parent();
    const rs::Canvas* canvas = root->GetComponent<rs::Canvas>();
    const float unit = canvas ? canvas->ScaleFactor(screen) : 1.0f;
    auto box = [&](const rs::GameObject& o) {
        const rs::Rect& r = o.GetComponent<rs::RectTransform>()->screenRect();
        return rs::Rect{r.x, screen.y - r.y - r.h, r.w, r.h};  // drawing space, y down
    };
    struct Ink {
        const rs::Text* text;
        rs::Rect ink;
    };
    std::vector<Ink> inks;
    std::string faults;
    auto say = [&](const rs::Text& t, const std::string& what) { faults += "\"" + t.text + "\" " + what + "\n"; };
    for (const rs::Text* t : panel.GetComponentsInChildren<rs::Text>()) {
        if (!t->enabled() || t->text.empty()) continue;
        if (!t->gameObject().GetComponent<rs::RectTransform>()->laidOut()) {
            say(*t, "was never laid out");
            continue;
        }
        const rs::Rect own = box(t->gameObject());
        const rs::Rect ink = t->InkBox(fonts, own, unit);
        if (!t->wrap && (ink.x < own.x - 1.0f || ink.x + ink.w > own.x + own.w + 1.0f)) say(*t, "runs out of its box");
        inks.push_back({t, ink});
    }
    for (std::size_t i = 0; i < inks.size(); ++i)
        for (std::size_t j = i + 1; j < inks.size(); ++j)
            if (Overlap(inks[i].ink, inks[j].ink)) say(*inks[i].text, "overlaps \"" + inks[j].text->text + "\"");
    std::vector<const rs::GameObject*> controls;
    for (const rs::Button* b : panel.GetComponentsInChildren<rs::Button>()) controls.push_back(&b->gameObject());
    for (const rs::Slider* s : panel.GetComponentsInChildren<rs::Slider>()) controls.push_back(&s->gameObject());
    for (const Ink& k : inks)
        for (const rs::GameObject* c : controls)
            if (!IsAncestor(c, &k.text->gameObject()) && Overlap(k.ink, box(*c)))
                say(*k.text, "lies on the control " + c->name);
    return faults;
}

}  // namespace ui_layout_test
