/*
 * Loads and shows banner, interstitial, rewarded, rewarded interstitial and app open ads, and
 * reports each step as a status line. Start applies the configuration and then initialises the
 * SDK, whose completion starts a coroutine that requests the app open, interstitial and rewarded
 * ads in turn. Full-screen loads end in LoadReport, which hands a good ad to a function that
 * stores it and subscribes its events. SDK callbacks hold a Ref to the component and leave work on
 * its members to MobileAds::ExecuteInUpdate, where the Ref is tested first, because the component
 * may be gone by then.
 */
#include "ads/AdmobAds.h"

#include "ads/RewardsScript.h"
#include "platform/ads/AdRuntime.h"
#include "platform/device/Device.h"

namespace {

const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
const char* kTestRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";
const char* kTestAppOpen = "ca-app-pub-3940256099942544/3419835294";

}  // namespace

// Start, initialisation, loading routine --------------------------------------------------------

void AdmobAds::Start() {
    if (Instance().get() != this) return;  // a later copy, on its way out
    // The requests read these members when they are called, so the swap has to come before
    // Initialize, whose completion starts the first loads. Both banner sizes share one test unit.
    if (isTestAdsEnabled) {
        BannerID = LargeBannerID = IOSBannerID = IOSLargeBannerID = kTestBanner;
        AndroidInterstitalID = IOSInterstitalID = kTestInterstitial;
        AndroidRewardedVideoID = IOSRewardedVideoID = kTestRewarded;
        AndroidRewarededInterstitalID = IOSRewarededInterstitalID = kTestRewardedInterstitial;
        AndroidAppOpenID = IOSAppOpenID = kTestAppOpen;
    }
    MobileAds::SetiOSAppPauseOnBackground(true);

    // Set before Initialize so that the first requests already fall under this configuration.
    RequestConfiguration configuration;
    configuration.tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    configuration.TestDeviceIds.push_back("SIMULATOR");
    for (const std::string& id : AdRuntime::Current().config().testDeviceHashedIds) configuration.TestDeviceIds.push_back(id);
    MobileAds::SetRequestConfiguration(configuration);

    Ref<AdmobAds> self(this);
    MobileAds::Initialize([self](const InitializationStatus& status) { HandleInitCompleteAction(self, status); });
    // The returned subscription is kept because OnDestroy needs it to unsubscribe.
    appStateSubscription_ = MobileAds::SubscribeAppStateChanged([self](AppState state) { AppStateReport(self, state); });
}

// The subscription is empty if Start returned early, as it does for a second copy, and then there
// is nothing to undo. The reset makes a repeated call do nothing.
void AdmobAds::OnDestroy() {
    if (appStateSubscription_) MobileAds::UnsubscribeAppStateChanged(*appStateSubscription_);
    appStateSubscription_.reset();
}

// Static and given a Ref, so it can still run after the component has been destroyed. Only the log
// line is written at once; the status text and the coroutine wait for the queued step.
void AdmobAds::HandleInitCompleteAction(const Ref<AdmobAds>& self, const InitializationStatus&) {
    Log::Info("Initialization complete.");
    MobileAds::ExecuteInUpdate([self] {
        AdmobAds* me = self.get();
        if (!me) return;
        me->SetStatusText("Initialization complete.");
        me->StartCoroutine(me->InitializeAds());
    });
}

// Spreads the loads out instead of starting them together. The app open ad is requested at once,
// the interstitial after the first delay, and the rewarded ad after both delays added up. The
// coroutine does not look at the results, so a failed load does not hold back the next one.
Routine AdmobAds::InitializeAds() {
    RequestAndLoadAppOpenAd();
    co_await adRequestDealylight;
    RequestAndLoadInterstitialAd();
    co_await adRequestDealyForAds;
    RequestAndLoadRewardedAd();
}

AdRequest AdmobAds::CreateAdRequest() const { return AdRequest{{"orrin-admob-sample"}}; }

// Status lines ----------------------------------------------------------------------------------

