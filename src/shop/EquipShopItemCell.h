#pragma once
// One entry of an equipment carousel: the item's icon, name and quality background, and the marks locked,
// equipped, upgradable and new. The kind panels make one per item from their entry template and add it as a
// page of a UIPageView (entry -> content -> viewport -> pager); the entry scales itself by its distance from
// the pager's centre, and a tap turns the pager to it.
//
// Messages in: "EQUIP_CHANGE" (the equipped mark is redrawn), "Msg_EquipSwitch" (boxed int page: the entry
// of that page loses its new mark and its red dot), "Msg_UpgradeEquip" (boxed int category id: that item's
// marks are redrawn). Out: "Msg_UpdateEquipDot" when the entry's new mark is cleared.
// The listeners live from creation to destruction, so the entries of hidden panels follow too.
#include <memory>

#include "data/ConfigRecords.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"

class EquipShopItemCell : public engine::MonoBehaviour, public Subscriptions {
public:
    // The quality backgrounds: sprite paths of the sprite table.
    static constexpr const char* greenSprite = "equip/quality_1";
    static constexpr const char* blueSprite = "equip/quality_2";
    static constexpr const char* yellowSprite = "equip/quality_3";
    static constexpr const char* redSprite = "equip/quality_4";
    // The background of a quality: 1 green, 2 blue, 3 yellow, any other red.
    static const char* QualitySprite(EquipQuality quality);

    const Category& ItemData() const { return itemData_; }
    // The drawn pictures and name stay while what they show stays (the panel hands every entry its item
    // again on each showing).
    void SetItemData(const Category& item) {
        if (item.id != itemData_.id || item.name != itemData_.name || item.quality != itemData_.quality)
            drawnId_ = -1;
        itemData_ = item;
    }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    int curIndex = -1;
    float midScale = 1.0f;
    float normalScale = 0.9f;

    // Display parts, set by the entry template.
    engine::Image* img = nullptr;
    engine::Image* bgImg = nullptr;
    engine::Text* itemName = nullptr;
    engine::GameObject* lockObj = nullptr;
    engine::GameObject* equiped = nullptr;
    engine::GameObject* upable = nullptr;
    engine::GameObject* newLabel = nullptr;
    engine::Button* button = nullptr;

    engine::RectTransform* myTrans = nullptr;
    engine::RectTransform* myParent = nullptr;
    float halfW = 0.0f;
    float myPos = 0.0f;
    bool inited = false;

    // The three message listeners; the entry starts them when it wakes, or its panel earlier for an entry
    // made while its carousel is hidden (such an entry wakes only when the carousel shows). Once.
    void StartListening();

    void Init();
    void Refresh();
    void OnClickSelf();
    void OnEquipChange(const MsgData& payload);
    void OnEquipSwitch(int page);
    void OnEquipUpgrade(int cateId);
    void OnLocalize();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Draw();
    void DrawEquipped();
    // Rule of the upgradable and new marks for an owned item.
    void DrawOwnedMarks();
    engine::RectTransform* Ancestor(int levels) const;

    Category itemData_;
    int index_ = 0;
    int drawnId_ = -1;  // the item whose pictures and name are shown
    bool started_ = false;
    bool listening_ = false;
};
