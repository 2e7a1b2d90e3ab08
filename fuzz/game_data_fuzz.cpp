// The "GameData" record as read back from the store: any text gives a record or a refusal,
// and a record that was read saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto record = GameData::ParseRestored(text, &why);
    if (!record) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    GameData saved;
    saved.PlayerSelected = record->PlayerSelected;
    saved.levelCompleted = record->levelCompleted;
    saved.Coins = record->Coins;
    const auto again = GameData::ParseRestored(saved.ToJson());
    if (!again || again->PlayerSelected != record->PlayerSelected || again->levelCompleted != record->levelCompleted ||
        again->Coins != record->Coins)
        std::abort();
    return 0;
}
