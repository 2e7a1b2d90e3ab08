// One settings file, chosen at build time (SETTINGS_FILE), as the game loads it: any bytes
// give values (the file's where they are good, else the built-in copy's) and never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/engine/Log.h"

#if defined(SETTINGS_ADS)
#include "platform/ads/AdsConfig.h"
// Each branch pairs one loader's header with the file name it is given, and the same macro picks
// the checks in LLVMFuzzerTestOneInput. With none of them defined, SETTINGS_NAME is missing and
// File() does not compile.
#define SETTINGS_NAME "ads.json"
#elif defined(SETTINGS_DEVICE)
#include "platform/device/DeviceSettings.h"
#define SETTINGS_NAME "device.json"
#elif defined(SETTINGS_FORECOURT)
#include "scenes/GamePlaySettings.h"
#define SETTINGS_NAME "forecourt.json"
#elif defined(SETTINGS_HUD)
#include "scenes/StationHudSettings.h"
#define SETTINGS_NAME "hud.json"
#elif defined(SETTINGS_TUTORIAL)
#include "scenes/TutorialSettings.h"
#define SETTINGS_NAME "hud_tutorial.json"
#elif defined(SETTINGS_FRONTEND)
#include "frontend/FrontendTexts.h"
#define SETTINGS_NAME "frontend.json"
#endif

namespace {

const std::filesystem::path& File() {
    // The lambda runs on the first call only, so the log echo is turned off and the directory made
    // once per process. The process id in the name keeps fuzzers running side by side from writing
    // to the same file.
    static const std::filesystem::path file = [] {
        rs::Log::SetEcho(false);
        auto dir = std::filesystem::temp_directory_path() / ("roadside-settings-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / SETTINGS_NAME;  // the shipped name, so the built-in copy is the fallback
    }();
    return file;
}

// The device build only loads and checks nothing, which would leave this function unused there.
[[maybe_unused]] void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // Load opens it. Truncation keeps the tail of a longer earlier input out of this one.
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
#if defined(SETTINGS_ADS)
    const rs::AdsConfig c = rs::AdsConfig::Load(File());
    // Comparisons with NaN are false, so these ranges reject it as well.
    Check(c.fillRate >= 0.0 && c.fillRate <= 1.0 && c.rewardedSeconds >= 0.0 && c.rewardedSeconds <= 600.0);
#elif defined(SETTINGS_DEVICE)
    (void)rs::DeviceSettings::Load(File());
#elif defined(SETTINGS_FORECOURT)
    const GamePlaySettings s = GamePlaySettings::Load(File().string());
    Check(s.MaxCarsToSpawn >= 1 && s.MaxCarsToSpawn <= 3 && s.TotalCapacity >= 1.0f && s.TotalCapacity <= 100000.0f);
    Check(!s.cars.empty() && !s.presetAmounts.empty());
    for (const CarDesign& car : s.cars)
        for (float litres : car.fuelDemand) Check(litres >= 1.0f && litres <= 10000.0f && std::floor(litres) == litres);
#elif defined(SETTINGS_HUD)
    const StationHudSettings s = StationHudSettings::Load(File().string());
    for (const auto& [key, seconds] : s.selfClosingSeconds) Check(seconds >= 0 && seconds <= 3600);
#elif defined(SETTINGS_TUTORIAL)
    const TutorialSettings s = TutorialSettings::Load(File().string());
    // The lower bound alone would let infinity through, hence isfinite.
    Check(!s.hands.empty() && std::isfinite(s.markerSpacing) && s.markerSpacing >= 0.05f);
#elif defined(SETTINGS_FRONTEND)
    const FrontendTexts t = FrontendTexts::Load(File());
    Check(!t.tips().empty());
#endif
    return 0;
}
