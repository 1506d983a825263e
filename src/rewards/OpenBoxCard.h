#pragma once
// A small card of the chest reveal's summary grid: the item's picture on its quality's background (coins
// and cash keep their own pictures) and "x" with the count. It is made hidden and fills itself the first
// time the summary shows it; its appear effect shows 0.2 s later.
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxReward.h"

class OpenBoxCard : public engine::MonoBehaviour {
public:
    engine::Image* bg = nullptr;
    engine::Image* img = nullptr;
    engine::Text* num = nullptr;
    engine::GameObject* green = nullptr;
    engine::GameObject* blue = nullptr;
    engine::GameObject* yellow = nullptr;
    engine::GameObject* red = nullptr;
    engine::GameObject* eff = nullptr;
    OpenBoxOneCard data;

    void Start() override;
    void ShowEff();
};
