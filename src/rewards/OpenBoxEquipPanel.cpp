/*
 * Shows an item card and plays its experience gain. Start works out the level, the starting
 * experience and the bar's target and schedules PlayExp, which runs the bar, the number and the
 * shake together; ExpArrived then freezes the shake and shows the upgrade mark if the threshold is
 * met. expStart, expToNext_ and atTop_ are set in Start and read by the later steps, so that order
 * has to hold. The small OpenBoxEquipExp component turns an animation event into a sound.
 */
#include "rewards/OpenBoxEquipPanel.h"

#include <algorithm>

#include "data/GameData.h"
#include "engine/Audio.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;

void OpenBoxEquipExp::eventSound() {
    if (audioSource && SoundManager::GetInstance()->isEffectOpen()) audioSource->Play();
}

bool OpenBoxEquipExp::OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent&) {
    if (functionName != "eventSound") return false;
    eventSound();
    return true;
}

// Ids below 200 go to the bow table, 200 to 299 to the arrow table and the rest to sights;
// ExpToNextOf repeats the same limits and must stay in step.
int OpenBoxEquipPanel::LevelRow(int categoryId) {
    GameData* game = GameData::GetInstance();
    if (categoryId < 200) return game->GetBowLevel(categoryId).id;
    if (categoryId < 300) return game->GetArrowLevel(categoryId).id;
    return game->GetSightLevel(categoryId).id;
}

namespace {

int ExpToNextOf(int categoryId) {
    GameData* game = GameData::GetInstance();
    if (categoryId < 200) return game->GetBowLevel(categoryId).exp_to_next;
    if (categoryId < 300) return game->GetArrowLevel(categoryId).exp_to_next;
    return game->GetSightLevel(categoryId).exp_to_next;
}

void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void OpenBoxEquipPanel::Start() {
    if (shakeAnim) {
        // Speed 0 at time 0 holds the shake on its first frame until PlayExp releases it.
        shakeAnim->SetSpeed(0.0f);
        shakeAnim->Play("ExpbgShock_anim", 0, 0.0f);
    }
    SetShown(upAble, false);
    GameData* game = GameData::GetInstance();
    if (auto it = game->ItemData.find(data.id); it != game->ItemData.end()) cate = it->second;
    if (auto it = game->OwnItemDic.find(data.id); it != game->OwnItemDic.end()) ownItem = it->second;

    const int quality = static_cast<int>(cate.quality);
    SetShown(redPar, quality == static_cast<int>(EquipQuality::Legend));
    SetShown(yellowPar, quality == static_cast<int>(EquipQuality::Epic));
    if (quality >= static_cast<int>(EquipQuality::Rare))
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("box_down_high", false));

    if (equipBg && quality >= 1 && quality <= static_cast<int>(bgs.size())) equipBg->SetSprite(bgs[quality - 1]);
    if (equip) equip->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(data.id)));
    if (numTxt) numTxt->SetText("x" + std::to_string(data.count));
    if (nameTxt) nameTxt->SetText(LocalizationManager::GetTranslation(cate.name));

    const std::string row = std::to_string(LevelRow(data.id));
    // The level is what follows the first three digits of the row id: 10112 gives 12, and an id of
    // three digits or fewer gives 0.
    level_ = row.size() > 3 ? std::stoi(row.substr(3)) : 0;
    if (levelTxt) levelTxt->SetText("Lv." + std::to_string(level_));

    // A given from wins even over first_get. Without either, the owned experience is taken to
    // include this card, so 30 owned with a count of 8 starts at 22.
    if (from >= 0)
        expStart = from;
    else if (data.first_get)
        expStart = 0;
    else
        expStart = std::max(0, ownItem.exp - data.count);
    SetShown(firstUnlock, data.first_get);

    expToNext_ = ExpToNextOf(data.id);
    // The test for a non-positive exp_to_next also keeps the divisions below from dividing by
    // zero.
    atTop_ = expToNext_ <= 0 || level_ >= cate.max_level;
    const std::string max = LocalizationManager::GetTranslation("MAX");
    if (atTop_) {
        if (expTxt) expTxt->SetText(expStart > 0 ? std::to_string(expStart) + "/" + max : max);
        expTail = "/" + max;
    } else {
        if (expTxt) expTxt->SetText(std::to_string(expStart) + "/" + std::to_string(expToNext_));
        expTail = "/" + std::to_string(expToNext_);
    }

    // A top level has nothing to fill towards: the bar stands full.
    const float fill = atTop_ ? 1.0f : static_cast<float>(expStart) / static_cast<float>(expToNext_);
    // Starting at 20 of 50 with a count of 10, the bar goes from 0.4 to 0.6; the target passes 1
    // when the gain overshoots.
    progressChangeTo =
        atTop_ ? 1.0f : static_cast<float>(expStart + data.count) / static_cast<float>(expToNext_);
    if (progress) progress->SetFillAmount(fill);
    SetShown(upAbleLight, !atTop_ && fill >= 1.0f);

    Invoke("PlayExp", kAnimateDelay, [this] { PlayExp(); });
}

void OpenBoxEquipPanel::PlayExp() {
    switch (cate.quality) {
        case EquipQuality::Legend: SetShown(redLight, true); break;
        case EquipQuality::Epic: SetShown(yellowLight, true); break;
        case EquipQuality::Rare: SetShown(blueLight, true); break;
        default: break;
    }
    // 0.2 s per unit, held between 0.2 and 2 s: a count of 3 takes 0.6 s and 15 takes 2 s.
    const float seconds = std::clamp(data.count * 0.2f, 0.2f, 2.0f);
    if (shakeAnim) {
        shakeAnim->SetSpeed(1.0f);
        shakeAnim->Play("ExpbgShock_anim", 0, 0.0f);
    }
    if (progress)
        if (auto* bar = progress->GetComponent<ProgressChange>()) bar->Change(progressChangeTo, seconds, nullptr);
    auto* counter = expTxt ? expTxt->GetComponent<NumberChange>() : nullptr;
    if (!counter) {
        ExpArrived();
        return;
    }
    // The count can end about 2.7 s after Start, later than a card in the batch reveal may live,
    // so the callback goes through a handle and does nothing once the card is gone.
    engine::Handle<OpenBoxEquipPanel> self(this);
    counter->Change(expStart, expStart + data.count, seconds, expTail, [self] {
        if (OpenBoxEquipPanel* card = self.Get()) card->ExpArrived();
    });
}

void OpenBoxEquipPanel::ExpArrived() {
    const bool ready = !atTop_ && expStart + data.count >= expToNext_;
    SetShown(upAble, ready);
    if (ready) SetShown(upAbleLight, true);
    if (shakeAnim) {
        shakeAnim->SetSpeed(0.0f);
        shakeAnim->Play("ExpbgShock_anim", 0, 0.0f);
    }
}

// upAble and upAbleLight aren't in the list, so they leave together with the card.
void OpenBoxEquipPanel::OnFlyAway() {
    for (engine::GameObject* go : {yellowPar, redPar, blueLight, yellowLight, redLight}) SetShown(go, false);
}
