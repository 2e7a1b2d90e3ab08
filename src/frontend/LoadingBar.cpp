/*
 * Starts a linear tween of the bar's fill amount to 1 over the given seconds; an empty reference
 * is logged and nothing is started.
 */
#include "frontend/LoadingBar.h"

#include "platform/tween/Tween.h"

#include "platform/engine/Log.h"
#include "platform/ui/FillImage.h"

void LoadingBar::Fill(const Ref<rs::FillImage>& bar, float seconds) {
    if (!bar) {
        Log::Warning("LoadingBar: the screen has no bar to fill");
        return;
    }
    rs::Tween::Float(
        *bar, [bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, 1.0f, seconds)
        .SetEase(rs::Ease::Linear)
        .SetRealTime();
}
