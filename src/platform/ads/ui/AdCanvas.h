#pragma once
// The ads on screen, as one canvas above every other: the banners the overlay reports as
// loaded and shown, the full-screen ad ("Advertisement", a countdown, then the `CloseAd`
// button; rewarded formats say how long until the reward), the consent form with
// `ConsentAccept` and `ConsentDecline`, and the first network's small status label
// (`statusText`). The buttons are real Buttons, active only while their panel shows, so
// pointers, touches and the control protocol reach them alike.
//
// Banner sizes are the networks' device-independent sizes; on the 1080-unit-high canvas one
// such unit is two canvas units, roughly what a phone held sideways gives them.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ads/AdOverlay.h"
#include "platform/engine/Component.h"
#include "platform/render/Rect.h"

namespace rs {

class Button;
class FillImage;
class GameObject;
class Image;
class Text;
class Texture;

class AdCanvas : public Component {
public:
    static constexpr int kSortingOrder = 32000;
    static constexpr float kUnitsPerDp = 2.0f;

    // Builds the panels under this object (which carries the Canvas); once.
    void Build();
    // Shows what `overlay` reports now.
    void Refresh(const AdOverlay& overlay);
    void SetStatusText(const std::string& text);

    // The screen areas the banners cover now (pixels, origin bottom-left, as laid out last):
    // the safe area's complement that the game's HUD and menus keep clear of.
    std::vector<Rect> CoveredAreas() const;

    // Keyboard and gamepad on the consent form: nothing has the focus until a direction is
    // pressed, so a stray confirm never answers the form.
    void MoveConsentFocus(int step);
    Button* FocusedConsentButton() const;
    Button* CloseButton() const;
    Button* DeclineButton() const;

    // Canvas-space size of a banner of `size` device units.
    static glm::vec2 BannerSize(AdSize size);
    static const char* BannerName(AdSize size);

private:
    struct BannerEntry {
        std::uint64_t slot = 0;
        Ref<GameObject> object;
    };

    AdOverlay* Overlay() const;
    void BuildFullScreen(GameObject& root);
    void BuildConsent(GameObject& root);
    GameObject* BuildBanner(const BannerSlot& slot);
    void StartShow(const FullScreenShow& show);
    void UpdateShow(const AdOverlay& overlay);
    void RefreshBanners(const AdOverlay& overlay);
    void ShowConsentFocus();
    std::shared_ptr<Texture> Art(std::size_t creative, int pixels);

    bool built_ = false;
    bool wasShowingAd_ = false;
    bool wasShowingConsent_ = false;
    unsigned serial_ = 0;
    int consentFocus_ = -1;  // -1 none, 0 decline, 1 accept

    Ref<Text> status_;
    Ref<GameObject> bannerRoot_, fullScreen_, countdown_, closeAd_, rewardHint_;
    Ref<Text> format_, brand_, headline_, body_, action_, seconds_, rewardText_;
    Ref<Image> art_, actionPanel_;
    Ref<FillImage> ring_, progress_;
    Ref<GameObject> consent_, acceptFocus_, declineFocus_;
    Ref<Button> closeButton_, accept_, decline_;
    std::vector<BannerEntry> banners_;
    std::map<std::pair<std::size_t, int>, std::shared_ptr<Texture>> artCache_;
    std::shared_ptr<Texture> cross_, shield_;
};

}  // namespace rs
