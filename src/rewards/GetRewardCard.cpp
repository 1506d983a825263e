/*
 * Builds a small card for one reward and fills it in when it starts. Make creates the parts,
 * leaves frames and glow hidden and stores the reward; Start reads it, shows either a currency
 * amount or an item with frame, icon and count, and then schedules the glow.
 */
#include "rewards/GetRewardCard.h"

#include <string>

#include "data/GameData.h"
#include "engine/Format.h"
#include "engine/Resources.h"
#include "shell/WindowRegistry.h"

void GetRewardCard::Start() {
    const std::string digits = std::to_string(data.item_id);
    // Ids of more than three digits are cut to their category, so 10105 becomes 101.
    const int key = digits.size() > 3 ? std::stoi(digits.substr(0, 3)) : data.item_id;
    // These two keys are shown as amounts with grouped digits, 12500 as 12,500, and no quality
    // frame is switched on for them.
    if (key == 800 || key == 900) {
        if (num) num->SetText(engine::Format("{0:N0}", data.count));
    } else {
        const auto& items = GameData::GetInstance()->ItemData;
        auto it = items.find(key);
        const int quality = it != items.end() ? static_cast<int>(it->second.quality) : 0;
        // Qualities 1, 2 and 3 pick green, blue and yellow; anything else, including the 0 of an
        // item not in the table, picks red.
        engine::GameObject* shown = quality == 1 ? green : quality == 2 ? blue : quality == 3 ? yellow : red;
        for (engine::GameObject* go : {green, blue, yellow, red})
            if (go) go->SetActive(go == shown);
        if (img) img->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(key)));
        if (num) num->SetText("x" + std::to_string(data.count));
    }
    Invoke("ShowEff", 0.2f, [this] { ShowEff(); });
}

void GetRewardCard::ShowEff() {
    if (eff) eff->SetActive(true);
}

GetRewardCard* GetRewardCard::Make(engine::Transform* parent, const RewardData& reward) {
    engine::RectTransform* rt = WindowFactory::AddRect("rewardCard", parent, {200, 200});
    auto* card = rt->gameObject()->AddComponent<GetRewardCard>();
    // Set as soon as the component exists, because Start takes the id and count from here.
    card->data = reward;
    card->bg = WindowFactory::AddImage("bg", rt, {200, 200}, engine::Color(0.2f, 0.2f, 0.25f));
    card->bg->SetRaycastTarget(false);
    const engine::Color colours[4] = {engine::Color(0.3f, 0.7f, 0.3f), engine::Color(0.25f, 0.5f, 0.9f),
                                      engine::Color(0.95f, 0.75f, 0.2f), engine::Color(0.85f, 0.25f, 0.25f)};
    engine::GameObject** frames[4] = {&card->green, &card->blue, &card->yellow, &card->red};
    const char* names[4] = {"green", "blue", "yellow", "red"};
    for (int q = 0; q < 4; ++q) {
        engine::Image* frame = WindowFactory::AddImage(names[q], rt, {200, 200}, colours[q]);
        frame->SetRaycastTarget(false);
        // Hidden until Start shows the one that fits; for keys 800 and 900 all four stay hidden.
        frame->gameObject()->SetActive(false);
        *frames[q] = frame->gameObject();
    }
    card->img = WindowFactory::AddImage("img", rt, {150, 150});
    card->img->rectTransform()->SetAnchoredPosition({0, 15});
    card->img->SetRaycastTarget(false);
    if (reward.item_id == 800) WindowFactory::SetPicture(card->img, "ui/coin");
    if (reward.item_id == 900) WindowFactory::SetPicture(card->img, "ui/cash");
    card->num = WindowFactory::AddText("num", rt, {200, 50}, 34);
    card->num->rectTransform()->SetAnchoredPosition({0, -70});
    card->eff = WindowFactory::AddImage("eff", rt, {220, 220}, engine::Color(1, 1, 0.7f, 0.25f))->gameObject();
    card->eff->GetComponent<engine::Image>()->SetRaycastTarget(false);
    card->eff->SetActive(false);
    return card;
}
