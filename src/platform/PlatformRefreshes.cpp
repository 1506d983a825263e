// The platform's background refreshes: the interstitial rules from the resource answer "Adconfig", and the
// ad limit (tried again against the game server while its request fails).
#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "platform/InterstitialController.h"
#include "platform/PlatformCache.h"
#include "platform/PlatformRecords.h"
#include "shell/MessageDefine.h"
#include "shell/MsgPayload.h"

using M = MessageDefine;
using Row = BackgroundDownload;

namespace {

// The boxed int of message `id`; a payload of another type is logged and gives `fallback`.
int AsInt(const MsgData& data, const char* id, int fallback) {
    int value = fallback;
    MsgPayload::Expect(data, id, value);
    return value;
}

void OnGetAdLimit(BackgroundDownload& agent, const NetResponse& response) {
    if (response.IsError) {
        agent.ScheduleRetry("adlimit", [&agent] {
            HttpNetWork::GetInstance()->AdLimit(
                std::to_string(agent.loseAdCout),
                NetCallback(&agent, [&agent](NetResponse again) { OnGetAdLimit(agent, again); }));
        });
        return;
    }
    agent.ResetRetry("adlimit");
    AdLimitWrapper answer;
    if (BackgroundDownload::ReadAnswer("adlimit", answer))
        PlatformCache::Instance()->AdData = std::make_shared<AdLimitData>(answer.data);
}

void RequestAdLimit(BackgroundDownload& agent, const MsgData& data) {
    agent.loseAdCout = AsInt(data, MessageDefine::Msg_RequestAdLimitInfo, 0);
    agent.ResetRetry("adlimit");
    OnGetAdLimit(agent, NetResponse());
}

}  // namespace

REGISTER_REFRESH(InterstitialConfig, Row::ResourceRefresh<ConditionWrapper>{
                                         .messageId = M::Msg_RequestInterstitialConfig,
                                         .resource = "Adconfig",
                                         .store =
                                             [](ConditionWrapper& a) {
                                                 InterstitialController::AllConditions = a.data.conditions;
                                                 InterstitialController::SelectCondition();
                                             },
                                         .answers = false,
                                     });
REGISTER_REFRESH(AdLimit, M::Msg_RequestAdLimitInfo, RequestAdLimit);
