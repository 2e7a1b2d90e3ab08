#pragma once
// The computer's fuel panel: choose an amount, see its price, buy it; the litres are booked at
// once and the tanker is sent.
#include "core/Game.h"

namespace rs {
class Text;
class FillImage;
}  // namespace rs

class FuelSupplyController : public Component {
public:
    // Published when created.
    static inline Ref<FuelSupplyController> instance;

    float TotalCapacity = 500.0f;
    float FuelAvailable = 0.0f;
    Ref<rs::Text> AddFuelText;

private:
    int AddFuel = 100;

public:
    float FuelToPurchase = 0.0f;
    Ref<rs::FillImage> FuelFillAmount;
    Ref<rs::Text> PriceToPay;
    int priceToPay = 0;
    Ref<rs::Text> FuelAvailableText;
    Ref<GameObject> RefillButton;
    Ref<GameObject> InProgressNotif;

    static constexpr int kMaxAmount = 400;
    static constexpr int kMinAmount = 10;
    static constexpr int kAmountStep = 10;
    static constexpr int kOpeningAmount = 100;

    void Awake() override { instance = this; }
    void OnEnable() override;

    void AddMoreFuel();
    void Minus();
    void FuelSetButtonPressed(int fuel);
    void RefillButtonPressed();

    int amount() const { return AddFuel; }
    // Coins for `litres`: the whole part of the single-precision product with 0.45, plus the
    // whole litres.
    static int PriceFor(float litres);

private:
    void SetPrice();
    void FuelReFill();
    void ClickSound();
};
