#pragma once
#include <cstdint>
#include <random>

namespace rs {

// The one seedable source of randomness.
class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    // Whole number in [min, max], both ends included.
    int Range(int min, int max) {
        if (max < min) return min;
        return std::uniform_int_distribution<int>(min, max)(gen_);
    }
    // Float in [min, max].
    float Range(float min, float max) {
        if (!(max > min)) return min;
        return std::uniform_real_distribution<float>(min, max)(gen_);
    }
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 gen_;
};

}  // namespace rs
