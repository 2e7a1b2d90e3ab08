/*
 * Update starts CallSpawner whenever running_ is false, and the routine clears running_ at its end
 * to allow the next cycle.
 */
#include "carwash/JetHitPainter.h"

#include "platform/engine/Routine.h"

void JetHitPainter::Update() {
    if (!running_) StartCoroutine(CallSpawner());
}

Routine JetHitPainter::CallSpawner() {
    running_ = true;
    RaycastCheck = true;
    co_await WaitForSeconds{2.0f};
    RaycastCheck = false;
    co_await WaitForSeconds{0.1f};
    running_ = false;
}
