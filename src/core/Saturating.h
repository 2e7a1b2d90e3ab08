#pragma once
// Stored counters (coins, XP, visit counts) are 32-bit ints in the preference store. Adds and
// subtractions stop at the ends of that range instead of wrapping: a tampered or very long-
// lived save must never turn a balance negative.
#include <cstdint>
#include <limits>

inline int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

inline int SaturatingSub(int a, int b) {
    const std::int64_t diff = static_cast<std::int64_t>(a) - b;
    if (diff > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (diff < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(diff);
}
