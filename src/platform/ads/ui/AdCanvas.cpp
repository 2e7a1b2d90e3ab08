/*
 * Builds and updates the views of the ad overlay: banners, the full-screen ad and the consent
 * form. Build makes the fixed parts once and leaves both full-screen frames hidden; until then
 * Refresh does nothing. Refresh reads the AdOverlay, compares it with what was shown last time,
 * and creates, switches or fills the views to match. Presses travel the other way: the button
 * handlers look up the overlay and call it, and the outcome appears at a later Refresh. Banners
 * and full-screen ads draw their pictures from one texture cache.
 */
#include "platform/ads/ui/AdCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdRuntime.h"
#include "platform/ads/ui/AdArt.h"
#include "platform/ads/ui/AdCreative.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiBuilders.h"

namespace rs {
namespace {

using glm::vec2;
using glm::vec4;

// Takes 0xRRGGBB and scales each byte to 0..1: 0xF7C948 becomes about (0.969, 0.788, 0.282).
vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

// The game's HUD colours: deep slate panels, coin-yellow edges and highlights.
const vec4 kBackdrop = Hex(0x0E141C);
const vec4 kDim = Hex(0x0E141C, 0.86f);
const vec4 kPanel = Hex(0x243447);
const vec4 kEdge = Hex(0xF7C948);
const vec4 kHighlight = Hex(0xFFEB04);
const vec4 kInk = Hex(0x1B2430);
const vec4 kMuted = Hex(0xB8C4D0);
const vec4 kBodyText = Hex(0xD6DEE8);
const vec4 kSlate = Hex(0x3A4A5C);
const vec4 kCream = Hex(0xFFF6E0);

Text* Label(const std::string& name, GameObject& parent, const std::string& text, float size, vec2 anchor, vec2 position,
            vec2 box, TextAnchor alignment, vec4 colour, bool bold = false) {
    Text* t = ui::CreateLabel(name, &parent, anchor, position, box, text, size, alignment);
    t->color = colour;
    t->bold = bold;
    return t;
}

// A rounded card with a thin coin-yellow rim; returns the inner panel.
Image* Card(const std::string& name, GameObject& parent, vec2 size, float radius) {
    // The rim is the part of the outer panel that the inner one leaves uncovered, 4 units on each
    // side. A 1240 by 680 card with radius 36 gets an edge of 1248 by 688 with radius 40, which
    // keeps the corners parallel. The inner panel is a child of the edge.
    Image* edge = ui::CreatePanel(name, &parent, {0.5f, 0.5f}, {0, 0}, size + vec2(8.0f), kEdge, radius + 4.0f);
    Image* inner = ui::CreatePanel("Panel", &edge->gameObject(), {0.5f, 0.5f}, {0, 0}, size, kPanel, radius);
    return inner;
}

// Relies on the label being a child named "Text"; gives null when there is no such child or it has
// no Text component.
Text* ButtonLabel(Button* button) {
    GameObject* label = button->gameObject().FindChild("Text");
    return label ? label->GetComponent<Text>() : nullptr;
}

// The small yellow "AD" tag every ad carries.
void AdBadge(GameObject& parent, vec2 anchor, vec2 position, float height) {
    Image* badge = ui::CreatePanel("AdBadge", &parent, anchor, position, {height * 1.6f, height}, kHighlight, height * 0.22f);
    // The tag must not take presses meant for what lies under it.
    badge->raycastTarget = false;
    Text* t = Label("Text", badge->gameObject(), "AD", height * 0.62f, {0.5f, 0.5f}, {0, 0}, {height * 1.6f, height},
                    TextAnchor::MiddleCenter, kInk, true);
    t->wrap = false;
}

// Anchors run from 0 at the left and bottom to 1 at the right and top. BuildBanner compares these
// exact values to choose its margins. A value outside the listed cases falls back to top centre.
vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    return {0.5f, 1.0f};
}

// A substring test, so both "Rewarded" and "RewardedInterstitial" count.
bool Rewarded(const FullScreenShow& show) { return show.format.find("Rewarded") != std::string::npos; }

std::string FormatLine(const FullScreenShow& show) {
    if (show.format == "Rewarded") return "Rewarded video";
    if (show.format == "RewardedInterstitial") return "Rewarded ad";
    if (show.format == "AppOpen") return "Welcome back";
    return "Sponsored";
}

constexpr int kBannerArtPixels = 256;
constexpr int kFullScreenArtPixels = 512;

// Rounds up, so 2.1 seconds reads 3 and the count reaches 0 only at the end. The small subtraction
// keeps 3.0000001 from reading 4, and negative times give 0.
int WholeSeconds(double seconds) { return static_cast<int>(std::ceil(std::max(0.0, seconds) - 1e-6)); }

}  // namespace