void AdmobAds::SetStatusText(const std::string& message) {
    // Stored before the callback runs, so a handler that reads statusText sees the new message.
    statusText = message;
    if (statusTextChanged) statusTextChanged(message);
}

void AdmobAds::Raise(const ListenerList& listeners) {
    const ListenerList copy = listeners;  // a listener may change the list
    // Because the loop walks the copy, a listener added during a raise is first called at the next
    // one, and a listener removed during it still gets this call. Empty entries are skipped.
    for (const auto& listener : copy)
        if (listener) listener();
}

void AdmobAds::PrintStatus(const std::string& message) { PrintStatusFrom(Ref<AdmobAds>(this), message); }

// Logs at once, then queues the part that needs the component. The raise argument names a listener
// list by member pointer, so the list is read when the queued step runs and includes listeners
// added in between. If the component has gone, the log line is all that remains.
void AdmobAds::PrintStatusFrom(const Ref<AdmobAds>& self, const std::string& message, ListenerList AdmobAds::*raise) {
    Log::Info(message);
    MobileAds::ExecuteInUpdate([self, message, raise] {
        AdmobAds* me = self.get();
        if (!me) return;
        // The text goes first, so listeners raised below already find the matching status.
        me->SetStatusText(message);
        if (raise) Raise(me->*raise);
    });
}

std::string AdmobAds::PaidLine(const char* text, const AdValue& value) {
    return fmt::format("{0} (currency: {1}, value: {2}", text, value.CurrencyCode, value.Value);
}

// Event subscriptions ---------------------------------------------------------------------------

void AdmobAds::SubscribeFullScreen(FullScreenAd& ad, const EventTexts& t) {
    // The texts are captured by value because callers pass a temporary EventTexts that is gone
    // long before the events fire.
    Ref<AdmobAds> self(this);
    ad.OnAdPaid += [self, t](const AdValue& value) { PrintStatusFrom(self, PaidLine(t.paid, value)); };
    ad.OnAdImpressionRecorded += [self, t] { PrintStatusFrom(self, t.impression); };
    ad.OnAdClicked += [self, t] { PrintStatusFrom(self, t.click); };
    // Of the six events, only opened and closed also raise a listener list. A failed show changes
    // the status text and nothing else.
    ad.OnAdFullScreenContentOpened += [self, t] { PrintStatusFrom(self, t.opened, &AdmobAds::OnAdOpeningEvent); };
    ad.OnAdFullScreenContentClosed += [self, t] { PrintStatusFrom(self, t.closed, &AdmobAds::OnAdClosedEvent); };
    ad.OnAdFullScreenContentFailed += [self, t](const AdError& error) {
        PrintStatusFrom(self, std::string(t.failedToShow) + error.GetMessage());
    };
}

// A banner view exists before its ad is loaded and reports the outcome through its own events, so
// the loaded and failed-to-load lists are raised here. Full-screen loads go through LoadReport,
// which raises neither list.
void AdmobAds::SubscribeBanner(BannerView& banner) {
    Ref<AdmobAds> self(this);
    banner.OnBannerAdLoaded += [self] { PrintStatusFrom(self, "Banner ad loaded.", &AdmobAds::OnAdLoadedEvent); };
    banner.OnBannerAdLoadFailed += [self](const LoadAdError& error) {
        PrintStatusFrom(self, "Banner ad failed to load with error: " + error.GetMessage(), &AdmobAds::OnAdFailedToLoadEvent);
    };
    banner.OnAdFullScreenContentOpened += [self] { PrintStatusFrom(self, "Banner ad opening.", &AdmobAds::OnAdOpeningEvent); };
    banner.OnAdFullScreenContentClosed += [self] { PrintStatusFrom(self, "Banner ad closed.", &AdmobAds::OnAdClosedEvent); };
    banner.OnAdPaid += [self](const AdValue& value) { PrintStatusFrom(self, PaidLine("Banner ad received a paid event.", value)); };
}

