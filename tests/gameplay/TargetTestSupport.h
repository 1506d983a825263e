#pragma once
// Scene helpers for target tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "gameplay/Target.h"

// Instantiates "prefab/Target/<name>" at a world position; its Target assembles at the next frame.
inline Target* SpawnTarget(const std::string& name, const engine::Vector3& at = engine::Vector3::zero()) {
    auto asset = engine::Resources::Load("prefab/Target/" + name);
    EXPECT_NE(asset, nullptr) << name;
    if (!asset) return nullptr;
    engine::GameObject* go = engine::Instantiate(asset);
    if (!go) return nullptr;
    go->transform()->SetPosition(at);
    return go->GetComponent<Target>();
}
