#pragma once
// The cash packs as a pop-up over other screens (window FloatCash = 22): the shop's cash cells and the same
// purchase, without leaving the screen. It asks for the pack list when it first shows ("Msg_RequestCashInfo",
// logged in only; false: again after 1 s) and shows a waiting mark until the list is there. It listens to
// the taps and the store's answers only while shown; a store failure closes it. Every showing builds a new
// window (Close destroys it).
#include <memory>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"
#include "shop/CoinShopCashPanel.h"

class FloatCashWindow : public BaseWindow {
public:
    engine::RectTransform* root = nullptr;
    engine::GameObject* content = nullptr;
    engine::GameObject* waiting = nullptr;
    std::vector<CoinShopCashCell*> cells;
    std::vector<CashShopData> datas;
    int currentId = 1;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnClickClose();
    void OnClickCell(int packId);

protected:
    void RegisterWindowEvent() override;
    void RemoveWindowEvent() override;
    void OnEnter() override;
    void OnBack() override;

private:
    void RequestInfo();
    void OnRequestComplete(bool ok);
    engine::Routine RequestLater();
    std::unique_ptr<PurchaseFlow> flow_;
};
