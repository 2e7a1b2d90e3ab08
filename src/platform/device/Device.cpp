/*
 * Holds the device state of one engine and answers questions about it from a DeviceSettings value.
 * Install and Current look the Device up in the engine and add one only when it has none, so the
 * engine owns it. Configure replaces the settings and drops the cached model name, while setters
 * change the settings in place after a range check. OpenURL runs each address through WebAddress
 * before recording it and, if there is a launcher, handing it on.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <fstream>

#include "platform/device/UrlLauncher.h"
#include "platform/device/WebAddress.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace rs {
namespace {

// Board makers leave these in the DMI table when they fill in nothing.
bool IsPlaceholderModel(const std::string& name) {
    static const char* kPlaceholders[] = {"To Be Filled By O.E.M.", "System Product Name", "Default string",
                                          "Not Applicable", "None"};
    for (const char* p : kPlaceholders)
        if (name == p) return true;
    return false;
}

// Gives an empty string for a file that won't open, a blank first line or a placeholder, which
// deviceModel takes as "try the fallback".
std::string ReadModelFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::string line;
    std::getline(in, line);
    std::string clean;
    // Keeps printable ASCII only. "  Model 5 \r" loses its carriage return here and its outer
    // spaces below: first is 2, the last non-space is 8, so 7 characters remain.
    for (char c : line)
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) clean += c;
    const auto first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    return IsPlaceholderModel(clean) ? std::string{} : clean;
}

}  // namespace

Device::Device(DeviceSettings settings, bool launchBrowser) { Configure(std::move(settings), launchBrowser); }

void Device::Configure(DeviceSettings settings, bool launchBrowser) {
    settings_ = std::move(settings);
    // The cached name came from the old settings, so the next deviceModel() call must work it out
    // again.
    modelRead_ = false;
    if (!launchBrowser) launcher_.reset();
    else if (!launcher_) launcher_ = std::make_unique<UrlLauncher>();
}

// Defined here because the header only forward-declares UrlLauncher, and unique_ptr needs the
// complete type to delete it.
Device::~Device() = default;

Device& Device::Current() {
    Engine& engine = Engine::Current();
    if (Device* device = engine.Get<Device>()) return *device;
    return engine.Add(std::make_unique<Device>(DeviceSettings::Load(DeviceSettings::DefaultPath()), false));
}

Device& Device::Install(Engine& engine, DeviceSettings settings, bool launchBrowser) {
    if (Device* existing = engine.Get<Device>()) {
        // Reconfiguring in place keeps references to the existing Device valid, along with its
        // opened addresses and clock shift.
        existing->Configure(std::move(settings), launchBrowser);
        return *existing;
    }
    return engine.Add(std::make_unique<Device>(std::move(settings), launchBrowser));
}

void Device::Quit() { Engine::Current().Quit(); }

const std::string& Device::deviceModel() {
    if (!modelRead_) {
        // The name is worked out once per configuration. If settings_.model is empty and the file
        // says "Default string", the result is settings_.modelFallback.
        modelRead_ = true;
        model_ = settings_.model;
        if (model_.empty()) model_ = ReadModelFile(settings_.modelFile);
        if (model_.empty()) model_ = settings_.modelFallback;
    }
    return model_;
}

void Device::SetDeviceModel(std::string model) {
    settings_.model = std::move(model);
    modelRead_ = false;
}

NetworkReachability Device::internetReachability() const {
    return settings_.networkReachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::chrono::system_clock::time_point Device::LocalNow() const { return std::chrono::system_clock::now() + clockShift_; }

void Device::SetVSyncCount(int count) {
    if (count < 0 || count > 4) {
        Log::Warning("A vsync count of {} is out of range (0 to 4); keeping {}", count, settings_.vSyncCount);
        return;
    }
    settings_.vSyncCount = count;
}

void Device::SetTargetFrameRate(int fps) {
    if (fps == 0 || fps < -1 || fps > 1000) {
        Log::Warning("A target frame rate of {} is out of range (-1, or 1 to 1000); keeping {}", fps, settings_.targetFrameRate);
        return;
    }
    settings_.targetFrameRate = fps;
}

void Device::SetSleepTimeout(int timeout) {
    // Accepts positive seconds and the two named values, -1 and -2; 0 and -3 are refused and the
    // old value stays.
    if (timeout == 0 || timeout < SleepTimeout::SystemSetting) {
        Log::Warning("A screen sleep timeout of {} is not valid; keeping {}", timeout, settings_.sleepTimeout);
        return;
    }
    settings_.sleepTimeout = timeout;
}

bool Device::OpenURL(const std::string& url) {
    std::string reason;
    if (!WebAddress::IsSafe(url, &reason)) {
        Log::Error("Refused to open the web address '{}': {}", WebAddress::Printable(url), reason);
        return false;
    }
    // Recorded before the launch, so an address stays in the list even if the launcher then
    // returns false.
    opened_.push_back(url);
    if (!launcher_) {
        Log::Info("Opening web address (not launched here): {}", url);
        return true;
    }
    Log::Info("Opening web address: {}", url);
    return launcher_->Launch(url);
}

}  // namespace rs
