// "Loading": the screen between the menu and the station, in both directions.
#include "frontend/LoadingHandler.h"

namespace {

void BuildLoading(Scene&) {
    GameObject* handler = GameObject::Create("LoadingHandler");
    handler->AddComponent<LoadingHandler>();
}

const SceneRegistration registration("Loading", BuildLoading);

}  // namespace