// Each side is raised to at least 1 before scaling, so a zero or negative size still gives a panel
// with some area.
glm::vec2 AdCanvas::BannerSize(AdSize size) {
    return vec2(static_cast<float>(std::max(size.width, 1)), static_cast<float>(std::max(size.height, 1))) * kUnitsPerDp;
}

const char* AdCanvas::BannerName(AdSize size) {
    if (size == AdSize::MediumRectangle()) return "MediumRectangleAd";
    if (size == AdSize::Leaderboard()) return "LeaderboardAd";
    return "BannerAd";
}

// Looked up at each use instead of being stored; null without an AdRuntime, in which case the
// button handlers do nothing.
AdOverlay* AdCanvas::Overlay() const {
    AdRuntime* runtime = engine().Get<AdRuntime>();
    return runtime ? &runtime->overlay() : nullptr;
}

// The key holds the pixel size too, so one creative can have both a 256 pixel banner picture and a
// 512 pixel full-screen one. The modulo keeps the lookup within the list of creatives.
std::shared_ptr<Texture> AdCanvas::Art(std::size_t creative, int pixels) {
    // Painted on first use (a few milliseconds for a banner's, about twenty for a full-screen one).
    auto& slot = artCache_[{creative, pixels}];
    if (!slot) slot = Texture::Create(AdArt::Illustration(AdCreative::All()[creative % AdCreative::All().size()], pixels));
    return slot;
}

