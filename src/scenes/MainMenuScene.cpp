// "MainManu": the main menu, its settings and exit panels and its rate-us dialog.
#include "frontend/MainMenuRateUsHandler.h"
#include "frontend/MainMenueHandler.h"

namespace {

GameObject* Panel(const char* name, bool active) {
    GameObject* panel = GameObject::Create(name);
    panel->SetActive(active);
    return panel;
}

Template RateUsDialog() {
    return Template("Rateusdialogue", [](GameObject& root) {
        GameObject::Create("RateUsYesPressed", &root);
        GameObject::Create("RateUsNoPressed", &root);
    });
}

void BuildMainMenu(Scene&) {
    GameObject* handlerObject = GameObject::Create("MainMenueHandler");
    auto* menu = handlerObject->AddComponent<MainMenueHandler>();
    menu->MainMenu = Panel("MainMenu", true);
    GameObject* settings = Panel("SettingPanal", false);
    menu->SettingPanal = settings;
    menu->SOn = GameObject::Create("SOn", settings);
    menu->SOf = GameObject::Create("SOf", settings);
    menu->SOf->SetActive(false);
    menu->MOn = GameObject::Create("MOn", settings);
    menu->MOf = GameObject::Create("MOf", settings);
    menu->MOf->SetActive(false);
    menu->ExitPanal = Panel("ExitPanal", false);
    menu->GunSelection = Panel("GunSelection", false);

    GameObject* rateObject = GameObject::Create("MainMenuRateUsHandler");
    auto* rate = rateObject->AddComponent<MainMenuRateUsHandler>();
    rate->RateUsPrefeb = RateUsDialog();
}

const SceneRegistration registration("MainManu", BuildMainMenu);

}  // namespace
