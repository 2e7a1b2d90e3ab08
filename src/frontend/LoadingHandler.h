#pragma once
// The loading screen between the menu and the station, both ways: opens the scene named by
// the game manager's SceneName after 15 s ("GamePlay") or 12 s ("MainManu") of real time at
// the earliest, filling the bar over that span; any other name opens nothing.
#include <memory>
#include <string>

#include "core/Game.h"
#include "core/GameData.h"

namespace rs {
class FillImage;
class Text;
}  // namespace rs

class LoadingHandler : public Component {
public:
    std::shared_ptr<GameData> Gdata;
    Ref<rs::FillImage> LoadingLine;
    Ref<rs::Text> sceneName;

    void Start() override;

private:
    Routine LoadNextScene();
};
