/*
 * Carries command-line choices into the device settings in two steps. Parsing fills a
 * DeviceOptions, and InstallDevice later loads the settings file, lays the given options over it
 * and installs the result, so the command line wins over the file.
 */
#include "platform/device/DeviceOptions.h"

#include <CLI/CLI.hpp>

#include "platform/device/Device.h"
#include "platform/engine/Log.h"

namespace rs {

// The callbacks keep a reference to `options` and run during parsing, so it must outlive the
// parse.
void RegisterDeviceOptions(CLI::App& app, DeviceOptions& options) {
    app.add_option("--device-settings", options.settingsFile, "Device settings file (default: data/device.json)");
    app.add_option_function<std::string>(
        "--device-model", [&options](const std::string& model) { options.model = model; },
        "Device model name the game reads");
    app.add_flag_callback(
        "--offline", [&options] { options.networkReachable = false; }, "Report no network connection");
    // Other names are refused while parsing, which is why InstallDevice can treat its last case as
    // LinuxPlayer.
    app.add_option_function<std::string>(
           "--platform", [&options](const std::string& p) { options.platform = p; },
           "Platform the game believes it runs on")
        ->check(CLI::IsMember({"LinuxPlayer", "Android", "IPhonePlayer"}));
}

Device& InstallDevice(Engine& engine, const DeviceOptions& options, bool launchBrowser) {
    DeviceSettings settings =
        DeviceSettings::Load(options.settingsFile.empty() ? DeviceSettings::DefaultPath() : std::filesystem::path(options.settingsFile));
    // An unset optional means the option was not given, and the file's value stays.
    if (options.model) settings.model = *options.model;
    if (options.networkReachable) settings.networkReachable = *options.networkReachable;
    if (options.platform) {
        if (*options.platform == "Android") settings.platform = RuntimePlatform::Android;
        else if (*options.platform == "IPhonePlayer") settings.platform = RuntimePlatform::IPhonePlayer;
        else settings.platform = RuntimePlatform::LinuxPlayer;
    }
    return Device::Install(engine, std::move(settings), launchBrowser);
}

}  // namespace rs
