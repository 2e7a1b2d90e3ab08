#pragma once
// Sums change counters into a percentage each frame and writes it into a line of text.
// The percentage: ratio = multiple × count / total (0 when total is 0; `inverse` counts the
// unchanged texels), clamped to [0, 1], then truncated to `decimalPlaces` decimals of
// percent. Only the integer tallies are read, so the frame cost does not grow with texels.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/paint/ChangeCounter.h"

namespace rs {

class ChangeCounterText : public Component {
public:
    // The first one created claims it.
    static inline Ref<ChangeCounterText> instance;

    // The percentage of the last frame.
    float percent2 = 0.0f;
    float multiple = 1.0f;
    // Summed counters; empty means every enabled counter. Destroyed ones count as nothing.
    std::vector<Ref<ChangeCounter>> counters;
    bool inverse = false;
    int decimalPlaces = 0;
    std::string format = "{PERCENT}";
    std::function<void(const std::string&)> onString;

    static double Percent(std::int64_t total, std::int64_t count, float multiple, bool inverse, int decimalPlaces);
    // "{TOTAL}", "{COUNT}" and "{PERCENT}" (shortest decimal form) filled in.
    static std::string FormatLine(const std::string& format, std::int64_t total, std::int64_t count, double percent);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The same step Update runs, for callers that need the value now.
    void Refresh();
};

}  // namespace rs
