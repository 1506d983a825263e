// The inbox's refresh: "Msg_RequestInboxInfo" asks the game server for the mail list ("email/info"); an
// accepted answer fills the inbox data, then "Msg_RequestInboxInfoComplete" (true) and "Msg_UpdateInboxDot"
// follow; anything else answers false (the inbox page asks again a second later while logged in).
#include <memory>

#include "data/DataCache.h"
#include "data/NetBaseData.h"
#include "net/AcceptedAnswer.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using M = MessageDefine;

namespace {

using EmailCondom = Envelope<EmailListData>;

void RequestInboxInfo(BackgroundDownload& agent, const MsgData&) {
    if (!HttpNetWork::isLogin) {
        BackgroundDownload::Complete(M::Msg_RequestInboxInfo, false);
        return;
    }
    HttpNetWork::GetInstance()->GetEmailListInfo(NetCallback(&agent, [](NetResponse r) {
        EmailCondom answer;
        if (!AcceptedAnswer::Read(r, answer, "BackgroundDownload: inbox",
                                  {{"success", AnswerField::Text}, {"data.list", AnswerField::Array}})) {
            BackgroundDownload::Complete(M::Msg_RequestInboxInfo, false);
            return;
        }
        DataCache* cache = DataCache::Instance();
        cache->inboxData = std::make_shared<EmailListData>(std::move(answer.data));
        cache->unreadEmails = cache->GenarateUnreadEmailNumber();
        BackgroundDownload::Complete(M::Msg_RequestInboxInfo, true);
        UnsafeMsgCenter::Send(M::Msg_UpdateInboxDot);
    }));
}

}  // namespace

REGISTER_REFRESH(InboxInfo, M::Msg_RequestInboxInfo, RequestInboxInfo);
