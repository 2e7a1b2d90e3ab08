#pragma once
// A value between minValue and maxValue, dragged along its width. The fill's right anchor and
// the handle's anchors follow the value.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace rs {

class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); onValueChanged fires when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    void UpdateVisuals();

private:
    float Clean(float v) const;
    float value_ = 0.0f;
};

}  // namespace rs
