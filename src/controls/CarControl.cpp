#include "controls/CarControl.h"
#include "platform/engine/Engine.h"

void CarControl::Awake() {
    m_Car = GetComponent<CarDriver>();
    if (!m_Car) Log::Warning("CarControl on \"{}\" found no CarDriver beside it; it drives nothing", gameObject().name);
}

void CarControl::FixedUpdate() {
    if (!m_Car) return;
    Input& input = engine().input();
    const float h = input.GetAxis("Horizontal");
    const float v = input.GetAxis("Vertical");
    // Forward on the stick accelerates, back brakes and then reverses.
    m_Car->Move(v, v, 0.0f, h);
}
