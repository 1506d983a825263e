// The duel's background refresh: the challenge history from the game server.
#include <memory>

#include "duel/DuelCache.h"
#include "engine/Json.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"

using M = MessageDefine;

namespace {

// Completes Msg_ChallengeCareer on every path, also without a login, so whoever waits for the
// refresh gets a result.
void RequestChallengeCareer(BackgroundDownload& agent, const MsgData&) {
    if (!HttpNetWork::isLogin) {
        BackgroundDownload::Complete(M::Msg_ChallengeCareer, false);
        return;
    }
    HttpNetWork::GetInstance()->RequestChallengeCareer(NetCallback(&agent, [](NetResponse response) {
        ChallengeRecordWrapper record;
        bool ok = !response.IsError && engine::JsonMapper::TryToObject(response.Data, record);
        // The cache is replaced only after the whole answer has parsed; on an error the history
        // received before stays in place, and the refresh is completed as failed.
        if (ok) DuelCache::Instance()->challengeData = std::make_shared<ChallengeRecordWrapper>(record);
        BackgroundDownload::Complete(M::Msg_ChallengeCareer, ok);
    }));
}

}  // namespace

REGISTER_REFRESH(ChallengeCareer, M::Msg_ChallengeCareer, RequestChallengeCareer);