void AdCanvas::Build() {
    // Later calls return here, so the views are not made twice.
    if (built_) return;
    built_ = true;
    GameObject& root = gameObject();
    // Painted when an ad first shows, not while every scene is built.
    cross_ = Texture::Generate([] { return AdArt::CloseCross(96); });
    shield_ = Texture::Generate([] { return AdArt::Shield(192); });

    // Drawn first, so a full-screen ad covers them like everything else.
    RectTransform* banners = ui::CreateElement("Banners", &root, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    banners->Stretch();
    bannerRoot_ = &banners->gameObject();
    Text* status = Label("statusText", root, "", 22, {0, 0}, {18, 10}, {1100, 34}, TextAnchor::MiddleLeft, Hex(0xFFFFFF, 0.62f));
    status->wrap = false;
    status->shadowColor = Hex(0x000000, 0.6f);
    status_ = status;

    // Creation order is drawing order: the full-screen ad covers banners and the status line, and
    // the consent form, built last, covers the ad.
    BuildFullScreen(root);
    BuildConsent(root);
}

void AdCanvas::BuildFullScreen(GameObject& root) {
    RectTransform* frame = ui::CreateElement("FullScreenAd", &root, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    frame->Stretch();
    GameObject& fs = frame->gameObject();
    fullScreen_ = &fs;

    // Catches every pointer, so nothing of the game under the ad is pressed.
    Image* backdrop = ui::CreatePanel("Backdrop", &fs, {0.5f, 0.5f}, {0, 0}, {0, 0}, kBackdrop);
    backdrop->GetComponent<RectTransform>()->Stretch();

    // Offsets are measured from the anchored corner with y pointing up, so {48, -44} at {0, 1} is
    // 48 units in from the left and 44 down from the top.
    AdBadge(fs, {0, 1}, {48, -44}, 44);
    Label("AdTitle", fs, AdOverlay::kTitle, 34, {0, 1}, {132, -38}, {700, 56}, TextAnchor::MiddleLeft, Hex(0xFFFFFF), true);
    format_ = Label("AdFormat", fs, "", 24, {0, 1}, {134, -92}, {700, 36}, TextAnchor::MiddleLeft, kMuted);

    // The picture fills x 40 to 640 of the card, and the text column starts at 684. A text width
    // of 520 ends at 1204, leaving 36 units before the right edge.
    Image* card = Card("AdCard", fs, {1240, 680}, 36);
    GameObject& c = card->gameObject();
    Image* art = ui::CreatePanel("AdArt", &c, {0, 0.5f}, {40, 0}, {600, 600}, Hex(0xFFFFFF), 28);
    art->raycastTarget = false;
    art_ = art;
    brand_ = Label("AdBrand", c, "", 30, {0, 1}, {684, -52}, {520, 44}, TextAnchor::MiddleLeft, kEdge, true);
    headline_ = Label("AdHeadline", c, "", 58, {0, 1}, {684, -110}, {520, 150}, TextAnchor::UpperLeft, Hex(0xFFFFFF), true);
    Text* body = Label("AdBody", c, "", 32, {0, 1}, {684, -282}, {516, 180}, TextAnchor::UpperLeft, kBodyText);
    body->lineSpacing = 1.1f;
    body_ = body;

    // The call to action: a click on the ad, which the network reports.
    Button* action = ui::CreateButton("ClickAd", &c, {0, 0}, {684, 90}, {400, 104}, "", kHighlight);
    action->onClick.push_back([this] {
        if (AdOverlay* o = Overlay()) o->Click();
    });
    actionPanel_ = action->GetComponent<Image>();
    // Kept because StartShow writes each ad's own wording into it; the button is created with an
    // empty label.
    action_ = ButtonLabel(action);
    FillImage* progress = ui::CreateFillBar("AdProgress", &c, {0, 0}, {684, 40}, {516, 14}, Hex(0xFFFFFF, 0.14f), kEdge, 0.0f);
    progress_ = progress;

    // Top right: the countdown ring, replaced by the close button once closing is allowed.
    Image* count = ui::CreatePanel("AdCountdown", &fs, {1, 1}, {-44, -36}, {104, 104}, Hex(0x000000, 0.45f), 52);
    count->raycastTarget = false;
    countdown_ = &count->gameObject();
    GameObject* ringObject = GameObject::Create("Ring", &count->gameObject());
    ringObject->AddComponent<RectTransform>()->Stretch();
    FillImage* ring = ringObject->AddComponent<FillImage>();
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = FillOrigin::Top;
    ring->color = kHighlight;
    // Half of the 104 unit side, which rounds the square into a disc.
    ring->cornerRadius = 52;
    ring->raycastTarget = false;
    ring_ = ring;
    // Covers the middle of the disc, leaving a ring 12 units wide: (104 - 80) / 2.
    Image* hole = ui::CreatePanel("Hole", &count->gameObject(), {0.5f, 0.5f}, {0, 0}, {80, 80}, Hex(0x16202B), 40);
    hole->raycastTarget = false;
    seconds_ = Label("Seconds", count->gameObject(), "", 40, {0.5f, 0.5f}, {0, 0}, {80, 80}, TextAnchor::MiddleCenter, Hex(0xFFFFFF), true);

    // Same place and size as the countdown. UpdateShow keeps exactly one of the two active.
    Image* close = ui::CreatePanel("CloseAd", &fs, {1, 1}, {-44, -36}, {104, 104}, Hex(0x000000, 0.55f), 52);
    Button* closeButton = close->gameObject().AddComponent<Button>();
    closeButton->onClick.push_back([this] {
        if (AdOverlay* o = Overlay()) o->Close();
    });
    closeButton_ = closeButton;
    Image* cross = ui::CreatePanel("Cross", &close->gameObject(), {0.5f, 0.5f}, {0, 0}, {72, 72}, Hex(0xFFFFFF));
    cross->sprite = cross_;
    cross->raycastTarget = false;
    closeAd_ = &close->gameObject();
    closeAd_->SetActive(false);

    // The offset of 168 is the 44 unit margin, the 104 unit countdown and a gap of 20, so the hint
    // ends just left of the ring.
    rewardText_ = Label("RewardHint", fs, "", 30, {1, 1}, {-168, -52}, {640, 72}, TextAnchor::MiddleRight, kHighlight, true);
    rewardHint_ = &rewardText_->gameObject();

    // Hidden only after all its parts exist; Refresh activates it when a show begins.
    fs.SetActive(false);
}

void AdCanvas::BuildConsent(GameObject& root) {
    RectTransform* frame = ui::CreateElement("ConsentForm", &root, {0.5f, 0.5f}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    frame->Stretch();
    GameObject& form = frame->gameObject();
    consent_ = &form;
    ui::CreatePanel("Backdrop", &form, {0.5f, 0.5f}, {0, 0}, {0, 0}, kDim)->GetComponent<RectTransform>()->Stretch();

    Image* card = Card("ConsentCard", form, {1120, 660}, 36);
    GameObject& c = card->gameObject();
    Image* shield = ui::CreatePanel("ConsentShield", &c, {0, 1}, {56, -44}, {132, 132}, Hex(0xFFFFFF));
    shield->sprite = shield_;
    shield->raycastTarget = false;
    Label("ConsentTitle", c, "Your privacy, your choice", 52, {0, 1}, {214, -52}, {860, 66}, TextAnchor::MiddleLeft, Hex(0xFFFFFF), true);
    Label("ConsentSubtitle", c, "Ads keep this game free to play.", 30, {0, 1}, {216, -120}, {860, 44}, TextAnchor::MiddleLeft, kEdge);
    Text* body = Label("ConsentBody", c,
                       "With your consent, we and our ad partners use data from this device, such as its advertising "
                       "identifier, to show ads that suit you and to see how well they work. If you decline, you still "
                       "see ads, but they are not chosen for you. The game plays the same either way.",
                       32, {0, 1}, {56, -212}, {1008, 230}, TextAnchor::UpperLeft, kBodyText);
    body->lineSpacing = 1.12f;

    // A white plate behind a button is its focus ring.
    auto focusPlate = [&](const char* name, vec2 anchor, vec2 position) {
        // The plate is 8 units larger than the 480 by 112 button on each side, so its corner moves
        // 8 units outwards: {56, 64} on the left becomes {48, 56}, and {-56, 64} on the right
        // becomes {-48, 56}.
        Image* plate = ui::CreatePanel(name, &c, anchor, position + vec2(anchor.x * 2 - 1, -1) * 8.0f, {496, 128}, Hex(0xFFFFFF), 36);
        plate->raycastTarget = false;
        plate->gameObject().SetActive(false);
        return &plate->gameObject();
    };
    // Both plates are made before the buttons so that they lie behind them.
    declineFocus_ = focusPlate("DeclineFocus", {0, 0}, {56, 64});
    acceptFocus_ = focusPlate("AcceptFocus", {1, 0}, {-56, 64});

    Button* decline = ui::CreateButton("ConsentDecline", &c, {0, 0}, {56, 64}, {480, 112}, "Decline", kSlate);
    decline->onClick.push_back([this] {
        if (AdOverlay* o = Overlay()) o->DeclineConsent();
    });
    decline_ = decline;
    Button* accept = ui::CreateButton("ConsentAccept", &c, {1, 0}, {-56, 64}, {480, 112}, "Accept", kHighlight);
    accept->onClick.push_back([this] {
        if (AdOverlay* o = Overlay()) o->AcceptConsent();
    });
    // Dark text, since this button has the bright yellow fill.
    if (Text* t = ButtonLabel(accept)) t->color = kInk;
    accept_ = accept;
    Label("ConsentHint", c, "Esc / B: decline      Left, Right, then Enter / A: choose", 22, {0.5f, 0}, {0, 16}, {1000, 36},
          TextAnchor::MiddleCenter, kMuted);

    form.SetActive(false);
}

GameObject* AdCanvas::BuildBanner(const BannerSlot& slot) {
    const vec2 size = BannerSize(slot.size);
    const vec2 anchor = AnchorOf(slot.position);
    // Eight units inwards from each screen edge the banner touches: Top gives (0, -8), BottomLeft
    // (8, 8) and Center (0, 0).
    const vec2 margin{anchor.x == 0.0f ? 8.0f : anchor.x == 1.0f ? -8.0f : 0.0f, anchor.y == 0.0f ? 8.0f : anchor.y == 1.0f ? -8.0f : 0.0f};
    // The slot id goes into the choice along with the unit id, and the choice is made once, when
    // the view is built.
    const std::size_t pick = AdCreative::Pick(slot.unitId, static_cast<unsigned>(slot.id));
    const AdCreative& ad = AdCreative::All()[pick];

    // The banner is a native view on a phone: it takes the presses that land on it.
    Image* panel = ui::CreatePanel(BannerName(slot.size), bannerRoot_.get(), anchor, margin, size, kCream, std::min(size.y * 0.18f, 24.0f));
    GameObject& b = panel->gameObject();
    // Chooses the layout by shape: 320 by 50 is a strip, as 50 is below 160, while 300 by 250 is
    // tall, as 250 is at least 150.
    const bool tall = size.y >= size.x * 0.5f;
    if (!tall) {
        // All measures of the strip are fractions of its height. The text ends 1.85 h from the
        // right edge and the action plate begins 1.76 h from it, so the two stay 0.09 h apart
        // whatever the width.
        const float h = size.y;
        Image* thumb = ui::CreatePanel("AdArt", &b, {0, 0.5f}, {h * 0.1f, 0}, vec2(h * 0.8f), Hex(0xFFFFFF), h * 0.12f);
        thumb->sprite = Art(pick, kBannerArtPixels);
        thumb->raycastTarget = false;
        Label("AdBrand", b, ad.brand, h * 0.22f, {0, 1}, {h * 1.05f, -h * 0.1f}, {size.x - h * 2.9f, h * 0.3f}, TextAnchor::MiddleLeft,
              Hex(0x6B7785), true)->wrap = false;
        Label("AdHeadline", b, ad.headline, h * 0.3f, {0, 0}, {h * 1.05f, h * 0.12f}, {size.x - h * 2.9f, h * 0.52f},
              TextAnchor::MiddleLeft, kInk, true)->wrap = false;
        Image* cta = ui::CreatePanel("AdAction", &b, {1, 0.5f}, {-h * 0.16f, 0}, {h * 1.6f, h * 0.56f}, ad.accent, h * 0.28f);
        // The plate is only a picture; a press on it falls through to the banner panel.
        cta->raycastTarget = false;
        Label("Text", cta->gameObject(), ad.action, h * 0.22f, {0.5f, 0.5f}, {0, 0}, {h * 1.6f, h * 0.56f}, TextAnchor::MiddleCenter,
              Hex(0xFFFFFF), true)->wrap = false;
        AdBadge(b, {1, 1}, {-h * 0.08f, -h * 0.06f}, h * 0.22f);
    } else {
        const float pad = size.x * 0.05f;
        const float artSize = size.y * 0.5f;
        Image* art = ui::CreatePanel("AdArt", &b, {0, 1}, {pad, -pad}, vec2(artSize), Hex(0xFFFFFF), 18);
        art->sprite = Art(pick, kBannerArtPixels);
        art->raycastTarget = false;
        const float textX = pad * 2 + artSize;
        const float textW = size.x - textX - pad;
        Label("AdBrand", b, ad.brand, 26, {0, 1}, {textX, -pad - 40}, {textW, 36}, TextAnchor::MiddleLeft, Hex(0x6B7785), true);
        Label("AdHeadline", b, ad.headline, 38, {0, 1}, {textX, -pad - 84}, {textW, 150}, TextAnchor::UpperLeft, kInk, true);
        // The body starts one pad above the 84 unit action plate, and its height is what remains
        // after the picture, the plate and four pads. Its top therefore ends one pad below the
        // picture.
        Text* body = Label("AdBody", b, ad.body, 27, {0, 0}, {pad, pad * 2 + 84}, {size.x - pad * 2, size.y - artSize - pad * 4 - 84},
                           TextAnchor::UpperLeft, Hex(0x3A4654));
        body->lineSpacing = 1.08f;
        Image* cta = ui::CreatePanel("AdAction", &b, {0.5f, 0}, {0, pad}, {size.x - pad * 2, 84}, ad.accent, 42);
        cta->raycastTarget = false;
        Label("Text", cta->gameObject(), ad.action, 36, {0.5f, 0.5f}, {0, 0}, {size.x - pad * 2, 84}, TextAnchor::MiddleCenter,
              Hex(0xFFFFFF), true)->wrap = false;
        AdBadge(b, {1, 1}, {-14, -12}, 30);
    }
    return &b;
}

void AdCanvas::RefreshBanners(const AdOverlay& overlay) {
    if (!bannerRoot_) return;
    const auto& slots = overlay.banners();
    // Views of banners that the network has destroyed go with them.
    std::erase_if(banners_, [&](BannerEntry& e) {
        // An entry also goes when its object no longer exists; then there is nothing to destroy,
        // and the loop below builds a new view if the slot should still show.
        const bool gone = !e.object || std::none_of(slots.begin(), slots.end(), [&](const BannerSlot& s) { return s.id == e.slot; });
        if (gone && e.object) engine().Destroy(e.object.get());
        return gone;
    });
    for (const BannerSlot& slot : slots) {
        auto it = std::find_if(banners_.begin(), banners_.end(), [&](const BannerEntry& e) { return e.slot == slot.id; });
        // A view once built is only hidden when this turns false, so it returns with the same
        // creative.
        const bool show = slot.loaded && slot.visible;
        if (it == banners_.end()) {
            if (!show) continue;  // an empty slot draws nothing; its view is made when the ad arrives
            banners_.push_back({slot.id, BuildBanner(slot)});
            continue;
        }
        // The object is present here, because entries without one were erased above.
        if (it->object->activeSelf() != show) it->object->SetActive(show);
    }
}

// Runs once at the start of a show, so the creative stays the same until it ends. The serial
// number rises with each show, giving Pick a different input even for the same unit.
void AdCanvas::StartShow(const FullScreenShow& show) {
    const std::size_t pick = AdCreative::Pick(show.unitId, serial_++);
    const AdCreative& ad = AdCreative::All()[pick];
    art_->sprite = Art(pick, kFullScreenArtPixels);
    brand_->text = ad.brand;
    headline_->text = ad.headline;
    body_->text = ad.body;
    action_->text = ad.action;
    actionPanel_->color = ad.accent;
    format_->text = FormatLine(show);
}

void AdCanvas::UpdateShow(const AdOverlay& overlay) {
    const FullScreenShow* show = overlay.current();
    if (!show) return;
    const double shown = overlay.secondsShown();
    const bool canClose = overlay.closeAvailable();
    // With a duration of 30 and 7.5 seconds shown the bar is a quarter full; a duration of zero or
    // less shows it full.
    progress_->fillAmount = show->duration > 0 ? static_cast<float>(std::clamp(shown / show->duration, 0.0, 1.0)) : 1.0f;
    // The countdown should be active exactly when closing is not allowed, so equal values mean it
    // must be switched. The close button follows the opposite rule.
    if (countdown_->activeSelf() == canClose) countdown_->SetActive(!canClose);
    if (closeAd_->activeSelf() != canClose) closeAd_->SetActive(canClose);
    if (!canClose) {
        seconds_->text = std::to_string(WholeSeconds(overlay.secondsUntilClose()));
        // The ring empties as the wait runs out: with closeAfter 5 and 1.2 seconds left it is at
        // 0.24 while the label reads 2.
        ring_->fillAmount = show->closeAfter > 0 ? static_cast<float>(overlay.secondsUntilClose() / show->closeAfter) : 0.0f;
    }
    const bool rewarded = Rewarded(*show);
    if (rewardHint_->activeSelf() != rewarded) rewardHint_->SetActive(rewarded);
    // The hint counts to the end of the ad, not to the moment closing is allowed. A duration of 15
    // with 4.3 shown leaves 10.7, which reads "Reward in 11 s".
    if (rewarded)
        rewardText_->text = overlay.watchedToEnd() ? std::string("Reward unlocked! Close to collect")
                                                   : "Reward in " + std::to_string(WholeSeconds(show->duration - shown)) + " s";
}

void AdCanvas::Refresh(const AdOverlay& overlay) {
    if (!built_) return;
    RefreshBanners(overlay);
    // The network's status line is a developer's aid: it shows with the F3 stats only.
    RenderModule* render = engine().Get<RenderModule>();
    const bool status = render && render->stats().Visible();
    if (status_ && status_->gameObject().activeSelf() != status) status_->gameObject().SetActive(status);

    const bool ad = overlay.showingAd();
    // The new ad's contents go in before the frame is activated, so the previous ad is not seen
    // again. This relies on the overlay having a current show whenever showingAd is true.
    if (ad && !wasShowingAd_) StartShow(*overlay.current());
    if (ad != wasShowingAd_) fullScreen_->SetActive(ad);
    wasShowingAd_ = ad;
    if (ad) UpdateShow(overlay);

    const bool form = overlay.showingConsentForm();
    if (form != wasShowingConsent_) {
        // Cleared on opening and on closing, so each form starts with neither button chosen.
        consentFocus_ = -1;
        ShowConsentFocus();
        consent_->SetActive(form);
    }
    wasShowingConsent_ = form;
}

// Lists the screen rectangles of banners only; the full-screen ad and the consent form are not
// included. Hidden banners, empty ones and those not yet laid out are left out, so a new banner
// may be missing until layout has run.
std::vector<Rect> AdCanvas::CoveredAreas() const {
    std::vector<Rect> out;
    for (const BannerEntry& e : banners_) {
        const GameObject* o = e.object.get();
        const RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
        if (rect && o->activeInHierarchy() && rect->laidOut() && !rect->screenRect().Empty()) out.push_back(rect->screenRect());
    }
    return out;
}

void AdCanvas::SetStatusText(const std::string& text) {
    // Text set before Build has created the label is dropped, not kept for later.
    if (status_) status_->text = text;
}

// consentFocus_ is -1 for no choice, 0 for Decline and 1 for Accept. Moves stop at the ends
// instead of wrapping, so a step right from Accept stays there.
void AdCanvas::MoveConsentFocus(int step) {
    if (step == 0) return;
    // The first press lands on Accept from the right and on Decline from the left.
    consentFocus_ = consentFocus_ < 0 ? (step > 0 ? 1 : 0) : std::clamp(consentFocus_ + step, 0, 1);
    ShowConsentFocus();
}

// With the focus at -1 both plates are hidden. The null checks allow a call before Build.
void AdCanvas::ShowConsentFocus() {
    if (declineFocus_) declineFocus_->SetActive(consentFocus_ == 0);
    if (acceptFocus_) acceptFocus_->SetActive(consentFocus_ == 1);
}

// Null while nothing is chosen, so the caller must check before pressing the result.
Button* AdCanvas::FocusedConsentButton() const {
    if (consentFocus_ == 0) return decline_.get();
    if (consentFocus_ == 1) return accept_.get();
    return nullptr;
}

// Also returned while the button is hidden during the countdown; whether closing is allowed is
// known from the overlay's closeAvailable.
Button* AdCanvas::CloseButton() const { return closeButton_.get(); }

Button* AdCanvas::DeclineButton() const { return decline_.get(); }

}  // namespace rs
