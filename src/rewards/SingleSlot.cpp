/*
 * Runs one chest slot: works out its state from the record and the card clock, draws it, counts it
 * down and opens the chest. Fresh takes the record, Init recomputes the state and redraws the
 * slot, and Update calls Init again when the time has run out. The slot's copy in data stands
 * beside the record ChestBoxes keeps for the same position, so the end of a countdown is written
 * to both. A free opening from a tap and a paid one from the info window both end in Opened.
 */
#include "rewards/SingleSlot.h"

#include <cmath>
#include <string>

#include "data/UserData.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "rewards/ChestBoxes.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "rewards/SlotsInfoWindow.h"
#include "shell/GameUtil.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"

// Rounds up: 1 and 600 seconds both cost 1, 601 seconds cost 2. A timer that has run out costs
// nothing.
int SingleSlot::PriceOf(float remainingSeconds) {
    if (remainingSeconds <= 0) return 0;
    return static_cast<int>(std::ceil(remainingSeconds / 600.0f));
}

// start_at is tested before the clock: a locked chest has a coolDown too, but it is not running
// yet.
SlotsState SingleSlot::StateOf(const std::optional<PvpBoxData>& record) {
    if (!record) return SlotsState::Empty;
    if (record->start_at.empty()) return SlotsState::Lock;
    return ChestBoxes::Remaining(*record) > 0 ? SlotsState::CountDown : SlotsState::Ready;
}

// No tap is taken until Init has worked out a state.
void SingleSlot::Awake() {
    Listen(MessageDefine::Msg_BoxArrive, &SingleSlot::OnBoxArrive);
    if (selfBtn) selfBtn->SetInteractable(false);
}

// A new record is stored but not drawn, and state keeps its old value as well, until OnBoxArrive
// clears the mark and calls Init.
void SingleSlot::Fresh(std::optional<PvpBoxData> record) {
    data = std::move(record);
    if (data && data->isNew) return;
    Init();
}

void SingleSlot::OnBoxArrive(const MsgData&) {
    if (!data || !data->isNew) return;
    data->isNew = false;
    Init();
}

void SingleSlot::Init() {
    state = StateOf(data);
    if (selfBtn) selfBtn->SetInteractable(state != SlotsState::Empty);
    if (card) {
        card->gameObject()->SetActive(state != SlotsState::Empty);
        // Quality 1 to 4 picks sprites 0 to 3; a value outside that range leaves the picture
        // unchanged.
        if (data && data->quality >= 1 && data->quality <= 4) card->SetSprite(sprites[data->quality - 1]);
    }
    if (emptyPanel) emptyPanel->SetActive(state == SlotsState::Empty);
    if (lockedPanel) lockedPanel->SetActive(state == SlotsState::Lock);
    if (cooldownPanel) cooldownPanel->SetActive(state == SlotsState::CountDown);
    if (unlockPanel) unlockPanel->SetActive(state == SlotsState::Ready);
    if (lightObj) lightObj->SetActive(state == SlotsState::CountDown);
    if (bg) {
        // Indexed by the number of the state, so the order here must follow SlotsState.
        const std::shared_ptr<engine::Sprite>* backs[4] = {&emptySp, &lockedSp, &cooldownSp, &unlockSp};
        bg->SetSprite(*backs[static_cast<int>(state)]);
    }
    // Speed 0 freezes the animation in every state but Ready.
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetSpeed(state == SlotsState::Ready ? 1.0f : 0.0f);
    if (group) group->SetAlpha(state == SlotsState::Empty ? 0.45f : 1.0f);
    if (state == SlotsState::CountDown) ShowTimer(ChestBoxes::Remaining(*data));
    if (state == SlotsState::Ready) {
        cash = 0;
        CoolDownOver();
    }
}

// The time is rounded up, so the last part of a second still reads as one second and zero is not
// shown while counting.
void SingleSlot::ShowTimer(float remaining) {
    cash = PriceOf(remaining);
    if (price) price->SetText(std::to_string(cash));
    if (timeTxt) timeTxt->SetText(GameUtil::ConvertToTimeStr(static_cast<int>(std::ceil(remaining))));
}

