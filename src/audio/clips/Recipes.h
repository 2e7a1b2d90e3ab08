#pragma once
// The game's sounds, each made by the synthesiser from a recipe of its own. The clip table
// (GameClips.cpp) gives every recipe its name, level and use.
#include "platform/audio/Synth.h"
#include "platform/audio/Tune.h"

namespace GameRecipes {

using rs::synth::Stereo;

// Cues of the interface and the station.
Stereo ButtonClick();
Stereo SpecialCue();
Stereo CoinChime();
Stereo NegativeBuzz();
Stereo FillComplete();
Stereo PickUp();
Stereo PutBack();
Stereo CarLeavingAngry();
Stereo NotificationChime();
Stereo MoneyArrives();
Stereo LevelUp();
// The mart.
Stereo DoorChime();
Stereo ReceiptPrinter();
Stereo CustomerServed();
Stereo CashRegister();
// The car wash.
Stereo ShutterRolling();
Stereo Splash();
Stereo Celebration();

// Seamless loops.
Stereo FuelFillingLoop();
Stereo WaterJetLoop();
Stereo StationAmbienceLoop();

// Music.
rs::Tune MenuTune();
rs::Tune WinningTune();
rs::Tune StationTune();

}  // namespace GameRecipes
