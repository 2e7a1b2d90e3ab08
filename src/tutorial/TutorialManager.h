#pragma once
// First-run guidance: pointing hands that advance one step per call, a one-line instruction
// bar, the guide paths to the mart and to the forecourt, and the marker on the pump nozzle.
// It runs while "ShowTutorial" reads 1; the first fuelling ends it for good.
#include <string>
#include <vector>

#include "core/Game.h"

namespace rs {
class Text;
}

class TutorialManager : public Component {
public:
    std::vector<Ref<GameObject>> Hands;
    Ref<GameObject> HighlightObj;
    int index = 0;
    std::vector<std::string> HelpTexts;
    // Published when it starts: nothing may reach it while the scene is being created.
    static inline Ref<TutorialManager> instance;
    Ref<GameObject> NotificationBar;
    Ref<rs::Text> NotifText;
    int NotifIndex = 0;
    Ref<GameObject> GasStationPath;
    Ref<GameObject> MarketPath;
    Ref<GameObject> NozzleObj;
    // The first instruction, before any hand: the computer is out of sight of the first view.
    std::string StartNotification;
    // 1 once the first customer's counter hint was given; kept for the whole run, across scenes.
    static inline int TutorialCounter = 0;

    void Start() override;

    void ShowHelp();
    void ShowNotification(std::string obj);
    void GasStationDemo();
    void TutorialComplete();
};
