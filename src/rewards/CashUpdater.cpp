#include "rewards/CashUpdater.h"

#include "data/UserData.h"
#include "engine/Format.h"
#include "shell/MessageDefine.h"
#include "shell/MsgPayload.h"
#include "shell/UnsafeMsgCenter.h"

void CashUpdater::Awake() {
    cash = GetComponent<engine::Text>();
    change = GetComponent<NumberChange>();
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_CashUpdate,
                                         funmsg(this, &CashUpdater::OnCashUpdate));
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_CashStartChange,
                                         funmsg(this, &CashUpdater::OnCashStartChange));
}

void CashUpdater::OnDestroy() {
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_CashUpdate,
                                       funmsg(this, &CashUpdater::OnCashUpdate));
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_CashStartChange,
                                       funmsg(this, &CashUpdater::OnCashStartChange));
}

void CashUpdater::Refresh() {
    if (cash) cash->SetText(engine::Format("{0:N0}", UserData::GetInstance()->GetCash()));
}

void CashUpdater::Start() {
    Refresh();
}

void CashUpdater::Update() {
    if (change && change->begin) return;
    Refresh();
}

void CashUpdater::OnCashUpdate(const MsgData& data) {
    if (MsgPayload::AsBool(data)) Refresh();
}

void CashUpdater::OnCashStartChange(const MsgData& data) {
    if (!change) return;
    change->Change(UserData::GetInstance()->GetCash(), MsgPayload::AsFloat(data), "", nullptr);
}