// Shared ending of the full-screen loads. An error is looked at first, then a missing ad, and each
// ends with its own status line and leaves the stored handle as it was. Only a real ad reaches
// keep, which runs in a queued step with a live component, so it may change members freely.
template <class Ad>
void AdmobAds::LoadReport(const Ref<AdmobAds>& self, std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& error,
                          const LoadTexts& texts, std::function<void(AdmobAds&, std::shared_ptr<Ad>)> keep) {
    if (error) {
        PrintStatusFrom(self, std::string(texts.errorPrefix) + error->GetMessage());
        return;
    }
    if (!ad) {
        PrintStatusFrom(self, texts.noAd);
        return;
    }
    PrintStatusFrom(self, texts.loaded);
    // The captured shared_ptr keeps the ad alive until the step runs.
    MobileAds::ExecuteInUpdate([self, ad, keep] {
        AdmobAds* me = self.get();
        if (!me) {
            // Nobody is left to store the ad, so it is destroyed here and not merely dropped.
            ad->Destroy();
            return;
        }
        keep(*me, ad);
    });
}

// Banners ------------------------------------------------------------------------------------------

void AdmobAds::RequestBannerAd() {
    PrintStatus("Requesting Banner ad.");
    // Takes the old banner down before the new view replaces its handle, which is the only way
    // this class can reach it.
    DestroyBannerAd();
    bannerView = std::make_shared<BannerView>(BannerID, AdSize::Banner(), AdPosition::Top);
    // Subscribed before LoadAd so that the outcome of the load cannot be missed.
    SubscribeBanner(*bannerView);
    bannerView->LoadAd(CreateAdRequest());
}

void AdmobAds::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

// Hiding keeps the view, while this gives it up. With the handle cleared, a later hide or a second
// destroy does nothing.
void AdmobAds::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
}

void AdmobAds::RequestLargeBannerAd() {
    PrintStatus("Requesting Banner ad.");
    DestroyLargeBannerAd();
    // Has its own handle, so it can be up together with the top banner. Both use the texts and
    // listener lists of SubscribeBanner, so a listener cannot tell which of the two raised it.
    LargebannerView = std::make_shared<BannerView>(LargeBannerID, AdSize::MediumRectangle(), AdPosition::TopRight);
    SubscribeBanner(*LargebannerView);
    LargebannerView->LoadAd(CreateAdRequest());
}

void AdmobAds::HideLargeBannerAd() {
    if (LargebannerView) LargebannerView->Hide();
}

void AdmobAds::DestroyLargeBannerAd() {
    if (LargebannerView) LargebannerView->Destroy();
    LargebannerView.reset();
}

// Interstitial -------------------------------------------------------------------------------------

void AdmobAds::RequestAndLoadInterstitialAd() {
    // Static, so the load callback can use the texts without capturing them after this method has
    // returned.
    static constexpr LoadTexts kTexts{"Requesting Interstitial ad.", "Interstitial ad failed to load with error: ",
                                      "Interstitial ad failed to load.", "Interstitial ad loaded."};
    PrintStatus(kTexts.request);
    // The handle keeps pointing at the destroyed ad, which cannot be shown, until a new one loads.
    if (interstitialAd) interstitialAd->Destroy();
    Ref<AdmobAds> self(this);
    InterstitialAd::Load(AndroidInterstitalID, CreateAdRequest(),
                         [self](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error) {
                             LoadReport<InterstitialAd>(self, ad, error, kTexts, [](AdmobAds& me, std::shared_ptr<InterstitialAd> loaded) {
                                 // The handle is stored and the events subscribed in one queued
                                 // step, so no later step can show the ad before its events are
                                 // connected.
                                 me.interstitialAd = loaded;
                                 me.SubscribeFullScreen(*loaded, EventTexts{"Interstitial ad opening.", "Interstitial ad closed.",
                                                                            "Interstitial ad recorded an impression.",
                                                                            "Interstitial ad recorded a click.",
                                                                            "Interstitial ad failed to show with error: ",
                                                                            "Interstitial ad received a paid event."});
                             });
                         });
}

// A handle alone proves nothing, since it may point at a destroyed ad; CanShowAd decides.
bool AdmobAds::IsInterstitialLoaded() const { return interstitialAd && interstitialAd->CanShowAd(); }

