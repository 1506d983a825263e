/*
 * Draws wheel prizes from RewardData by two routes: ids 800 and 900 are coin and cash with an
 * amount, and other ids are items whose look comes from the id and GameData's ItemData. WheelCell
 * draws what set_data left when Init runs, so new data needs another Init, while
 * WheelItemCell::Fresh redraws by itself once started.
 */
#include "home/WheelCell.h"

#include <string>

#include "data/GameData.h"
#include "engine/Format.h"
#include "engine/Localization.h"

namespace {

void Shown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void WheelCell::Init() {
    if (data_.item_id == 800 || data_.item_id == 900) {
        if (img) img->SetSprite(data_.item_id == 800 ? coin : cash);
        Shown(equipBg, false);
        Shown(redEquipBg, false);
        if (num) {
            num->SetColor(engine::Color(1, 1, 1, 1));
            num->SetText(engine::Format("{0:N0}", data_.count));
        }
        return;
    }
    const std::string digits = std::to_string(data_.item_id);
    // The first three digits pick both the icon and the table row: 101205 gives "icon/101" and row
    // 101.
    const std::string category = digits.substr(0, 3);
    if (num) {
        num->SetColor(equipColor);
        num->SetText("X" + std::to_string(data_.count));
    }
    if (img) img->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + category));
    const auto& items = GameData::GetInstance()->ItemData;
    auto row = items.find(std::stoi(category));
    // Quality 4 and above gets the red background; lower quality or a missing row gets the plain
    // one.
    const bool legend = row != items.end() && static_cast<int>(row->second.quality) > 3;
    Shown(redEquipBg, legend);
    Shown(equipBg, !legend);
}

void WheelItemCell::Fresh(const RewardData& entry) {
    rData = entry;
    // Before Start the entry is only stored, and Start draws it.
    if (started) Init();
}

void WheelItemCell::Start() {
    started = true;
    Init();
}

void WheelItemCell::Init() {
    if (rData.item_id == 800 || rData.item_id == 900) {
        Shown(coinObj, rData.item_id == 800);
        Shown(cashObj, rData.item_id == 900);
        if (itemImg) itemImg->gameObject()->SetActive(false);
        if (itemName) itemName->SetText(engine::Format("{0:N0}", rData.count));
        if (bgImg) bgImg->SetSprite(yellowSprite);
        return;
    }
    const auto& items = GameData::GetInstance()->ItemData;
    // Looks up the whole id, unlike WheelCell. An unknown id resets ItemData, so the previous
    // entry's name cannot linger.
    auto row = items.find(rData.item_id);
    ItemData = row != items.end() ? row->second : Category{};
    Shown(coinObj, false);
    Shown(cashObj, false);
    if (itemImg) {
        // Shown again because an earlier coin or cash entry may have hidden it.
        itemImg->gameObject()->SetActive(true);
        itemImg->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(rData.item_id)));
    }
    if (itemName) itemName->SetText(engine::LocalizationManager::GetTranslation(ItemData.name));
    const int quality = static_cast<int>(ItemData.quality);
    if (bgImg)
        bgImg->SetSprite(quality == 1 ? greenSprite : quality == 2 ? blueSprite : quality == 3 ? yellowSprite : redSprite);
}
