#pragma once
// A kind panel of the equipment page: the bow, arrow and sight panels are this one class, each driven by
// its member table (EquipPanelMember). The panel lists its kind in two carousels (every item, and the owned
// items; the page's owned filter shows one of them), and draws the item in the middle of the visible one:
// name, level, experience, one or two attribute bars, and its model turning in front of the page's preview
// camera while the camera travels its loop. Use equips the item, Upgrade opens the kind's upgrade window
// (logged in only), Get leads to the chest section of the shop and Buy starts the store purchase of the
// kind's epic product for a locked Legend item.
//
// Messages in: the kind's upgrade message ("Msg_UpgradeBow" / "Msg_UpgradeArrow" / "Msg_UpgradeSight"),
// "Msg_EquipOwnStateChange". Out: "Msg_HomeShowPage" (Get), "Msg_ReLogin" (the login tip's Login button).
// The store purchase flow reads cateData and, after a granted purchase, calls DealDatas, RefreshAllCells and
// CurrentChangeInit.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/GameData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Hook.h"
#include "engine/Resources.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shell/UIPageView.h"
#include "shell/UIWindowName.h"
#include "shell/WaitingWindow.h"
#include "shop/EquipRows.h"

class EquipShopItemCell;
class EquipShopWindow;

// One linear move of the preview camera's local position: along one axis ('x', 'y', 'z') or to a whole
// point ('p').
struct EquipCamStep {
    char axis = 'p';
    engine::Vector3 to;
    float seconds = 0;
};

// What one kind panel does differently.
struct EquipPanelMember {
    const char* name;  // "EquipShopBowPanel"
    EquipKind kind;
    // Ids taken into the all-items list: above idAbove and below idBelow.
    int idAbove, idBelow;
    std::vector<EquipBar> bars;
    const char* upgradeMessage;
    UIWindowName upgradeWindow;
    const char* prefKey;
    const char* modelPrefix;
    engine::Vector3 modelPosition;
    float modelScale;
    // Unset: the model keeps the rotation it was loaded with.
    std::optional<engine::Vector3> modelRotation;
    // The model spins about its own z (ArrowAround); else the turntable turns.
    bool modelSpins;
    // Empty: the camera is held at its home position.
    std::vector<EquipCamStep> camSteps;
    bool stopLoopWhenHidden;
    // The pagers' scale on a screen at least twice as high as wide.
    float tallScreenScale;
    const char* epicProduct;
    int epicCents;

    static const EquipPanelMember& Bow();
    static const EquipPanelMember& Arrow();
    static const EquipPanelMember& Sight();
    static const EquipPanelMember& Of(EquipKind kind);
};

// What the Buy button hands over to the store purchase flow.
struct EquipEpicPurchase {
    std::string productId;
    std::string productName;
    std::string description;
    int cents = 0;
    int cateId = 0;
};

class EquipShopPanel : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kLoopPause = 3.5f;
    static constexpr float kTurnPerFrame = -1.2f;
    static constexpr float kBarSeconds = 0.3f;
    // Hidden owned entries made per frame after the first set-up.
    static constexpr size_t kWaitingCellsPerFrame = 4;

    // The store purchase flow installs itself here; unset, Buy goes straight to the store.
    static inline engine::Hook<void(EquipShopPanel* panel, const EquipEpicPurchase& purchase)> StartPurchase;

    const EquipPanelMember* member = nullptr;

    std::vector<Category> allDatas;
    std::vector<Category> ownDatas;
    std::vector<EquipShopItemCell*> allCells;
    std::vector<EquipShopItemCell*> ownCells;
    UIPageView* allPageview = nullptr;
    UIPageView* ownedPageview = nullptr;
    EquipShopWindow* pWindow = nullptr;
    std::shared_ptr<engine::GameObjectTemplate> cellTemplate;
    Category cateData;
    int curIndex = 0;
    std::map<int, engine::GameObject*> objs;
    engine::Transform* equipRoot = nullptr;
    engine::Transform* cam = nullptr;
    engine::Vector3 camPos{0, 10, 0};
    std::shared_ptr<engine::Sequence> camSeq;
    // The layer the models are drawn in (the preview camera's culling mask).
    int modelLayer = 0;

    engine::Text* itemName = nullptr;
    engine::Text* level = nullptr;
    engine::Text* progress = nullptr;
    engine::Image* progressBar = nullptr;
    engine::GameObject* unlockPanel = nullptr;
    engine::GameObject* lockPanel = nullptr;
    engine::GameObject* btnUse = nullptr;
    engine::GameObject* upgradeBtn = nullptr;
    engine::GameObject* upgradeArrow = nullptr;
    engine::GameObject* upgradeLight = nullptr;
    engine::GameObject* BtnGet = nullptr;
    engine::GameObject* BtnBuy = nullptr;
    engine::Text* TxtPrice = nullptr;
    // Num1 / progressBar1 and Num2 / progressBar2, as many as the member has bars.
    std::vector<engine::Text*> nums;
    std::vector<engine::Image*> bars;

    bool firstIn = true;
    bool inited = false;

    void Init();
    void DealDatas();
    void CreateCells();
    // Every all-items entry given its item again and redrawn.
    void RefreshAllCells();
    void JumpToEquiped();
    void CurrentChangeInit();
    void OnEquipLoaded(const std::shared_ptr<engine::Asset>& asset);
    void OnEquipChange();

    void OnCurrentChangeAll(int page);
    void OnCurrentChangeOwned(int page);
    void OnUpgrade(const MsgData& payload);
    void OnEquipOwnStateChange(const MsgData& payload);
    void OnLocalized();

    void OnClickUse();
    void OnClickUpgrade();
    void OnClickGet();
    void OnClickBuy();
    void OnClickInfo() {}

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool OwnedOn() const;
    const Category* EquippedIn(const std::vector<Category>& list, int* index) const;
    void RestartCamera();
    void StopCamera();
    void DrawBars(const EquipRow& row);
    void ShowModel();
    // `heardPage`: for an entry made late, the page switch it would have heard last (-1: none).
    EquipShopItemCell* MakeCell(UIPageView* pager, const Category& item, int index,
                                std::optional<int> heardPage = std::nullopt);
    // The entries of both carousels made, or given their items again.
    void MakeOrRefreshCells();
    // Owned entries whose carousel is hidden at the panel's first set-up are made a few a frame, their
    // places reserved in the carousel; until made, the panel answers the page switches for them.
    void MakeWaitingOwnCells(size_t count);
    void OnEquipSwitchForWaiting(int page);

    // The turntable, checked: it may go before the panel when the page is destroyed.
    engine::Handle<engine::Transform> turntable_;
    engine::Handle<engine::Transform> camera_;
    WaitingHold waiting_;
    // The value each bar's number was last written for, and its text.
    std::vector<std::pair<double, std::string>> barTexts_;
    // The items of the owned entries not made yet, which follow ownCells; the page the last
    // "Msg_EquipSwitch" announced since they were reserved (-1: none).
    std::vector<Category> waitingOwned_;
    int waitingCurIndex_ = -1;
    int waitingSince_ = -1;  // the frame they were reserved in
};
