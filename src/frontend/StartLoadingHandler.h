#pragma once
// The start screen: loads the main menu in the background and shows it after 9 s of real
// time at the earliest, while the loading bar fills over the same span.
#include <memory>

#include "core/Game.h"
#include "core/GameData.h"

namespace rs {
class FillImage;
}

class StartLoadingHandler : public Component {
public:
    std::shared_ptr<GameData> Gdata;
    Ref<rs::FillImage> LoadingLine;

    void Start() override;

private:
    Routine LoadMainMenu();
};
