#pragma once
// Command-line overrides of the device settings, for the executable:
//   RegisterDeviceOptions(app, deviceOptions);      // before app.parse
//   InstallDevice(engine, deviceOptions, !headless); // after the engine exists
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace rs {

class Device;
class Engine;

struct DeviceOptions {
    std::string settingsFile;               // empty: data/device.json
    std::optional<std::string> model;       // --device-model
    std::optional<bool> networkReachable;   // --offline
    std::optional<std::string> platform;    // --platform
};

void RegisterDeviceOptions(CLI::App& app, DeviceOptions& options);
// Loads the settings file, applies the overrides and gives the engine its Device.
// `launchBrowser` lets OpenURL start the desktop's opener (the windowed game only).
Device& InstallDevice(Engine& engine, const DeviceOptions& options, bool launchBrowser);

}  // namespace rs
