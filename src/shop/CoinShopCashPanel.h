#pragma once
// The cash packs, bought in the store: one CoinShopCashCell per pack and the list that sells them
// (CoinShopCashPanel, the shop page's cash section; FloatCashWindow uses the same cells and purchase).
//
// The panel asks for the pack list ("Msg_RequestCashInfo", logged in only) whenever it is switched on and
// shows a waiting mark until "Msg_RequestCashInfoComplete" true (false: asked again after 1 s). A tapped
// cell sends "Msg_ClickCashShopCell" (the pack id); the list buys it through its PurchaseFlow, which
// listens from the panel's creation to its destruction, so a purchase finishes while the page is off.
// A pack marked is_double is credited twice and loses the mark once its purchase is granted.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/GameObject.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shop/PurchaseFlow.h"
#include "shop/ShopRecords.h"

class CoinShopCashCell : public engine::MonoBehaviour, public Subscriptions {
public:
    CashConfig data;
    bool isDouble = false;

    // Parts, found by name.
    engine::Text* num = nullptr;
    engine::Text* priceTxt = nullptr;
    engine::GameObject* frame = nullptr;
    engine::Text* extra = nullptr;
    engine::GameObject* hot = nullptr;

    void Awake() override;
    void Start() override;
    // Draws amount, bonus frame, price by channel and the hot mark.
    void Draw();
    void OnClick();
    // A hot text that is empty, missing or "null" in any capitals counts as no mark.
    static bool IsHot(const std::string& hot);

private:
    void OnSkuGot(const MsgData&);
};

// Shared by the two cash lists.
class CashPackList {
public:
    // The cash-pack member of the purchase family; `input` gives the list's canvas group (its input is
    // back on when the store has answered), `onGranted` runs after the grant.
    static PurchasePolicy Policy(std::function<engine::CanvasGroup*()> input,
                                 std::function<void(int packId)> onGranted, bool tolvaSwitch);
    // The order of pack `packId` (cash doubled when `isDouble`); nullopt for a pack the table lacks.
    static std::optional<PurchaseOrder> Order(int packId, bool isDouble);
    // Adds a cell to every child of `root` that has none (child i: pack i + 1).
    static void BuildCells(engine::Transform* root, const std::vector<CashShopData>& datas,
                           std::vector<CoinShopCashCell*>& cells);
    // The cell objects of a list template, one per pack of the table.
    static void BuildTemplate(engine::RectTransform* root, const engine::Object* owner);
};

class CoinShopCashPanel : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::RectTransform* root = nullptr;
    engine::GameObject* content = nullptr;
    engine::GameObject* waiting = nullptr;
    // Shown instead of the waiting mark while the player is not logged in: sends "Msg_ReLogin".
    engine::GameObject* login = nullptr;
    engine::CanvasGroup* input = nullptr;
    std::vector<CoinShopCashCell*> cells;
    std::vector<CashShopData> datas;
    int currentId = 1;
    bool started = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickCell(int packId);
    PurchaseFlow* Flow() { return flow_.get(); }

private:
    void RequestInfo();
    void OnRequestComplete(bool ok);
    engine::Routine RequestLater(float seconds);

    std::unique_ptr<PurchaseFlow> flow_;
};
