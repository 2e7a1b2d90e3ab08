/*
 * Animates changes of a counter by comparing its text with the last number seen in each
 * LateUpdate. A change starts two separate timers: one counts the digits in `shown` while the
 * counter itself is transparent, the other lifts and fades `floater`. A negative timer means idle.
 * The position and colour captured in Start are what the animations build on and return to.
 */
#include "economy/CounterFeedback.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The whole text must be a plain integer. from_chars stops at the first character it cannot use,
// so the end check refuses "12 XP", while "" and "+5" fail outright.
bool CounterFeedback::Read(int& value) const {
    const std::string& t = counter->text;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    return error == std::errc() && end == t.data() + t.size();
}

void CounterFeedback::Start() {
    if (floater) {
        floatHome_ = floater->GetComponent<rs::RectTransform>()->anchoredPosition;
        floater->gameObject().SetActive(false);
    }
    if (shown) shown->gameObject().SetActive(false);
    // Taken before a count can clear the alpha, because this is the colour put back when the count
    // ends.
    if (counter) counterColour_ = counter->color;
}

void CounterFeedback::LateUpdate() {
    if (!counter || !shown) return;
    const float dt = engine().time().unscaledDeltaTime;
    int value = 0;
    if (Read(value)) {
        // The first readable number only sets the baseline, so filling the label at the start is
        // not shown as a gain.
        if (!known_) {
            known_ = true;
            last_ = value;
        } else if (value != last_) {
            // A change while counting starts from what is on screen now.
            from_ = counting_ >= 0.0f ? std::stoi(shown->text) : last_;
            to_ = value;
            // The difference is taken from the label's previous number, not from the digits on
            // screen. If 100 becomes 160 and then 150 while 130 is showing, the digits count from
            // 130 to 150 but the float reads "−10".
            const int delta = value - last_;
            last_ = value;
            counting_ = 0.0f;
            if (floater) {
                floater->text = (delta > 0 ? "+" : "\u2212") + std::to_string(std::abs(delta));
                floater->color = delta > 0 ? glm::vec4(0.45f, 1.0f, 0.45f, 1.0f) : glm::vec4(1.0f, 0.4f, 0.35f, 1.0f);
                floater->gameObject().SetActive(true);
                floating_ = 0.0f;
                // The HUD's digits are all one width, a little over two thirds of the size:
                // start past the longer of the old and new numbers.
                const std::size_t digits = std::max(std::to_string(from_).size(), counter->text.size());
                // With a font size of 40, a gap of 18 and a change from 950 to 1000, the longer
                // number has 4 digits, so the float starts 40 * 0.7 * 4 + 18 = 130 units right of
                // its home.
                floatStart_ = floatHome_ + glm::vec2(counter->fontSize * 0.7f * static_cast<float>(digits) + floatGap, 0.0f);
            }
            if (onChange) onChange(delta);
        }
    }
    if (counting_ >= 0.0f) {
        counting_ += dt;
        const float t = std::min(counting_ / countSeconds, 1.0f);
        // From 100 to 160 over 0.6 seconds, 0.3 seconds in gives t = 0.5 and shows 130.
        shown->text = std::to_string(from_ + static_cast<int>(std::lround(static_cast<float>(to_ - from_) * t)));
        shown->gameObject().SetActive(t < 1.0f);
        // Only the alpha is cleared, so the label's text stays readable to Read. It returns in the
        // same frame that hides the copy, leaving no gap between them.
        counter->color = t < 1.0f ? glm::vec4(glm::vec3(counterColour_), 0.0f) : counterColour_;
        if (t >= 1.0f) counting_ = -1.0f;
    }
    if (floating_ >= 0.0f && floater) {
        floating_ += dt;
        const float t = std::min(floating_ / floatSeconds, 1.0f);
        floater->GetComponent<rs::RectTransform>()->anchoredPosition = floatStart_ + glm::vec2(0.0f, floatRise * t);
        // The square keeps the float strong early on: alpha is still 0.75 at half time and reaches
        // 0 at the end.
        floater->color.a = 1.0f - t * t;
        if (t >= 1.0f) {
            floating_ = -1.0f;
            floater->gameObject().SetActive(false);
        }
    }
}
