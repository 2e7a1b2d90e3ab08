/*
 * Turns the wait timer's fill into remaining patience and shows it as a bar colour and a face;
 * without a timer, patience reads as full.
 */
#include "forecourt/PatienceGauge.h"

#include <algorithm>

#include "platform/ui/FillImage.h"
#include "platform/ui/Image.h"

float PatienceGauge::left() const { return timer ? std::clamp(1.0f - timer->fillAmount, 0.0f, 1.0f) : 1.0f; }

void PatienceGauge::LateUpdate() {
    const float p = left();
    const glm::vec3 green{0.2f, 0.8f, 0.3f}, yellow{1.0f, 0.85f, 0.15f}, red{0.95f, 0.2f, 0.15f};
    // The halves meet at pure yellow at 0.5; 0.75 is midway to green, 0.25 midway to red.
    const glm::vec3 colour = p > 0.5f ? glm::mix(yellow, green, (p - 0.5f) * 2.0f) : glm::mix(red, yellow, p * 2.0f);
    if (bar) bar->color = glm::vec4(colour, 1.0f);
    if (face) face->sprite = p > 0.6f ? happy : p > 0.3f ? neutral : angry;
}
