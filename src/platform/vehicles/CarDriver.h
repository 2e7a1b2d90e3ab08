#pragma once
// A small car for driving about. Move(acceleration, footBrake, handBrake, steering), called
// once per physics step, drives it over level ground by a bicycle model: the front wheels
// steer, the object's origin is the rear axle and the tyres never slip, so it turns on a
// circle of radius wheelBase / tan(steer angle). It moves its own transform, so it wants a
// kinematic Rigidbody (a simulated one is made kinematic, with a warning): its colliders push
// what they meet and nothing pushes it back.
//
// The inputs are driving controls' values: acceleration 0..1 drives forward; footBrake -1..0
// brakes by its size and, once the car has stopped, reverses; handBrake 0..1 slows hard;
// steering -1..1, positive to the right. Values beyond are clamped; not-a-number reads as 0.
#include "platform/engine/Component.h"

namespace rs {

class CarDriver : public Component {
public:
    float maxSpeed = 15.0f;              // metres per second, forward
    float maxReverseSpeed = 5.0f;
    float motorAcceleration = 5.0f;      // metres per second² at full throttle (and full reverse)
    float brakeDeceleration = 10.0f;     // at full foot brake
    float handBrakeDeceleration = 20.0f;
    float rollingDeceleration = 1.0f;    // with neither pedal pressed
    float maxSteerAngle = 30.0f;         // degrees at the front wheels
    float wheelBase = 2.6f;              // metres between the axles

    void Move(float acceleration, float footBrake, float handBrake, float steering);

    float currentSpeed() const { return speed_; }  // metres per second, negative in reverse
    float steerAngle() const { return steerAngle_; }  // degrees, positive to the right

    void Awake() override;

private:
    float speed_ = 0.0f;
    float steerAngle_ = 0.0f;
};

}  // namespace rs
