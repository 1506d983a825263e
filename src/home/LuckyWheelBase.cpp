/*
 * Drives a wheel of ten sectors of 36 degrees, from its idle turning through the spin to the
 * payout. The winning index in result is fixed before the wheel moves; BeginSpin only animates
 * towards it and then calls Grant. Turn draws the angle and plays the ticks in both phases: while
 * idle it advances the angle itself, and during a spin the tween does so through SetAngle.
 * LockForSpin has to come before the spin, and UnlockAfterSpin gives back the close button, input
 * and the top bar. Leaving the window also restores the state shared with the rest of the lobby.
 */
#include "home/LuckyWheelBase.h"

#include <cmath>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "engine/tween/Tween.h"
#include "home/LobbyWindow.h"
#include "home/WheelRecord.h"
#include "platform/SDKManager.h"
#include "rewards/AddCurrencyWindow.h"
#include "rewards/GetItemWindow.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using M = MessageDefine;

// The prize table wins over the drawn sector; a row with item id 0 means that the sector's own
// reward is paid. An index outside 0 to 9 gives an empty reward.
RewardData LuckyWheelBase::PrizeOf(int index) const {
    if (index < 0 || index > 9) return RewardData();
    const RewardData& row = PrizeTable()[index];
    return row.item_id != 0 ? row : WheelRecord::SectorOf(Sectors(), index);
}

// Only records the new angle and the distance travelled; the picture and the ticks follow at the
// next Turn.
void LuckyWheelBase::SetAngle(float angle) {
    oldAngle = curAngle;
    curAngle = angle;
    offset += std::fabs(curAngle - oldAngle);
}

void LuckyWheelBase::Turn() {
    oldAngle = curAngle;
    if (beginRotate) curAngle += speed;
    offset += std::fabs(curAngle - oldAngle);
    // Cell 0 is centred at the top when the angle is 0, so its border is half a sector (18
    // degrees) away and later borders are 36 apart.
    const float step = first ? 18.0f : 36.0f;
    if (offset >= step) {
        first = false;
        // The remainder is carried over to keep the ticks in step: a travel of 40 against 36
        // leaves 4. One call plays at most one tick, so a larger travel is worked off over the
        // next calls.
        offset -= step;
        ++ticks;
        if (!SDKManager::isPlayingVideo)
            if (SoundManager* sound = SoundManager::GetInstance()) sound->PlayEffect(clip, 1.0f, false);
    }
    if (Circle) Circle->SetLocalEulerAngles({0, 0, curAngle});
}

void LuckyWheelBase::CreateCells() {
    if (!root) return;
    const std::vector<RewardData>& sectors = Sectors();
    for (int i = 0; i < 10; ++i) {
        WheelCell* cell = MakeCell(root);
        cell->gameObject()->SetActive(true);
        cell->gameObject()->SetName("cell" + std::to_string(i));
        // Sine for x and cosine for y start at the top and go clockwise: cell 0 is at (0, r) and
        // cell 5 at (0, -r). The negative rotation below turns each cell to face outwards.
        const float a = 36.0f * i * 3.14159265f / 180.0f;
        if (auto* rt = dynamic_cast<engine::RectTransform*>(cell->transform())) {
            rt->SetAnchoredPosition({r * std::sin(a), r * std::cos(a)});
            rt->SetLocalEulerAngles({0, 0, -36.0f * i});
        }
        cell->set_data(WheelRecord::SectorOf(sectors, i));
        cells.push_back(cell);
    }
}

// Reuses the existing cells; Init has to follow set_data so that they show the new sector.
void LuckyWheelBase::RedrawCells() {
    const std::vector<RewardData>& sectors = Sectors();
    for (size_t i = 0; i < cells.size(); ++i) {
        cells[i]->set_data(WheelRecord::SectorOf(sectors, static_cast<int>(i)));
        cells[i]->Init();
    }
}

void LuckyWheelBase::InitCells() {
    const std::vector<RewardData>& list = Showcase();
    // A showcase shorter than the cells leaves the rest hidden.
    for (size_t i = 0; i < showCells.size(); ++i) {
        showCells[i]->gameObject()->SetActive(i < list.size());
        if (i < list.size()) showCells[i]->Fresh(list[i]);
    }
}

