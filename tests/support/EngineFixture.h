#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"

// Every test starts with an empty scene and time at zero.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }
    static void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Step(dt); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
};
