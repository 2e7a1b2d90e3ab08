#pragma once
// Pictures of the ad screen, painted at start-up like the game's icons: an ad's illustration
// (a roadside scene under the creative's sky with its products in front), the close cross
// and the consent form's shield.
#include "platform/ads/ui/AdCreative.h"
#include "platform/render/Bitmap.h"

namespace rs {

class AdArt {
public:
    // Square, `size` pixels (at least 16).
    static Bitmap Illustration(const AdCreative& creative, int size);
    static Bitmap CloseCross(int size);
    static Bitmap Shield(int size);
};

}  // namespace rs
