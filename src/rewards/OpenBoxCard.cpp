/*
 * Fills a small card from its data when it starts and lights its effect shortly after.
 */
#include "rewards/OpenBoxCard.h"

#include "data/GameData.h"
#include "engine/Resources.h"

void OpenBoxCard::Start() {
    if (data.id != 800 && data.id != 900) {
        const auto& items = GameData::GetInstance()->ItemData;
        auto it = items.find(data.id);
        const int quality = it != items.end() ? static_cast<int>(it->second.quality) : 0;
        // Qualities 1, 2 and 3 map to green, blue and yellow; everything else is red, including
        // the 0 given to an id that ItemData lacks.
        engine::GameObject* shown = quality == 1 ? green : quality == 2 ? blue : quality == 3 ? yellow : red;
        for (engine::GameObject* go : {green, blue, yellow, red})
            if (go) go->SetActive(go == shown);
        if (img) img->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(data.id)));
    }
    if (num) num->SetText("x" + std::to_string(data.count));
    Invoke("ShowEff", 0.2f, [this] { ShowEff(); });
}

void OpenBoxCard::ShowEff() {
    if (eff) eff->SetActive(true);
}
