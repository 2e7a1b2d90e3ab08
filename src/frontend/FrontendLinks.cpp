/*
 * Forwards each front-end request to the sound manager, ad handler or device, fetching the owner
 * afresh on every call and keeping no state. Which owners take part is settled at compile time: a
 * macro is defined for each header that is found, and a method whose macro is missing compiles to
 * an empty body, so callers need no checks of their own. The sound and ad instances are
 * dereferenced directly and must exist before the first call.
 */
#include "frontend/FrontendLinks.h"

#if __has_include("audio/SoundManager.h")
#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#define FRONTEND_HAS_SOUND 1
#endif
#if __has_include("ads/AdsHandler.h")
#include "ads/AdsHandler.h"
#define FRONTEND_HAS_ADS 1
#endif
#if __has_include("platform/device/Device.h")
#include "platform/device/Device.h"
#define FRONTEND_HAS_DEVICE 1
#endif

void FrontendLinks::Click() {
#ifdef FRONTEND_HAS_SOUND
    SoundManager::Instance()->ButtonSoundPlay(AudioClipsSource::Instance->ButtonClick);
#endif
}

void FrontendLinks::PlayMenuMusic() {
#ifdef FRONTEND_HAS_SOUND
    SoundManager::Instance()->PlayBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
#endif
}

void FrontendLinks::StopMenuMusic() {
#ifdef FRONTEND_HAS_SOUND
    SoundManager::Instance()->StopBackgroundMusic(AudioClipsSource::Instance->MainMenuClip);
#endif
}

void FrontendLinks::ShowBannerOnTop() {
#ifdef FRONTEND_HAS_ADS
    AdsHandler::Instance->ShowBannerOnTop();
#endif
}

void FrontendLinks::ShowLargeBanner() {
#ifdef FRONTEND_HAS_ADS
    AdsHandler::Instance->ShowLargeBanner();
#endif
}

void FrontendLinks::OpenPrivacyPolicy() {
#ifdef FRONTEND_HAS_DEVICE
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.links().PrivacyPolicy());
#endif
}

void FrontendLinks::OpenDeveloperPage() {
#ifdef FRONTEND_HAS_DEVICE
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.links().DeveloperPage());
#endif
}

void FrontendLinks::OpenStoreListing() {
#ifdef FRONTEND_HAS_DEVICE
    rs::Device& device = rs::Device::Current();
    device.OpenURL(device.StoreListingUrl());
#endif
}

void FrontendLinks::Quit() {
#ifdef FRONTEND_HAS_DEVICE
    rs::Device::Current().Quit();
#else
    // Quitting has a fallback where the other calls do nothing: the engine is asked to stop
    // instead.
    Engine::Current().Quit();
#endif
}
