/*
 * Turns the device settings file into a DeviceSettings value. Load starts from the struct's own
 * defaults and lets a SettingsReader overwrite them field by field, so a field found nowhere keeps
 * its default. Platform and sleep timeout are written as words in the file and are translated
 * here.
 */
#include "platform/device/DeviceSettings.h"

#include "platform/device/DataRoot.h"
#include "platform/device/SettingsReader.h"
#include "platform/engine/Log.h"

namespace rs {

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new platform is not handled above.
    return "LinuxPlayer";
}

// Goes through DataRoot, so calling this before DataRoot::Choose makes the folder search run
// without a --data-root.
std::filesystem::path DeviceSettings::DefaultPath() { return DataRoot::File("device.json"); }

DeviceSettings DeviceSettings::Load(const std::filesystem::path& path) {
    DeviceSettings s;
    // The built-in name is fixed, so a settings file with another name still falls back to
    // device.json's copy.
    SettingsReader r(path, "device settings", "device.json");
    r.Read("app.packageId", s.packageId);
    std::string platform;
    if (r.Read("app.platform", platform)) {
        if (platform == "LinuxPlayer") s.platform = RuntimePlatform::LinuxPlayer;
        else if (platform == "Android") s.platform = RuntimePlatform::Android;
        else if (platform == "IPhonePlayer") s.platform = RuntimePlatform::IPhonePlayer;
        else r.WrongType("app.platform", "LinuxPlayer, Android or IPhonePlayer");
    }
    r.Read("device.model", s.model);
    r.Read("device.modelFile", s.modelFile);
    r.Read("device.modelFallback", s.modelFallback);
    r.Read("device.networkReachable", s.networkReachable);
    r.Read("display.vSyncCount", s.vSyncCount);
    r.Read("display.targetFrameRate", s.targetFrameRate);
    // Uses the raw node because the field may be text or a number. Seconds must be above 0 and
    // below 86400 * 365 = 31536000, so the cast to int cannot overflow.
    if (const auto* node = r.Find("display.sleepTimeout")) {
        if (node->is_string() && node->get<std::string>() == "never") s.sleepTimeout = SleepTimeout::NeverSleep;
        else if (node->is_string() && node->get<std::string>() == "system") s.sleepTimeout = SleepTimeout::SystemSetting;
        else if (node->is_number_integer() && node->get<long long>() > 0 && node->get<long long>() < 86400 * 365)
            s.sleepTimeout = static_cast<int>(node->get<long long>());
        else r.WrongType("display.sleepTimeout", "\"never\", \"system\" or a number of seconds");
    }
    r.Read("links.store", s.storeBase);
    r.Read("links.developerId", s.developerId);
    r.Read("links.language", s.storeLanguage);
    r.Read("links.country", s.storeCountry);
    r.Read("links.privacyPolicy", s.privacyPolicy);
    return s;
}

}  // namespace rs