void LuckyWheelBase::ShowBalances() {
    UserData* user = UserData::GetInstance();
    // N0 groups the thousands and drops decimals, so 1234567 reads 1,234,567.
    if (CoinN) CoinN->SetText(engine::Format("{0:N0}", user->GetCoin()));
    if (CashN) CashN->SetText(engine::Format("{0:N0}", user->GetCash()));
}

void LuckyWheelBase::Start() {
    BaseWindow::Start();
    // Both clips are made before the first frame, so neither a tick nor the stop costs a frame its making.
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->GetAudioClip(clip);
        sound->GetAudioClip("slots_stop");
    }
}

void LuckyWheelBase::RegisterWindowEvent() {
    Listen(M::Msg_RewardAnimOver, &LuckyWheelBase::OnRewardAnimOver);
    Listen(M::Msg_HomeShowPage, &LuckyWheelBase::OnShowShop);
    UnsafeMsgCenter::Send(M::Msg_EnableBg, MsgData(std::string(Background())));
}

void LuckyWheelBase::OnEnter() {
    // The shop jump is armed again for each showing, and input stays off until OnDidEnter.
    gotoShop = false;
    canvasGroup->SetInteractable(false);
}

engine::Routine LuckyWheelBase::EnterAnimatoion() {
    if (btnSpin) btnSpin->SetInteractable(false);
    co_await BaseWindow::EnterAnimatoion();
    if (btnSpin) btnSpin->SetInteractable(true);
    // Idle turning begins only once the entrance animation has finished.
    beginRotate = true;
}

void LuckyWheelBase::OnDidEnter() {
    canvasGroup->SetInteractable(true);
}

void LuckyWheelBase::OnPause() {
    canvasGroup->SetInteractable(false);
}

void LuckyWheelBase::OnResume() {
    canvasGroup->SetInteractable(true);
}

void LuckyWheelBase::OnExit() {
    canvasGroup->SetInteractable(false);
}

void LuckyWheelBase::OnDidExit() {
    BaseWindow::OnDidExit();
    // The challenge switch and the top bar are released here as well, so closing the window cannot
    // leave them locked from a spin.
    SDKManager::SetChallengeEnable(true);
    LobbyWindow::canTouch = true;
    UnsafeMsgCenter::Send(M::Msg_InitDot);
    UIManager* ui = UIManager::Instance();
    BaseWindow* other = ui ? ui->GetWindow(Other()) : nullptr;
    // The normal background returns only if the other window is not on view; otherwise it would
    // replace the one that window is using.
    if (!other || other->IsHide() || !other->gameObject()->activeInHierarchy())
        UnsafeMsgCenter::Send(M::Msg_EnableBg, MsgData(std::string("normal")));
}

void LuckyWheelBase::OnBack() {
    // LockForSpin hides the close button, so this check also makes the back key do nothing during
    // a spin.
    if (btnClose && btnClose->activeSelf()) CloseToHome(HomePageEnum::Match, true);
}

void LuckyWheelBase::TopBarScale(float scale) {
    UIManager* ui = UIManager::Instance();
    engine::RectTransform* fix = ui ? ui->LayerRoot(UIWindowLayer::Fix) : nullptr;
    if (fix && fix->childCount() > 0) fix->GetChild(0)->SetLocalScale({scale, scale, scale});
}

void LuckyWheelBase::CloseTo(UIWindowName next, bool anim) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), anim, true);
    ui->Show(next, true);
}

void LuckyWheelBase::CloseToHome(HomePageEnum page, bool anim) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), anim, true);
    // The page is chosen in the callback, on the Home window that Show hands over.
    ui->Show(UIWindowName::Home, true, [page](BaseWindow* w) { HomePage::Set(w, page); });
}

void LuckyWheelBase::OnClickClose() {
    TopBarScale(1.0f);
    CloseToHome(HomePageEnum::Match, true);
}

void LuckyWheelBase::OnClickHead() {
    UIManager* ui = UIManager::Instance();
    // Passing the tap to the top bar keeps its spin and login checks in force for this window's
    // avatar too.
    if (auto* bar = ui ? dynamic_cast<LobbyWindow*>(ui->GetWindow(UIWindowName::Top)) : nullptr) bar->OnClickHead();
}

void LuckyWheelBase::OnShowShop(HomePageEnum page) {
    // The flag lets only the first shop request of a showing through, so a repeated message does
    // not close the window twice.
    if (page != HomePageEnum::Shop || gotoShop) return;
    gotoShop = true;
    HomePage::shopGotoPage = ShopPageEnum::Cash;
    HomePage::ifShopGotoPos = ShopPageEnum::Cash;
    TopBarScale(1.0f);
    CloseToHome(HomePageEnum::Shop, false);
}

