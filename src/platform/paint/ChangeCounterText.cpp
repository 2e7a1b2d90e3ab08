/*
 * Adds up the tallies of the listed counters, or of the scene's enabled ones, and turns the sums
 * into a percentage and a line of text. Update just runs Refresh, which passes the sums through
 * Percent, stores the result in `percent2`, and builds the line only when a callback is set to
 * receive it.
 */
#include "platform/paint/ChangeCounterText.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace rs {

void ChangeCounterText::Awake() {
    if (!instance) instance = this;
}

void ChangeCounterText::OnDestroy() {
    if (instance.get() == this) instance = Ref<ChangeCounterText>();
}

double ChangeCounterText::Percent(std::int64_t total, std::int64_t count, float multiple, bool inverse, int decimalPlaces) {
    if (inverse) count = total - count;
    float ratio = total == 0 ? 0.0f : multiple * static_cast<float>(count) / static_cast<float>(total);
    if (!(ratio > 0.0f)) ratio = 0.0f;  // also NaN
    if (ratio > 1.0f) ratio = 1.0f;
    const double factor = decimalPlaces > 0 ? std::pow(10.0, decimalPlaces) : 1.0;
    // Cutting instead of rounding keeps 100 for a ratio of 1: 999 of 1000 gives 99 with no
    // decimals and 99.9 with one.
    return std::trunc(static_cast<double>(ratio) * 100.0 * factor) / factor;
}

std::string ChangeCounterText::FormatLine(const std::string& format, std::int64_t total, std::int64_t count, double percent) {
    auto replace = [](std::string s, const std::string& key, const std::string& value) {
        // The search resumes after the inserted value, so inserted text is not scanned again for
        // the same key.
        for (std::size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
            s.replace(at, key.size(), value);
        return s;
    };
    std::string line = replace(format, "{TOTAL}", std::to_string(total));
    line = replace(line, "{COUNT}", std::to_string(count));
    return replace(line, "{PERCENT}", fmt::format("{}", percent));
}

void ChangeCounterText::Refresh() {
    std::int64_t total = 0, count = 0;
    auto add = [&](const ChangeCounter& c) {
        total += c.total;
        count += c.count;
    };
    if (!counters.empty()) {
        for (const Ref<ChangeCounter>& c : counters)
            if (ChangeCounter* p = c.get()) add(*p);
    } else {
        for (ChangeCounter* c : EnabledChangeCounters()) add(*c);
    }
    const double percent = Percent(total, count, multiple, inverse, decimalPlaces);
    percent2 = static_cast<float>(percent);
    // `count` is flipped here as Percent flips its own copy, so "{COUNT}" and "{PERCENT}" describe
    // the same texels.
    if (onString) onString(FormatLine(format, total, inverse ? total - count : count, percent));
}

void ChangeCounterText::Update() { Refresh(); }

}  // namespace rs
