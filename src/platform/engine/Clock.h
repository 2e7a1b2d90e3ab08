#pragma once
// Sources of real time. Playing uses the system clock; tests and automation a manual clock,
// so a 15-second real-time wait takes microseconds to simulate.
#include <chrono>

namespace rs {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds
};

class SystemClock : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace rs