void AdmobAds::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->CanShowAd()) {
        interstitialAd->Show();
    } else {
        // This only reports. No load is started here, so the caller has to request one.
        PrintStatus("Interstitial ad is not ready yet.");
    }
}

// Unlike the banner and app open versions, this keeps the handle, which is why the checks above
// also ask CanShowAd.
void AdmobAds::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

// Rewarded -----------------------------------------------------------------------------------------

void AdmobAds::RequestAndLoadRewardedAd() {
    static constexpr LoadTexts kTexts{"Requesting Rewarded ad.", "Rewarded ad failed to load with error: ",
                                      "Rewarded ad failed to load.", "Rewarded ad loaded."};
    PrintStatus(kTexts.request);
    // The previous rewarded ad is not destroyed first, so it stays in rewardedAd while the load
    // runs and also after a failed one.
    Ref<AdmobAds> self(this);
    RewardedAd::Load(AndroidRewardedVideoID, CreateAdRequest(), [self](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error) {
        LoadReport<RewardedAd>(self, ad, error, kTexts, [](AdmobAds& me, std::shared_ptr<RewardedAd> loaded) {
            me.rewardedAd = loaded;
            me.SubscribeFullScreen(*loaded, EventTexts{"Rewarded ad opening.", "Rewarded ad closed.", "Rewarded ad recorded an impression.",
                                                       "Rewarded ad recorded a click.", "Rewarded ad failed to show with error: ",
                                                       "Rewarded ad received a paid event."});
        });
    });
}

bool AdmobAds::isRewardedAdLoaded() const { return rewardedAd && rewardedAd->CanShowAd(); }

void AdmobAds::ShowRewardedAd() {
    // Without a network the call ends silently, with no status line.
    if (!Device::Current().IsNetworkReachable()) return;
    if (!rewardedAd) {
        PrintStatus("Rewarded ad is not ready yet.");
        return;
    }
    // Covers exceptions thrown by Show itself, which end as a log warning. A callback that runs
    // after Show has returned is outside this try.
    try {
        Ref<AdmobAds> self(this);
        // Queues two separate steps: the status line, which needs the component, and the grant,
        // which captures nothing. The amount appears only in the status line; GiveReward is called
        // without it.
        rewardedAd->Show([self](const Reward& reward) {
            PrintStatusFrom(self, "Rewarded ad granted a reward: " + fmt::format("{}", reward.Amount));
            // The player watched the video: the grant does not depend on this wrapper still being there.
            MobileAds::ExecuteInUpdate([] { RewardsScript::Instance()->GiveReward(); });
        });
    } catch (const std::exception&) {
        Log::Warning("Ad rewardvideoRequest Show issue");
    }
}

// Rewarded interstitial ----------------------------------------------------------------------------

void AdmobAds::RequestAndLoadRewardedInterstitialAd() {
    static constexpr LoadTexts kTexts{"Requesting Rewarded Interstitial ad.", "Rewarded intersitial ad failed to load with error: ",
                                      "Rewarded intersitial ad failed to load.", "Rewarded interstitial ad loaded."};
    PrintStatus(kTexts.request);
    // InitializeAds does not request this format, so this method has to be called before
    // ShowRewardedInterstitialAd can get past its null check.
    Ref<AdmobAds> self(this);
    RewardedInterstitialAd::Load(
        AndroidRewarededInterstitalID, CreateAdRequest(),
        [self](std::shared_ptr<RewardedInterstitialAd> ad, std::optional<LoadAdError> error) {
            LoadReport<RewardedInterstitialAd>(self, ad, error, kTexts, [](AdmobAds& me, std::shared_ptr<RewardedInterstitialAd> loaded) {
                me.rewardedInterstitialAd = loaded;
                me.SubscribeFullScreen(*loaded, EventTexts{"Rewarded intersitial ad opening.", "Rewarded intersitial ad closed.",
                                                           "Rewarded intersitial ad recorded an impression.",
                                                           "Rewarded intersitial ad recorded a click.",
                                                           "Rewarded intersitial ad failed to show with error: ",
                                                           "Rewarded intersitial ad received a paid event."});
            });
        });
}