void SingleSlot::Update() {
    if (state != SlotsState::CountDown || !data) return;
    const float remaining = ChestBoxes::Remaining(*data);
    if (remaining <= 0) {
        cash = 0;
        data->coolDown = 0;
        // The cooldown is zeroed first, so that Init then finds nothing remaining and moves the
        // slot to Ready.
        CoolDownOver();
        Init();
        return;
    }
    ShowTimer(remaining);
}

// Writes both copies, as ChestBoxes may hand out its own record again later. Either may be
// missing.
void SingleSlot::CoolDownOver() {
    if (PvpBoxData* record = ChestBoxes::Find(position)) record->coolDown = 0;
    if (data) data->coolDown = 0;
}

void SingleSlot::OnClickSelf() {
    switch (state) {
        case SlotsState::Empty: return;
        case SlotsState::Ready: OpenCard(); return;
        case SlotsState::Lock:
        case SlotsState::CountDown: break;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Handle<SingleSlot> self(this);
    ui->Show(UIWindowName::SlotsInfo, true, [self](BaseWindow* w) {
        if (auto* info = dynamic_cast<SlotsInfoWindow*>(w)) info->slot = self;
    });
}

// With enough cash this only opens the info window; the payment itself is made there.
void SingleSlot::OnclickQuickBuy() {
    if (UserData::GetInstance()->GetCash() >= cash) {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        engine::Handle<SingleSlot> self(this);
        ui->Show(UIWindowName::SlotsInfo, true, [self](BaseWindow* w) {
            if (auto* info = dynamic_cast<SlotsInfoWindow*>(w)) info->slot = self;
        });
        return;
    }
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_HomeShowPage, HomePageEnum::Shop);
}

void SingleSlot::OpenCard() {
    if (!data) return;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->OpenMatchBox(std::to_string(position),
                                             NetCallback(this, [this](NetResponse r) { OnOpenCard(r); }));
}

void SingleSlot::OnOpenCard(const NetResponse& response) {
    waiting_.End();
    OpenBoxData chest;
    // On a refusal the record stays, so Retry can send the same request again.
    if (!data || !ChestGrant::Read(response, chest, "SingleSlot: open", ChestGrant::Cash::Added)) {
        engine::Handle<SingleSlot> self(this);
        TipsDoubleButtonWindow::Ask(response.Error, engine::LocalizationManager::GetTranslation("Retry"), engine::LocalizationManager::GetTranslation("Cancel"), [self] {
            if (SingleSlot* slot = self.Get()) slot->OpenCard();
        }, {}, false);
        return;
    }
    Opened(chest, ChestGrant::Cash::Added, "SingleSlot: open");
}

void SingleSlot::Opened(const OpenBoxData& chest, ChestGrant::Cash cashFrom, std::string_view where) {
    if (!data) return;
    // Read now because data is emptied below, while the reveal still needs the quality.
    const int quality = data->quality;
    Statistics::GA_DesignEvent("open_chest_" + std::to_string(quality));
    if (cashFrom == ChestGrant::Cash::FromAnswer)
        Statistics::GA_DesignEvent("cash_open_chest_" + std::to_string(quality));
    // The chest leaves the record and the slot before its contents are granted, and SaveLocal
    // below then stores the list without it.
    ChestBoxes::Remove(position);
    data.reset();
    Init();
    const OpenBoxReward shown = ChestGrant::Grant(chest, cashFrom, where);
    if (engine::PlayerPrefs::HasKey("push_pvpBox")) engine::PlayerPrefs::DeleteKey("push_pvpBox");
    ChestBoxes::SaveLocal();
    if (beforeReveal) beforeReveal();
    // Cleared after its one call, so a later opening of this slot does not run it again.
    beforeReveal = nullptr;
    ChestPopups::Reveal(GetLevelByQuality(quality), shown);
}
