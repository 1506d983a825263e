#pragma once
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"

// Every test starts with an empty scene and time at zero. The engine's reset runs the reset hook of every
// module that keeps state between tests (the player data, the caches, the server client, the message
// centre, ...), so a fixture clears by hand only what is its own.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    static void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Step(dt); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    // What the engine's reset keeps, being the process's own rather than a run's: the folders, the
    // settings, the preferences and the clock.
    static void ResetProcessState() {
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Clock::ResetForTests();
    }
};
