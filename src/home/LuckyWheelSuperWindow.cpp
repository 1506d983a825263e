/*
 * Runs a paid spin from the press to the refreshed record. OnClickSpin checks the cash and leads
 * through OnGetVertificationCode to OnGetSpinResult, which draws the sector, takes the price and
 * starts the turn. When the disc has stopped, Grant pays the prize, and closing its pop-up leads
 * through OnRewardAnimOver to OnGetSpinInfo. The price and the prize are linked by the record
 * under kOwedKey: TakeSpin writes it, and PayOwedSpin reads and clears it.
 */
#include "home/LuckyWheelSuperWindow.h"

#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/PlayerPrefs.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "home/LobbyWindow.h"
#include "home/WheelRecord.h"
#include "net/BackgroundDownload.h"
#include "platform/SDKManager.h"
#include "rewards/RewardAnswerRecords.h"
#include "shell/HomePageEnum.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"

namespace {

// Sectors and Showcase return references, so the case without a record needs an empty list that
// outlives the call.
const std::vector<RewardData> kNone;

// Indexed by sector: a draw of 3 pays 500 of item 900 (cash), a draw of 0 pays 10000 of item 800
// (coins). The {0, 0} entries at 4, 5 and 7 stand for equipment taken from the record.
const RewardData kPrizes[10] = {{800, 10000}, {800, 3000}, {900, 50}, {900, 500},   {0, 0},
                                {0, 0},       {800, 5000}, {0, 0},    {900, 1000}, {900, 200}};

}  // namespace

const std::vector<RewardData>& LuckyWheelSuperWindow::Sectors() const {
    const LuckyWheelData* record = WheelRecord::Current();
    return record ? record->super_lists : kNone;
}

const std::vector<RewardData>& LuckyWheelSuperWindow::Showcase() const {
    const LuckyWheelData* record = WheelRecord::Current();
    return record ? record->super_special_list : kNone;
}

const RewardData* LuckyWheelSuperWindow::PrizeTable() const {
    return kPrizes;
}

void LuckyWheelSuperWindow::OnEnter() {
    LuckyWheelBase::OnEnter();
    Init();
}

// Also runs after each refresh, so it must set the badge both ways.
void LuckyWheelSuperWindow::Init() {
    ShowBalances();
    InitCells();
    const LuckyWheelData* record = WheelRecord::Current();
    const int cost = record ? record->super_cost : 0;
    const bool discount = record && record->discount;
    if (offObj) offObj->SetActive(discount);
    // The full price is 100, so the cost doubles as a percentage: a super_cost of 70 shows "30%
    // OFF".
    if (discount && off) off->SetText(std::to_string(100 - cost) + "% OFF");
    if (price) price->SetText(engine::Format("{0:N0}", cost));
}

void LuckyWheelSuperWindow::OnClickSpin() {
    const LuckyWheelData* record = WheelRecord::Current();
    const int cost = record ? record->super_cost : 0;
    UserData* user = UserData::GetInstance();
    if (user->GetCash() >= cost) {
        LockForSpin();
        waiting_.Begin(15.0f);
        OnGetVertificationCode();
        return;
    }
    if (!user->NoTipJump2Shop) {
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::GotoCashShop, true);
        return;
    }
    // This path leaves without a spin, so the wheel flag and the top bar's scale are put back by
    // hand before the shop opens.
    UIManager::isrotatingwheel = false;
    TopBarScale(1.0f);
    HomePage::GoToShop(ShopPageEnum::Cash);
}

void LuckyWheelSuperWindow::OnGetVertificationCode() {
    WheelRecord::TakeCode();
    OnGetSpinResult();
}

void LuckyWheelSuperWindow::OnGetSpinResult() {
    tryTime = 0;
    waiting_.End();
    LuckyWheelResultDataCondom answer;
    const bool read = BackgroundDownload::ReadAnswer(WheelRecord::kSuperResult, answer);
    // Nothing has been taken at this point, so a failed read only brings the buttons back and
    // waits for "Continue".
    if (!read || answer.code != "200") {
        if (btnClose) btnClose->SetActive(true);
        if (btnSuper) btnSuper->gameObject()->SetActive(true);
        // The button is pressed later, when the window may be gone, so the callback holds a handle
        // and checks it.
        engine::Handle<LuckyWheelSuperWindow> self(this);
        TipsSingleButtonWindow::Tell(engine::LocalizationManager::GetTranslation("Network error"),
                                     engine::LocalizationManager::GetTranslation("Continue"), [self] {
                                         if (LuckyWheelSuperWindow* w = self.Get()) w->OnClickCancel();
                                     });
        return;
    }
    LuckyWheelData* record = WheelRecord::Current();
    result = answer.data;
    // DrawSpin sets result.index, so it follows the copy of the answer, which would overwrite it,
    // and precedes PrizeOf and BeginSpin, which depend on it.
    DrawSpin();
    TakeSpin(record ? record->super_cost : 0, PrizeOf(result.index));
    UserData* user = UserData::GetInstance();
    // Changed only after TakeSpin has used the old value: a discounted spin at 70 takes 70, and
    // the record then stands at 100.
    if (record) record->super_cost = 100;
    user->freeSpin = false;
    StartCoroutine(BeginSpin());
}

