#pragma once
// The shop page, Home's page 3: one vertical scroll of sections (the offers, the cash packs, the chest
// packs, the coin packs at the bottom). Any screen shows it at a section with HomePage::GoToShop; the
// section waits in HomePage::shopGotoPage until the page has scrolled there (JumpTo), which it does once
// the offer and festival lists of a showing have arrived (or a second after the page showed, should one
// of them not come), and at once when Home asks for the page while it already shows.
//
// Messages: out "Msg_RequestHotInfo", "Msg_RequestHalloweenBoxInfo" (logged in only) at every showing; in
// "Msg_RequestHotInfoComplete", "Msg_RequestHalloweenBoxInfoComplete" (bool), "Msg_SpecialStateChange"
// (an offer section appeared or vanished: the positions are computed again).
#include <array>

#include "engine/Component.h"
#include "engine/ui/ScrollRect.h"
#include "shell/HomePageEnum.h"
#include "shell/Subscriptions.h"

class CoinShopWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kJumpSeconds = 0.2f;
    // How long a showing waits for the two lists before it jumps anyway.
    static constexpr float kJumpFallback = 1.0f;

    float normalPos = 1.0f;
    float cashPos = 1.0f;
    float boxPos = 1.0f;
    float hwBoxPos = 1.0f;
    float coinPos = 0.0f;

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::array<engine::GameObject*, 3> hotPanels{};
    engine::RectTransform* CashPanel = nullptr;
    engine::RectTransform* CardsPanel = nullptr;
    // The festival and general chests; shown once the festival list has an offer still running.
    engine::RectTransform* HalloweenPanel = nullptr;
    engine::RectTransform* CoinPanel = nullptr;

    bool started = false;
    bool specialInfoGot = false;
    bool halloweenBoxInfoGot = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Lays the shown sections out top to bottom and computes their scroll positions.
    void GenerateCashPos();
    float PosOf(ShopPageEnum page) const;
    // Tweens to HomePage::shopGotoPage's section and resets it to Normal.
    void JumpTo();

private:
    void Request();
    void OnHotInfo(bool ok);
    void OnHalloweenInfo(bool ok);
    void OnSpecialStateChange(const MsgData&);
    void PutAtGotoPage();
    engine::Routine DelayJump();
    engine::Routine Fallback();
    engine::Routine RequestLater(const char* id, float seconds);
    bool jumped_ = false;
};
