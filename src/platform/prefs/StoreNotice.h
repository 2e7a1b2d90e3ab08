#pragma once
// A line across the top of every screen telling the player that progress is not being saved
// (the store could not be opened for writing). It survives scene loads.
#include <string>

namespace rs {

class Engine;
class GameObject;

// "progress cannot be saved: <why>"; the object is named "StoreNotice".
GameObject* ShowStoreNotice(Engine& engine, const std::string& why);

}  // namespace rs
