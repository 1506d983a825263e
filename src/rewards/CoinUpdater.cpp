#include "rewards/CoinUpdater.h"

#include "data/UserData.h"
#include "engine/Format.h"
#include "shell/MessageDefine.h"
#include "shell/MsgPayload.h"
#include "shell/UnsafeMsgCenter.h"

void CoinUpdater::Awake() {
    coin = GetComponent<engine::Text>();
    change = GetComponent<NumberChange>();
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_CoinUpdate,
                                         funmsg(this, &CoinUpdater::OnCoinUpdate));
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_CoinStartChange,
                                         funmsg(this, &CoinUpdater::OnCoinStartChange));
}

void CoinUpdater::OnDestroy() {
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_CoinUpdate,
                                       funmsg(this, &CoinUpdater::OnCoinUpdate));
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_CoinStartChange,
                                       funmsg(this, &CoinUpdater::OnCoinStartChange));
}

void CoinUpdater::Refresh() {
    if (coin) coin->SetText(engine::Format("{0:N0}", UserData::GetInstance()->GetCoin()));
}

void CoinUpdater::Start() {
    Refresh();
}

void CoinUpdater::Update() {
    if (change && change->begin) return;
    Refresh();
}

void CoinUpdater::OnCoinUpdate(const MsgData& data) {
    if (MsgPayload::AsBool(data)) Refresh();
}

void CoinUpdater::OnCoinStartChange(const MsgData& data) {
    if (!change) return;
    change->Change(UserData::GetInstance()->GetCoin(), MsgPayload::AsFloat(data), "", nullptr);
}
