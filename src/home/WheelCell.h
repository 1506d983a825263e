#pragma once
// The two cells of the lucky wheels: WheelCell draws one of the ten sectors on the turning disc (the prize
// icon and its amount, a red frame for a legendary item), WheelItemCell one entry of the showcase beside the
// wheel (its picture, name and a background by quality).
#include <memory>

#include "data/ConfigRecords.h"
#include "data/RewardData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WheelCell : public engine::MonoBehaviour {
public:
    engine::Image* img = nullptr;
    engine::Text* num = nullptr;
    std::shared_ptr<engine::Sprite> coin;
    std::shared_ptr<engine::Sprite> cash;
    engine::GameObject* equipBg = nullptr;
    engine::GameObject* redEquipBg = nullptr;
    engine::Color equipColor = engine::Color(0.98f, 0.86f, 0.35f, 1);

    const RewardData& data() const { return data_; }
    void set_data(const RewardData& value) { data_ = value; }

    void Init();
    void Start() override { Init(); }

private:
    RewardData data_;
};

class WheelItemCell : public engine::MonoBehaviour {
public:
    engine::Image* bgImg = nullptr;
    engine::Text* itemName = nullptr;
    engine::Image* itemImg = nullptr;
    engine::GameObject* coinObj = nullptr;
    engine::GameObject* cashObj = nullptr;
    std::shared_ptr<engine::Sprite> greenSprite;
    std::shared_ptr<engine::Sprite> blueSprite;
    std::shared_ptr<engine::Sprite> yellowSprite;
    std::shared_ptr<engine::Sprite> redSprite;
    bool started = false;
    RewardData rData;
    Category ItemData;

    // Stores the entry and draws it now, or when the cell starts.
    void Fresh(const RewardData& entry);
    void Init();
    void Start() override;
};