void LuckyWheelBase::LockForSpin() {
    SDKManager::SetChallengeEnable(false);
    if (btnClose) btnClose->SetActive(false);
    if (btnSuper) btnSuper->gameObject()->SetActive(false);
    canvasGroup->SetInteractable(false);
    // With idle turning off, the tween is the only thing that moves the angle during the spin.
    beginRotate = false;
    if (btnSpin) btnSpin->SetInteractable(false);
    LobbyWindow::canTouch = false;
}

// Leaves btnSpin disabled and the challenge switch off; OnDidExit turns the latter back on.
void LuckyWheelBase::UnlockAfterSpin() {
    if (btnClose) btnClose->SetActive(true);
    if (btnSuper) btnSuper->gameObject()->SetActive(true);
    canvasGroup->SetInteractable(true);
    LobbyWindow::canTouch = true;
}

engine::Routine LuckyWheelBase::BeginSpin() {
    UIManager::isrotatingwheel = true;
    // Brings the angle into the range above -360 up to 0 without changing the picture: 725 becomes
    // 725 - 1080 = -355. Both angles are reduced, so the next step does not count whole turns as
    // travel.
    curAngle -= 360.0f * std::ceil(curAngle / 360.0f);
    oldAngle -= 360.0f * std::ceil(oldAngle / 360.0f);
    UserData* user = UserData::GetInstance();
    result.current_coin = user->GetCoin();
    result.current_cash = user->GetCash();
    // Nine full turns back plus the sector's own angle: index 3 gives -3132, which looks the same
    // as 108 and brings the cell placed 108 degrees clockwise to the top. From the reduced start,
    // the wheel makes more than seven turns for any index.
    const float end = 36.0f * result.index - 3240.0f;
    // The tween holds a handle instead of a plain pointer, so its callbacks do nothing harmful
    // once the window is gone.
    engine::Handle<LuckyWheelBase> self(this);
    auto tween = engine::DOTween::To<float>(
        [self] { return self ? self->GetAngle() : 0.0f; },
        [self](float a) {
            if (LuckyWheelBase* w = self.Get()) w->SetAngle(a);
        },
        end, SpinSeconds(result.index));
    tween->SetEase(engine::Ease::OutSine)->SetTarget(this);
    co_await engine::WaitForCompletion(tween);
    UnsafeMsgCenter::Send(M::PLAY_EFFECT, MsgData(MicData("slots_stop", false)));
    co_await engine::WaitForSeconds(1.0f);
    Grant();
}

void LuckyWheelBase::DrawSpin() {
    result.index = engine::Random::Range(0, 10);
}

// Item 800 is coins, 900 is cash and 0 pays nothing; any other id goes into the item store, whose
// table is refreshed afterwards.
void LuckyWheelBase::PayPrize(const RewardData& prize) {
    if (prize.item_id == 800 || prize.item_id == 900) {
        UserData* user = UserData::GetInstance();
        // Added to the balance as it is now: what a purchase or restore brought during the spin stays.
        if (prize.item_id == 800)
            user->SetCoin(user->GetCoin() + prize.count, false);
        else
            user->SetCash(user->GetCash() + prize.count, false);
        return;
    }
    if (prize.item_id == 0) return;
    GameData* game = GameData::GetInstance();
    game->AddItem(prize.item_id, prize.count, true);
    game->RefreshAndUpdateItemTable();
}

// Only displays the prize and changes no balance, so the payment has to be made separately.
void LuckyWheelBase::ShowPrize(const RewardData& prize) {
    if (prize.item_id == 800 || prize.item_id == 900) {
        cindexcash = prize.count;
        AddCurrencyWindow::Pop(prize.item_id == 800 ? CurrencyAnimType::Coin : CurrencyAnimType::Cash, prize.count);
        return;
    }
    GetItemWindow::Pop(prize);
}

void LuckyWheelBase::GrantPrize() {
    const RewardData prize = PrizeOf(result.index);
    result.reward = prize;
    {
        ::Grant grant("wheel prize");
        // The payment is committed before any window opens, so the reward does not depend on the
        // player closing the popup. The leading :: above is needed because the member function
        // Grant hides the type of that name.
        PayPrize(prize);
        grant.Commit();
    }
    ShowPrize(prize);
}