// The owed record reads "user|item|count": 500 cash for player "u1" is stored as "u1|900|500". The
// guard is written ::Grant because inside this class Grant alone names the member function.
void LuckyWheelSuperWindow::TakeSpin(int cost, const RewardData& prize) {
    UserData* user = UserData::GetInstance();
    ::Grant grant("super wheel spin");
    user->SetCash(user->GetCash() - cost, true);
    engine::PlayerPrefs::SetString(kOwedKey, user->user_id + "|" + std::to_string(prize.item_id) + "|" +
                                                 std::to_string(prize.count));
    grant.Commit();
}

RewardData LuckyWheelSuperWindow::PayOwedSpin() {
    const std::string owed = engine::PlayerPrefs::GetString(kOwedKey, "");
    if (owed.empty()) return {};
    const std::string& user = UserData::GetInstance()->user_id;
    const size_t a = owed.find('|');
    // Without a first separator b is npos as well, so testing b alone covers both missing
    // separators.
    const size_t b = a == std::string::npos ? a : owed.find('|', a + 1);
    if (b == std::string::npos || owed.compare(0, a, user) != 0 || a != user.size()) {
        // Another player's spin stays owed to that player; a record that does not read is dropped.
        if (b == std::string::npos) engine::PlayerPrefs::DeleteKey(kOwedKey);
        return {};
    }
    RewardData prize;
    // std::stoi throws on text that is no number or is out of range. Such a record is deleted, or
    // it would fail again at each call.
    try {
        prize = RewardData(std::stoi(owed.substr(a + 1, b - a - 1)), std::stoi(owed.substr(b + 1)));
    } catch (const std::exception&) {
        engine::PlayerPrefs::DeleteKey(kOwedKey);
        return {};
    }
    ::Grant grant("super wheel prize");
    PayPrize(prize);
    // The key is deleted before the commit, so the paid prize and the cleared record are saved
    // together and the same spin is not paid twice.
    engine::PlayerPrefs::DeleteKey(kOwedKey);
    grant.Commit();
    return prize;
}

// The prize comes from the owed record and not from result.index, and PayOwedSpin has already
// added it; ShowPrize only displays it.
void LuckyWheelSuperWindow::Grant() {
    result.reward = PayOwedSpin();
    ShowPrize(result.reward);
    UnlockAfterSpin();
    UIManager::isrotatingwheel = false;
}

void LuckyWheelSuperWindow::OnRewardAnimOver(const MsgData&) {
    SDKManager::SetChallengeEnable(true);
    beginRotate = true;
    waiting_.Begin(15.0f);
    OnGetSpinInfo();
}

void LuckyWheelSuperWindow::OnGetSpinInfo() {
    tryTime = 0;
    waiting_.End();
    // The record is taken in first, since RedrawCells and Init both draw from the current one.
    WheelRecord::TakeIn(WheelRecord::kRecord, WheelRecord::Sectors::Super);
    RedrawCells();
    if (btnSpin) btnSpin->SetInteractable(true);
    Init();
}

// Undoes the press after a refused answer: the idle turn, the top bar, the buttons and friend
// challenges all come back, and no cash has to be returned.
void LuckyWheelSuperWindow::OnClickCancel() {
    beginRotate = true;
    LobbyWindow::canTouch = true;
    if (btnSpin) btnSpin->SetInteractable(true);
    if (btnClose) btnClose->SetActive(true);
    if (btnSuper) btnSuper->gameObject()->SetActive(true);
    // The spin press took the touches away; without them back the window could not be left.
    canvasGroup->SetInteractable(true);
    SDKManager::SetChallengeEnable(true);
}

void LuckyWheelSuperWindow::OnClickNormal() {
    CloseTo(UIWindowName::LuckyWheel, false);
}

void LuckyWheelSuperWindow::OnClickClose() {
    TopBarScale(1.0f);
    CloseToHome(HomePageEnum::Match, false);
}
