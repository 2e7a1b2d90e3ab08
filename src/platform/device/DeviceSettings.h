#pragma once
// What the device services answer on this machine, from data/device.json. The built-in
// values are a desktop's: the phone-only settings (screen sleep, the iOS platform) only matter
// to code that asks for them.
#include <filesystem>
#include <string>

namespace rs {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer };
const char* RuntimePlatformName(RuntimePlatform platform);

// Screen sleep settings, as seconds or one of these.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

struct DeviceSettings {
    // app
    std::string packageId = "com.roadsidestudio.roadside";
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    // device
    std::string model;  // non-empty: answered as the model name, the file is not read
    std::string modelFile = "/sys/class/dmi/id/product_name";
    std::string modelFallback = "Linux Desktop";
    bool networkReachable = true;
    // display
    int vSyncCount = 1;
    int targetFrameRate = -1;  // -1: as fast as vsync allows
    int sleepTimeout = SleepTimeout::SystemSetting;
    // links
    std::string storeBase = "https://play.google.com";
    std::string developerId = "Roadside Studio";
    std::string storeLanguage = "en";
    std::string storeCountry = "US";
    std::string privacyPolicy = "https://roadside-studio.example/privacy-policy.html";

    // The built-in values overlaid with the file's; problems are logged, never fatal.
    static DeviceSettings Load(const std::filesystem::path& path);
    // data/device.json of the source tree.
    static std::filesystem::path DefaultPath();
};

}  // namespace rs
