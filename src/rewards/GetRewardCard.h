#pragma once
// A card of the reward list (GetRewardWindow, the mail attachments): coins (800) and cash (900) read their
// amount with thousands separators on their own picture; an equipment item (its category: the id's first
// three digits) shows its picture on its quality's background and "x" with the count. Fills itself before
// its first frame; its appear effect shows 0.2 s later.
#include "data/RewardData.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class GetRewardCard : public engine::MonoBehaviour {
public:
    engine::Image* bg = nullptr;
    engine::Image* img = nullptr;
    engine::Text* num = nullptr;
    engine::GameObject* green = nullptr;
    engine::GameObject* blue = nullptr;
    engine::GameObject* yellow = nullptr;
    engine::GameObject* red = nullptr;
    engine::GameObject* eff = nullptr;
    RewardData data;

    // A card under the parent, its data set; the coin and cash cards carry their pictures.
    static GetRewardCard* Make(engine::Transform* parent, const RewardData& reward);

    void Start() override;
    void ShowEff();
};
