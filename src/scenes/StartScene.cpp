// "Start", the first scene: the title screen. It holds the objects that live for the whole
// run (the game manager, the saved-data manager) and loads the main menu behind the title.
#include "frontend/StartLoadingHandler.h"
#include "scenes/GameBoot.h"

namespace {

void BuildStart(Scene&) {
    GameBoot::CreateSurvivors();
    GameObject* handler = GameObject::Create("StartLoadingHandler");
    handler->AddComponent<StartLoadingHandler>();
}

const SceneRegistration registration("Start", BuildStart);

}  // namespace
