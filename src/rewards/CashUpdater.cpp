/*
 * Redraws a text label from the player's cash each frame through Refresh, unless a running
 * NumberChange roll or the hold countdown in held_ makes Update return first; the two message
 * handlers set or clear that hold.
 */
#include "rewards/CashUpdater.h"

#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"

void CashUpdater::Awake() {
    cash = GetComponent<engine::Text>();
    change = GetComponent<NumberChange>();
    Listen(MessageDefine::Msg_CashUpdate, &CashUpdater::OnCashUpdate);
    Listen(MessageDefine::Msg_CashStartChange, &CashUpdater::OnCashStartChange);
}

void CashUpdater::Refresh() {
    if (!cash) return;
    // The same balance on an untouched label: nothing to write (this runs every frame).
    const int64_t value = UserData::GetInstance()->GetCash();
    if (!shown_.Stale(*cash, value)) return;
    cash->SetText(engine::Format("{0:N0}", value));
    shown_.Wrote(*cash, value);
}

void CashUpdater::Start() {
    Refresh();
}

void CashUpdater::Update() {
    if (change && change->begin) return;
    // The frame that takes the countdown below zero falls through and refreshes, and the negative
    // value left behind already means no hold.
    if (held_ >= 0.0f) {
        held_ -= engine::Time::deltaTime();
        if (held_ >= 0.0f) return;
    }
    Refresh();
}

void CashUpdater::OnCashUpdate(bool now) {
    if (now) {
        held_ = -1.0f;
        Refresh();
    } else if (!change || !change->begin) {
        // A repeated message restarts the full wait.
        held_ = kHoldSeconds;
    }
}

void CashUpdater::OnCashStartChange(float seconds) {
    held_ = -1.0f;
    if (!change) return;
    change->Change(UserData::GetInstance()->GetCash(), seconds, "", nullptr);
}
