#pragma once
// The big card of an equipment item in the chest reveal: its picture, name, level and count, and its
// experience bar filling from the experience before the chest to the experience after it, with the mark
// that the item can now be upgraded. Made by the reveal, which sets `data` (and, for the five-chest reveal,
// `from`) before the card's first frame.
//
// The experience before is `from` when set, else 0 for an item new with this chest, else the owned
// experience (already granted) minus the count. The animation starts 0.7 s after the card shows and takes
// count x 0.2 s, between 0.2 and 2 s.
//
// At an item's top level (its level row has no exp_to_next, or it stands at its category's max_level) the
// experience reads against "MAX", the bar stands full and no upgrade mark or glow shows.
#include <string>

#include "data/ConfigRecords.h"
#include "data/OwnData.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxBigCard.h"
#include "shell/NumberChange.h"
#include "shell/ProgressChange.h"

// The animation event of the equipment card's frame: its sound.
class OpenBoxEquipExp : public engine::MonoBehaviour, public engine::IAnimationEventReceiver {
public:
    engine::AudioSource* audioSource = nullptr;

    void eventSound();
    bool OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent& event) override;
};

class OpenBoxEquipPanel : public OpenBoxBigCard {
public:
    int from = -1;  // -1: derived
    float progressChangeTo = 1.0f;
    std::string expTail;
    engine::GameObject* yellowPar = nullptr;
    engine::GameObject* redPar = nullptr;
    engine::GameObject* blueLight = nullptr;
    engine::GameObject* yellowLight = nullptr;
    engine::GameObject* redLight = nullptr;
    engine::GameObject* firstUnlock = nullptr;
    engine::GameObject* upAble = nullptr;
    engine::GameObject* upAbleLight = nullptr;
    engine::Animator* shakeAnim = nullptr;
    engine::Image* progress = nullptr;
    engine::Text* expTxt = nullptr;
    engine::Text* levelTxt = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Text* numTxt = nullptr;
    engine::Image* equipBg = nullptr;
    engine::Image* equip = nullptr;
    // Quality backgrounds, index quality - 1.
    std::vector<std::shared_ptr<engine::Sprite>> bgs;

    Category cate;
    OwnItem ownItem;
    int expStart = 0;

    // What the card worked out (for the reveal's tests and the summary).
    int ExpToNext() const { return expToNext_; }
    int Level() const { return level_; }
    bool AtTop() const { return atTop_; }
    // The item's level row id as the card read it.
    static int LevelRow(int categoryId);

    void Start() override;

protected:
    void OnFlyAway() override;

private:
    void PlayExp();
    void ExpArrived();

    int expToNext_ = 0;
    int level_ = 0;
    bool atTop_ = false;
};
