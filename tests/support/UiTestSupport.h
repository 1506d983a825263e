#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/SpriteLook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// A root canvas that scales the 1080 x 1920 design screen.
inline engine::RectTransform* MakeCanvas(const char* name = "canvas") {
    engine::RectTransform* root = engine::UI::CreateObject(name);
    root->gameObject()->AddComponent<engine::Canvas>();
    root->gameObject()->AddComponent<engine::CanvasScaler>();
    return root;
}

// A `T` on a rect of `size` at anchored position `pos` under `parent`.
template <class T>
T* MakeWidget(const char* name, engine::Transform* parent, engine::Vector2 size = {100, 100},
              engine::Vector2 pos = {0, 0}) {
    engine::RectTransform* rt = engine::UI::CreateObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt->gameObject()->AddComponent<T>();
}

// A rect of `size` centred at screen point `center` (on a canvas of factor 1).
inline engine::RectTransform* MakeRect(const char* name, engine::Transform* parent, engine::Vector2 center,
                                       engine::Vector2 size) {
    engine::RectTransform* rt = engine::UI::CreateObject(name, parent);
    rt->SetSizeDelta(size);
    rt->SetPosition({center.x, center.y, 0});
    return rt;
}

// A sprite of `size` drawn as the sprite table's "draw" value `draw` (JSON text, SpriteLook.h); a look that
// cannot be read fails the test.
inline std::shared_ptr<engine::Sprite> LookSprite(const char* draw, engine::Vector2 size = {100, 100}) {
    engine::JsonValue value;
    std::string error;
    EXPECT_TRUE(engine::TryParseJson(draw, value, &error)) << error;
    auto look = engine::SpriteLook::Parse(value, error);
    EXPECT_NE(look, nullptr) << draw << ": " << error;
    auto sprite = std::make_shared<engine::Sprite>("look", "look", engine::Rect(0, 0, size.x, size.y));
    sprite->SetLook(std::move(look));
    return sprite;
}
