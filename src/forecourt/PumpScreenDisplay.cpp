/*
 * Polls the forecourt's count each frame and rewrites both texts only when it differs from the
 * last count shown, which starts at -1 so that a first count of 0 is written too.
 */
#include "forecourt/PumpScreenDisplay.h"

#include <fmt/format.h>

#include "forecourt/CarFuelDemand.h"
#include "forecourt/GasFillingController.h"
#include "platform/ui/Text.h"

void PumpScreenDisplay::Update() {
    GasFillingController* forecourt = GasFillingController::instance.get();
    const int counts = forecourt ? forecourt->currentValue : 0;
    if (counts == shownCounts_ || !litres || !price) return;
    shownCounts_ = counts;
    if (counts <= 0) {
        litres->text = "READY";
        price->text = "";
        return;
    }
    const float filled = GasFillingController::LitresFor(counts);
    litres->text = fmt::format("{:.2f} L", filled);
    // The cast drops the fraction before the multiplication, so 7.90 L is priced as 7 litres.
    price->text = fmt::format("{} coins", static_cast<int>(filled) * CarFuelDemand::kCoinsPerLitre);
}
