#pragma once
// The control protocol's `interact`: turns the player's view onto `object` and uses it as
// the use control would. Returns an empty string on success, otherwise why it could not
// (no player, out of reach, something in the way, not an interactable).
#include <string>

namespace rs {

class GameObject;

std::string InteractWith(GameObject& object);

}  // namespace rs
