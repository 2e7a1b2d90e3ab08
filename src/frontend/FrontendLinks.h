#pragma once
// What the front end asks of the sound manager, the ad handler and the device. Each call goes
// straight to its owner, through that owner's instance slot.
#include <string>

#include "core/Game.h"

class FrontendLinks {
public:
    // The click of an ordinary button: the clip holder's ButtonClick.
    static void Click();
    static void PlayMenuMusic();
    static void StopMenuMusic();
    static void ShowBannerOnTop();
    static void ShowLargeBanner();
    static void OpenPrivacyPolicy();
    static void OpenDeveloperPage();
    static void OpenStoreListing();
    static void Quit();
};
