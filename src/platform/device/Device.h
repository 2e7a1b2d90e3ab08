#pragma once
// The app and device services of the running engine: web addresses, the package identifier,
// the device model, network reachability, quitting, vsync, frame rate and screen sleep.
// Main thread only.
//
// Opening a web address goes through WebAddress::IsSafe; a refused address is logged and
// never passed on. An accepted one is recorded (openedUrls) and, only when the device was
// installed with launchBrowser (the windowed executable), handed to the desktop's opener.
// An engine that was never given a Device (tests) gets one that only records.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceSettings.h"
#include "platform/device/StoreLinks.h"

namespace rs {

class Engine;
class UrlLauncher;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Device {
public:
    explicit Device(DeviceSettings settings = {}, bool launchBrowser = false);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // The running engine's device, created from data/device.json on first use.
    static Device& Current();
    // Gives `engine` its device, or reconfigures the one it has.
    static Device& Install(Engine& engine, DeviceSettings settings, bool launchBrowser);
    void Configure(DeviceSettings settings, bool launchBrowser);

    const DeviceSettings& settings() const { return settings_; }

    // App --------------------------------------------------------------------------------
    const std::string& identifier() const { return settings_.packageId; }
    RuntimePlatform platform() const { return settings_.platform; }
    void SetPlatform(RuntimePlatform platform) { settings_.platform = platform; }
    // Quits through the engine's quit path (end of the current frame).
    void Quit();

    // Device ---------------------------------------------------------------------------
    // The settings' model, else the first line of the DMI product name, else the fallback.
    const std::string& deviceModel();
    void SetDeviceModel(std::string model);
    NetworkReachability internetReachability() const;
    bool IsNetworkReachable() const { return settings_.networkReachable; }
    void SetNetworkReachable(bool reachable) { settings_.networkReachable = reachable; }

    // The local wall clock (the app-open ad's expiry); the shift lets tests and automation
    // live through hours in an instant, as a user changing the device clock would.
    std::chrono::system_clock::time_point LocalNow() const;
    void ShiftLocalClock(std::chrono::system_clock::duration by) { clockShift_ += by; }

    // Display: read by the window module. Out-of-range values are refused with a warning.
    int vSyncCount() const { return settings_.vSyncCount; }
    void SetVSyncCount(int count);
    int targetFrameRate() const { return settings_.targetFrameRate; }
    void SetTargetFrameRate(int fps);
    int sleepTimeout() const { return settings_.sleepTimeout; }
    void SetSleepTimeout(int timeout);

    // Web ----------------------------------------------------------------------------------
    // True when the address was accepted (and, when launching, the opener started).
    bool OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    bool launchesBrowser() const { return launcher_ != nullptr; }
    const StoreLinks& links() const { return links_; }
    // The store listing of the running app, read at the moment of the call.
    std::string StoreListingUrl() const { return links_.Listing(identifier()); }

private:
    DeviceSettings settings_;
    StoreLinks links_{settings_};
    std::unique_ptr<UrlLauncher> launcher_;
    std::vector<std::string> opened_;
    std::string model_;
    bool modelRead_ = false;
    std::chrono::system_clock::duration clockShift_{0};
};

}  // namespace rs
