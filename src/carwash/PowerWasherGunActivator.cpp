#include "carwash/PowerWasherGunActivator.h"

#include "carwash/CarWashStationManager.h"
#include "carwash/GamePlayHandler.h"
#include "economy/UI_Manager.h"
#include "platform/interaction/FirstPersonPlayer.h"

namespace {

// Moves a walker and keeps its own view state in step, or its next look would snap back.
void PlaceWalker(GameObject& walker, const glm::vec3& position, const glm::quat& rotation) {
    walker.transform().SetPosition(position);
    walker.transform().SetRotation(rotation);
    for (auto* fp : walker.GetComponentsInChildren<rs::FirstPersonPlayer>(true))
        fp->SetView(Transform::ToEuler(rotation).y, fp->pitch());
}

}  // namespace

void PowerWasherGunActivator::activate() {
    ActivateInteractable::activate();
    UI_Manager& hud = *UI_Manager::instance;
    hud.BlackOut->SetActive(true);
    ZellInteractionManager->SetActive(false);
    ZELL_Player->SetActive(false);
    PowerWasherPlayer->SetActive(true);
    hud.ZELL_UI->SetActive(false);
    hud.PowerWashUI->SetActive(true);
    PlaceWalker(*PowerWasherPlayer, ZELL_Player->transform().position(), ZELL_Player->transform().rotation());
    PutBack->SetActive(true);
    DummyGun->SetActive(false);
    isPowerWashPlayer = true;
    if (CarWashStationManager* manager = CarWashStationManager::Instance.get()) manager->WashingResumed();
}

void PowerWasherGunActivator::GunPutBack() {
    UI_Manager& hud = *UI_Manager::instance;
    hud.BlackOut->SetActive(true);
    if (GamePlayHandler* handler = GamePlayHandler::Instance.get(); handler && handler->waterSpray) handler->WashButtonPressed();
    PowerWasherPlayer->SetActive(false);
    hud.ZELL_UI->SetActive(true);
    hud.PowerWashUI->SetActive(false);

    Transform& root = PowerWasherPlayer->transform();
    if (root.childCount() > 0) {
        Transform& child = *root.GetChild(0);
        const glm::vec3 position = child.position();
        const glm::quat rotation = child.rotation();
        root.SetPosition(position);
        root.SetRotation(rotation);
        child.localPosition = glm::vec3(0.0f);
        child.localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    PlaceWalker(*ZELL_Player, root.position(), root.rotation());
    ZELL_Player->SetActive(true);
    ZellInteractionManager->SetActive(true);

    hud.CarWashCompleteButton->SetActive(false);
    // The zone goes away with the player inside it and tells no one it was left: its button
    // would stay, and a later tap would fetch the player back here.
    if (hud.PowerGunPutBackButton) hud.PowerGunPutBackButton->SetActive(false);
    PutBack->SetActive(false);
    DummyGun->SetActive(true);
    isPowerWashPlayer = false;
}
