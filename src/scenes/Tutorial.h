#pragma once
// The first-run guidance objects: the tutorial manager with its pointing hands and instruction
// bar, the highlight on the computer, the guide paths to the mart and to the forecourt (arrow
// markers with a glowing arrow), and the marker on the pump nozzle. The guide paths and the
// hands hide with the manager once the tutorial is over; the instruction bar is its own screen
// element, since the delivery line is also written after the tutorial.
#include <string>
#include <vector>

#include "core/Game.h"
#include "scenes/TutorialSettings.h"

class TutorialManager;
class UI_Manager;

struct TutorialPlaces {
    std::vector<glm::vec3> marketRoute;      // from the player's start to the mart's computer
    std::vector<glm::vec3> gasStationRoute;  // from the mart to the pump
    glm::vec3 computer{0.0f};                // the computer at the counter
    glm::vec3 nozzle{0.0f};                  // the pump nozzle at rest
};

// Arrow markers every `spacing` metres along a route, first and last point included.
std::vector<glm::vec3> TutorialMarkerPlaces(const std::vector<glm::vec3>& route, float spacing);

// A guide path along `route`: arrow markers on the ground and a glowing arrow running along them.
GameObject* GuidePath(const std::string& name, GameObject* parent, const std::vector<glm::vec3>& route, float spacing);

// Builds the guidance in the active scene; call inside the scene's build.
TutorialManager* BuildTutorial(const TutorialPlaces& places, const TutorialSettings& settings = TutorialSettings::Load());
