/*
 * Switches between three tab panels and keeps the reset countdown text current. Each toggle
 * reports to its own handler, and all three go through Switch, which changes a panel and its on
 * and off captions together. The countdown is worked out from TimeManager's shared values each
 * time it is drawn, so the page keeps no remaining time of its own between refreshes.
 */
#include "home/RankWindow.h"

#include <cmath>

#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "home/RankNationalPage.h"
#include "home/RankPage.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

void RankWindow::Awake() {
    Listen(MessageDefine::Msg_RequestNationalInfoComplete, &RankWindow::OnBoardAnswer);
    Listen(MessageDefine::Msg_RequestGlobalInfoComplete, &RankWindow::OnBoardAnswer);
    if (nationalToggle) nationalToggle->onValueChanged.AddListener(this, [this](bool b) { OnNationalToggleChange(b); });
    if (globalToggle) globalToggle->onValueChanged.AddListener(this, [this](bool b) { OnGlobalToggleChange(b); });
    if (rankToggle) rankToggle->onValueChanged.AddListener(this, [this](bool b) { OnRankToggleChange(b); });
}

void RankWindow::Start() {
    // Awake has already attached the change handlers, so the toggles are set without notifying;
    // otherwise opening the page could run Switch and play the tap sound. The panels are therefore
    // set by hand below.
    if (nationalToggle) nationalToggle->SetIsOnWithoutNotify(true);
    if (globalToggle) globalToggle->SetIsOnWithoutNotify(false);
    if (globalPanel) globalPanel->SetActive(false);
    if (nationalPanel) nationalPanel->SetActive(true);
    for (engine::GameObject* off : {globalOffTxt, rankOffTxt})
        if (off) off->SetActive(true);
    for (engine::GameObject* on : {globalOnTxt, rankOnTxt})
        if (on) on->SetActive(false);
    // The line reads the time left from the first frame on, not after a second.
    ShowResetTime(TimeLeft());
}

void RankWindow::OnEnable() {
    ShowResetTime(TimeLeft());
    if (RewardCache::Instance()->day_active)
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::RandomGift, true);
}

void RankWindow::Switch(engine::Toggle* toggle, engine::GameObject* panel, engine::GameObject* onTxt,
                        engine::GameObject* offTxt, bool on) {
    // A panel already in the wanted state ends the call, so a repeated toggle event plays no
    // second sound. The sound belongs to switching on; the tab being left goes off silently.
    if (!panel || panel->activeSelf() == on) return;
    if (on) {
        SoundManager* sound = SoundManager::GetInstance();
        if (sound && sound->isEffectOpen())
            UnsafeMsgCenter::Send(MessageDefine::PLAY_EFFECT, MicData("tap", false));
        if (resetTimeObj) resetTimeObj->SetActive(true);
    }
    (void)toggle;
    panel->SetActive(on);
    if (onTxt) onTxt->SetActive(on);
    if (offTxt) offTxt->SetActive(!on);
}

void RankWindow::OnNationalToggleChange(bool on) {
    Switch(nationalToggle, nationalPanel, nationalOnTxt, nationalOffTxt, on);
}

void RankWindow::OnGlobalToggleChange(bool on) {
    Switch(globalToggle, globalPanel, globalOnTxt, globalOffTxt, on);
}

void RankWindow::OnRankToggleChange(bool on) {
    Switch(rankToggle, rankPanel, rankOnTxt, rankOffTxt, on);
}

bool RankWindow::OnBack() {
    // The first active panel that has its page component decides the result. An active panel
    // without one falls through to the next test, and false leaves the back key to the caller.
    if (nationalPanel && nationalPanel->activeSelf())
        if (auto* p = nationalPanel->GetComponent<RankNationalPage>()) return p->OnBack();
    if (globalPanel && globalPanel->activeSelf())
        if (auto* p = globalPanel->GetComponent<RankNationalPage>()) return p->OnBack();
    if (rankPanel && rankPanel->activeSelf())
        if (auto* p = rankPanel->GetComponent<RankPage>()) return p->OnBack();
    return false;
}

float RankWindow::TimeLeft() {
    // With no countdown running, the last stored value stands, which RankBoardStep sets to 0 on
    // expiry.
    if (!TimeManager::serverSetRankTime) return TimeManager::RetRankTime;
    return TimeManager::RankTime - (engine::Time::realtimeSinceStartup() - TimeManager::SetRankMoment);
}

void RankWindow::OnBoardAnswer(const MsgData&) {
    ShowResetTime(TimeLeft());
}

void RankWindow::ShowResetTime(float seconds) {
    // Negative time becomes 0. Rounding up keeps a started second: 59.5 gives 60 and shows 0d 0h
    // 1m. 90061.2 becomes 90062, which is 1 day with 3662 seconds over, so 1d 1h 1m.
    const int s = seconds > 0 ? static_cast<int>(std::ceil(seconds)) : 0;
    day = s / 86400;
    innerDaySec = s % 86400;
    hour = innerDaySec / 3600;
    minutes = (innerDaySec % 3600) / 60;
    if (resetTime)
        resetTime->SetText(engine::LocalizationManager::GetTranslation("Reset after:") +
                           engine::Format(" {0:D0}d {1:D0}h {2:D0}m", day, hour, minutes));
}

void RankWindow::Update() {
    // Unscaled time keeps the line moving while the game's time scale is 0. Dropping the surplus
    // over limite costs no accuracy, since TimeLeft reads the clock afresh.
    count += engine::Time::unscaledDeltaTime();
    if (count < limite) return;
    count = 0.0f;
    ShowResetTime(TimeLeft());
}
