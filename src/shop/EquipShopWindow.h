#pragma once
// The Equip page of the home screen: three tabs (bows, arrows, sights), each showing its kind panel
// (EquipShopPanel), the owned filter that narrows every carousel to the owned items, a red dot on each tab
// while its kind has an item in the player's red-dot record, the owned count, and the preview camera that
// draws the selected item's model into the page's render texture.
//
// Messages in: "Msg_UpdateEquipDot" (the tab dots are redrawn). Out: "Msg_EquipOwnStateChange" when the
// filter changes. The owned count is written for the tab shown: when the page shows, when a tab is chosen and
// after the store purchase flow granted an epic item.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/Subscriptions.h"

class EquipShopWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    // The owned counts' totals: constants of the page, not counted from the tables.
    static constexpr int kBowTotal = 28;
    static constexpr int kArrowTotal = 19;
    static constexpr int kSightTotal = 19;
    // Seconds after the first frame before the preview camera draws into the texture.
    static constexpr float kDelaySet = 0.01f;

    engine::GameObject* bowPanel = nullptr;
    engine::GameObject* arrowPanel = nullptr;
    engine::GameObject* sightPanel = nullptr;
    engine::Toggle* bowToggle = nullptr;
    engine::Toggle* arrowToggle = nullptr;
    engine::Toggle* sightToggle = nullptr;
    engine::GameObject* bowDot = nullptr;
    engine::GameObject* arrowDot = nullptr;
    engine::GameObject* sightDot = nullptr;
    engine::Toggle* ownToggle = nullptr;
    engine::Text* ownTxt = nullptr;
    engine::Text* ownNum = nullptr;
    engine::Text* myEquipTxt = nullptr;
    engine::Camera* equipCamera = nullptr;
    std::shared_ptr<engine::RenderTexture> renderTex;
    // The image that shows the texture.
    engine::RawImage* previewImage = nullptr;
    bool OwnedOn = false;

    void OnBowChange(bool on);
    void OnArrowChange(bool on);
    void OnSightChange(bool on);
    void OnValueChange(bool on);
    void UpdateEquipDot(const MsgData& payload);
    void FreshOwnNum();
    void OnLocalized();
    void DelaySet();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
};