void AdmobAds::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) {
        PrintStatus("Rewarded Interstitial ad is not ready yet.");
        return;
    }
    Ref<AdmobAds> self(this);
    // This callback reports the amount and does no more; the call to GiveReward belongs to
    // ShowRewardedAd.
    rewardedInterstitialAd->Show([self](const Reward& reward) {
        PrintStatusFrom(self, "Rewarded interstitial granded a reward: " + fmt::format("{}", reward.Amount));
    });
}

// App open -----------------------------------------------------------------------------------------

bool AdmobAds::IsAppOpenAdAvailable() const {
    // The null test must come first, as the next term uses the handle. The comparison is strict:
    // if the timeout were four hours, an ad stored at 10:00 would be available at 13:59 but not at
    // 14:00.
    return appOpenAd && appOpenAd->CanShowAd() && Device::Current().LocalNow() < appOpenExpireTime;
}

void AdmobAds::OnAppStateChanged(AppState state) { AppStateReport(Ref<AdmobAds>(this), state); }

// Every state change is logged, but only a return to the foreground tries to show an ad.
// ShowAppOpenAd checks availability itself, so coming back before the load has finished shows
// nothing.
void AdmobAds::AppStateReport(const Ref<AdmobAds>& self, AppState state) {
    Log::Info(std::string("App State is ") + AppStateName(state));
    MobileAds::ExecuteInUpdate([self, state] {
        AdmobAds* me = self.get();
        if (me && state == AppState::Foreground) me->ShowAppOpenAd();
    });
}

void AdmobAds::RequestAndLoadAppOpenAd() {
    static constexpr LoadTexts kTexts{"Requesting App Open ad.", "App open ad failed to load with error: ", "App open ad failed to load.",
                                      "App Open ad loaded. Please background the app and return."};
    PrintStatus(kTexts.request);
    // Clears the handle too, so no app open ad is available until this load succeeds.
    DestroyAppOpenAd();
    Ref<AdmobAds> self(this);
    AppOpenAd::Load(AndroidAppOpenID, ScreenOrientation::LandscapeLeft, CreateAdRequest(),
                    [self](std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error) {
                        LoadReport<AppOpenAd>(self, ad, error, kTexts, [](AdmobAds& me, std::shared_ptr<AppOpenAd> loaded) {
                            me.appOpenAd = loaded;
                            // The lifetime counts from the step that stores the ad, not from the
                            // request, and uses the same local clock that IsAppOpenAdAvailable
                            // reads.
                            me.appOpenExpireTime = Device::Current().LocalNow() + APPOPEN_TIMEOUT;
                            me.SubscribeFullScreen(*loaded, EventTexts{"App open ad opened.", "App open ad closed.",
                                                                       "App open ad recorded an impression.",
                                                                       "App open ad recorded a click.",
                                                                       "App open ad failed to show with error: ",
                                                                       "App open ad received a paid event."});
                        });
                    });
}

void AdmobAds::DestroyAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
}

// Quiet when nothing is available, since it also runs on returns to the foreground that no one
// asked an ad for. It does not replace an expired ad; that takes a new RequestAndLoadAppOpenAd.
void AdmobAds::ShowAppOpenAd() {
    if (IsAppOpenAdAvailable()) appOpenAd->Show();
}

// Tools --------------------------------------------------------------------------------------------

void AdmobAds::OpenAdInspector() {
    PrintStatus("Opening Ad inspector.");
    Ref<AdmobAds> self(this);
    // The error is optional, and an empty one means the inspector opened.
    MobileAds::OpenAdInspector([self](std::optional<AdInspectorError> error) {
        if (error)
            PrintStatusFrom(self, "Ad inspector failed to open with error: " + error->GetMessage());
        else
            PrintStatusFrom(self, "Ad inspector opened successfully.");
    });
}

void AdmobAds::LoadUmpScene() { engine().scenes().Load("GoogleUmpScene"); }
