#pragma once
// The coin packs, bought with cash: one CoinShopCoinCell per pack of the coin table and the section that
// sells them. A cell's button takes input only while the cash covers the pack's configured price. A tap
// sends "Msg_ClickCoinShopCell" (the pack id); the section then asks the game server ("purchase/coin")
// behind the Waiting window and, on an accepted answer, stores the server's balances and shows the coin
// pop-up. A cash balance below the price leads to the shop's cash section instead.
#include <vector>

#include "data/ConfigRecords.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"

class CoinShopCoinCell : public engine::MonoBehaviour {
public:
    CoinConfig data;
    engine::Text* num = nullptr;
    engine::Text* priceTxt = nullptr;
    engine::Button* btnBuy = nullptr;

    void Draw();
    void Update() override;
    void OnClick();
};

class CoinShopCoinPanel : public engine::MonoBehaviour, public Subscriptions {
public:
    // Transport errors retried before the player is told.
    static constexpr int kMaxRetries = 3;

    engine::RectTransform* root = nullptr;
    std::vector<CoinShopCoinCell*> cells;
    int currentId = 1;

    void Awake() override;
    void Start() override;
    void OnClickCell(int packId);
    void OnCoinSuccess(const NetResponse& response);

    // The section's cell objects, one per pack of the coin table.
    static void BuildTemplate(engine::RectTransform* root, const engine::Object* owner);

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    void Send();
    int retries_ = 0;
};
