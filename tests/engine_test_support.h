#pragma once
// A fresh engine on the manual clock per test, plus a component that records its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace rs::testing {

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // declared first: outlives the engine's teardown hooks
    Engine engine{EngineOptions{}};
};

// Appends "<name>.<hook>" to a shared journal for every hook it receives.
class Recorder : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace rs::testing
