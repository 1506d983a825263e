#pragma once
// The upgrade windows of the three kinds of equipment (UpgradeBow, UpgradeArrow, UpgradeSight): one class
// driven by its member table (UpgradeEquipMember). The window shows the owned item's level, its attributes
// with the gain of the next level, its experience and the price; Upgrade spends `Category.price` coins and
// moves the item to its next level on the device, keeping the experience beyond what the level needed.
// While the item has the experience for yet another level the Upgrade button returns after the refresh.
// At the top level (its row needs no experience) the bar is full, "MAX" is shown and no upgrade is offered.
//
// Messages out after an upgrade: the kind's upgrade message ("Msg_UpgradeBow" / "Msg_UpgradeArrow" /
// "Msg_UpgradeSight"), then "Msg_UpgradeEquip" with the boxed category id; "Msg_CoinUpdate" through the
// coin balance.
#include <optional>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/OwnData.h"
#include "engine/Audio.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shop/EquipRows.h"

class NumberChange;

// What one upgrade window does differently.
struct UpgradeEquipMember {
    UIWindowName window;
    EquipKind kind;
    // Attribute 1 and, when present, attribute 2.
    std::vector<EquipBar> attributes;
    const char* upgradeMessage;
    const char* analyticsPrefix;
    engine::Color affordableColor;
    // Fill 2 after an upgrade: the pause (bar sound and par2), then its tween.
    float fill2Pause;
    float fill2Seconds;
    // Seconds after the refresh before the Upgrade button returns.
    float buttonDelay;

    static const UpgradeEquipMember& Of(EquipKind kind);
};

class UpgradeEquipWindow : public BaseWindow {
public:
    static constexpr float kDrain = 1.5f;

    const UpgradeEquipMember* member = nullptr;

    const Category& cateData() const { return cateData_; }
    void SetCateData(const Category& c) { cateData_ = c; }

    OwnItem item;
    EquipRow levelData;
    EquipRow nextLevelData;

    engine::Image* bgImg = nullptr;
    engine::Image* itemIcon = nullptr;
    engine::Text* itemName = nullptr;
    engine::Text* level = nullptr;
    engine::Text* price = nullptr;
    engine::GameObject* msg = nullptr;
    engine::GameObject* upgrade = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::Text* expTxt = nullptr;
    NumberChange* expCounter = nullptr;
    engine::Image* expProgress = nullptr;
    engine::GameObject* upArrow = nullptr;
    engine::GameObject* upLight = nullptr;
    // progress1 / progressBar1 / add1 and, for two attributes, progress2 / progressBar2 / add2.
    std::vector<engine::Text*> progress;
    std::vector<engine::Image*> progressBar;
    std::vector<engine::Text*> add;
    engine::ParticleSystem* par1 = nullptr;
    engine::ParticleSystem* par2 = nullptr;
    engine::GameObject* parFrame = nullptr;
    engine::AudioSource* upgradeSound = nullptr;
    engine::AudioSource* barSound = nullptr;

    void OnClickUpgrade();
    void OnClickClose();

    void Init();
    void OnEquipUpgrade();
    void Consume(float seconds);
    void Fresh();

protected:
    void OnEnter() override;
    void OnBack() override;

private:
    // The item has the experience for its next level, and there is one.
    bool CanUpgrade() const;
    void DrawPrice(const engine::Color& affordable);
    void DrawAttributes(float seconds, bool withFill2);
    void DrawExperience(float seconds);
    void ReadItem();
    EquipRow NextOf(const EquipRow& row) const;

    Category cateData_;
    WaitingHold waiting_;
};
