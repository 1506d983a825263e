/*
 * Keeps a coin label in step with the balance by checking it each frame. Messages change that
 * rhythm: one can show the balance at once or start a hold, another starts a roll, and Update
 * leaves the label alone while either lasts.
 */
#include "rewards/CoinUpdater.h"

#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"

void CoinUpdater::Awake() {
    coin = GetComponent<engine::Text>();
    change = GetComponent<NumberChange>();
    Listen(MessageDefine::Msg_CoinUpdate, &CoinUpdater::OnCoinUpdate);
    Listen(MessageDefine::Msg_CoinStartChange, &CoinUpdater::OnCoinStartChange);
}

void CoinUpdater::Refresh() {
    if (!coin) return;
    // The same balance on an untouched label: nothing to write (this runs every frame).
    const int64_t value = UserData::GetInstance()->GetCoin();
    if (!shown_.Stale(*coin, value)) return;
    coin->SetText(engine::Format("{0:N0}", value));
    shown_.Wrote(*coin, value);
}

void CoinUpdater::Start() {
    Refresh();
}

void CoinUpdater::Update() {
    if (change && change->begin) return;
    if (held_ >= 0.0f) {
        held_ -= engine::Time::deltaTime();
        // The frame in which the hold runs out falls through and refreshes at once.
        if (held_ >= 0.0f) return;
    }
    Refresh();
}

void CoinUpdater::OnCoinUpdate(bool now) {
    if (now) {
        held_ = -1.0f;
        // Skips both the hold and the roll check in Update.
        Refresh();
    } else if (!change || !change->begin) {
        held_ = kHoldSeconds;
    }
}

void CoinUpdater::OnCoinStartChange(float seconds) {
    // The roll takes over from the hold.
    held_ = -1.0f;
    if (!change) return;
    change->Change(UserData::GetInstance()->GetCoin(), seconds, "", nullptr);
}
