#pragma once
// The gun screen: one gun shown at a time with its four rating bars, bought with the level
// mode's coins after a confirmation, and played with.
#include <memory>
#include <vector>

#include "core/Game.h"
#include "core/GameData.h"
#include "platform/render/Camera.h"
#include "platform/ui/FillImage.h"
#include "platform/ui/Text.h"

class VehicleLockController;

class VehicleSelection : public Component {
public:
    std::vector<Ref<GameObject>> vehicles;
    Ref<GameObject> nextButton, prevButton;
    Ref<GameObject> areYouSureScreen, notEnoughCoinsScreen;
    Ref<GameObject> customizeButton, unlockButton;
    Ref<rs::Text> coinsText;
    Ref<rs::Text> gemsText;
    Ref<rs::Camera> mainCamera;
    std::vector<Ref<GameObject>> Panels;
    Ref<GameObject> store;
    int currentIndex = 0;
    std::shared_ptr<GameData> gData;
    Ref<rs::FillImage> Accuracy, Strength, Pressure, Size;

    void OnEnable() override;
    void Start() override;
    void Update() override { ShowCoins(); }

    void GunSelectionButtonPressed(int index);
    void PurchaseVehicle();
    void YesPressed();
    void NoPressed();
    void OkPressed();
    void PlayButtonPressed();
    void WatchVideoAd();
    void ExitButtonPressed();
    void BackButtonPressed();

    // The shown gun's lock, or nullptr.
    VehicleLockController* Shown() const;

private:
    void ShowCoins();
    void ShowOnly(int index);
};
