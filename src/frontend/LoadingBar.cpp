#include "frontend/LoadingBar.h"

#include "platform/tween/Tween.h"

#if __has_include("platform/ui/FillImage.h")
#include "platform/ui/FillImage.h"
#define FRONTEND_HAS_UI 1
#endif

void LoadingBar::Fill(const Ref<rs::FillImage>& bar, float seconds) {
#ifdef FRONTEND_HAS_UI
    if (!bar) {
        Log::Warning("LoadingBar: the screen has no bar to fill");
        return;
    }
    rs::Tween::Float(
        *bar, [bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, 1.0f, seconds)
        .SetEase(rs::Ease::Linear)
        .SetRealTime();
#else
    (void)bar;
    (void)seconds;
#endif
}
