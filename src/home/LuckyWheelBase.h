#pragma once
// What the two lucky wheels share (the normal wheel LuckyWheel = 43 and the super wheel SuperWheel = 68):
// ten sector cells in a circle on a turning disc, the showcase beside it, the slow idle turn with a tick
// each time a sector border passes the pointer, the spin, the grant of the drawn sector's prize and the
// ways out (close to Home's Match page, the jump to the shop's cash section, the avatar's career card).
//
// A spin: the sector is drawn on the device (uniform over 0..9), the disc turns 7 to 9 times in about 7 s
// (easing out) so that the sector stops under the pointer, "PLAY_EFFECT" ("slots_stop") sounds, and a
// second later the prize is granted. A coin or cash prize is added to the balance as it stands at the grant
// (a purchase or restore that landed during the spin is kept) and shown with AddCurrency; an equipment prize
// is added to the owned items and shown with GetItem. Both pop-ups send "Msg_RewardAnimOver" once closed,
// on which the wheel refreshes its record. The answer's own reward is never applied.
//
// While a spin runs the close and side buttons hide, the window takes no touches, the top bar ignores its
// buttons (LobbyWindow::canTouch), UIManager::isrotatingwheel holds and friend challenges wait.
//
// Messages: in "Msg_RewardAnimOver", "Msg_HomeShowPage" while shown; out "Msg_EnableBg" (the wheel's
// background on registering, "normal" after closing unless the other wheel shows), "Msg_InitDot" after
// closing, "PLAY_EFFECT".
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/WheelCell.h"
#include "rewards/RewardRecords.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/WaitingWindow.h"

class LuckyWheelBase : public BaseWindow {
public:
    std::vector<WheelCell*> cells;
    float r = 260.0f;
    float speed = -0.3f;
    bool first = true;

    engine::RectTransform* Circle = nullptr;
    engine::RectTransform* root = nullptr;
    std::vector<WheelItemCell*> showCells;
    engine::Button* btnSpin = nullptr;
    engine::Button* btnSuper = nullptr;
    engine::GameObject* btnClose = nullptr;
    engine::Text* CoinN = nullptr;
    engine::Text* CashN = nullptr;

    float oldAngle = 0.0f;
    float curAngle = 0.0f;
    float offset = 0.0f;
    bool beginRotate = false;

    LuckyWheelResultData result;
    int cindexcash = 0;
    bool gotoShop = false;
    int tryTime = 0;
    std::string clip = "slots_roll";
    // Ticks sounded since the window was made.
    int ticks = 0;

    // Seconds the spin's tween takes for a sector: (3240 - 36 x index) / 460.
    static float SpinSeconds(int index) { return (3240.0f - 36.0f * index) / 460.0f; }
    // The prize of a sector: the wheel's fixed table, equipment sectors taken from the record.
    RewardData PrizeOf(int index) const;

    float GetAngle() const { return curAngle; }
    void SetAngle(float angle);
    // The idle turn and the ticks of one frame.
    void Turn();

    void CreateCells();
    // The sector cell of the template, under `parent` (LuckyWheelTemplate.cpp).
    static WheelCell* MakeCell(engine::RectTransform* parent);
    // Gives the cells the current sectors and draws them.
    void RedrawCells();
    void InitCells();

    void OnClickClose();
    void OnClickHead();
    void OnShowShop(HomePageEnum page);

    // The sectors and showcase of this wheel in the current record.
    virtual const std::vector<RewardData>& Sectors() const = 0;
    virtual const std::vector<RewardData>& Showcase() const = 0;

protected:
    // Prize table entry: item 800 or 900 with an amount, or 0 for the equipment of that sector.
    virtual const RewardData* PrizeTable() const = 0;
    virtual UIWindowName Other() const = 0;
    virtual const char* Background() const = 0;
    // After the tween and its second: the grant and the buttons back.
    virtual void Grant() = 0;

    void Start() override;
    void Update() override { Turn(); }
    void RegisterWindowEvent() override;
    engine::Routine EnterAnimatoion() override;
    void OnEnter() override;
    void OnDidEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    void OnDidExit() override;
    void OnBack() override;

    // The spin press: buttons away, Waiting, the code.
    void LockForSpin();
    // After the grant: buttons back, touches on.
    void UnlockAfterSpin();
    // The prize of result.index, granted once on the live balances, and its pop-up.
    void GrantPrize();
    // Adds a prize to the live balances or the owned items (no pop-up); the caller's grant commits it.
    static void PayPrize(const RewardData& prize);
    // The prize's pop-up (the coin or cash flight, or the item card).
    void ShowPrize(const RewardData& prize);
    // Draws the sector the next spin stops on (result.index); called before BeginSpin.
    void DrawSpin();
    engine::Routine BeginSpin();
    void ShowBalances();
    void CloseTo(UIWindowName next, bool anim);
    void CloseToHome(HomePageEnum page, bool anim);
    static void TopBarScale(float scale);
    WaitingHold waiting_;
    virtual void OnRewardAnimOver(const MsgData&) = 0;
};
