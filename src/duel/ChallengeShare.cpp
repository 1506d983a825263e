/*
 * Takes a played match from record to shared link. Upload sends the record as JSON, LinkOf reads
 * the id out of the answer, and Share passes the finished link to the platform. Nothing is kept
 * between the steps, so the caller carries the link from one to the next.
 */
#include "duel/ChallengeShare.h"

#include "data/UserData.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "net/AcceptedAnswer.h"
#include "platform/SDKManager.h"

namespace ChallengeShare {

std::optional<std::string> Link(const std::string& challengeId) {
    if (challengeId.empty()) return std::nullopt;
    UserData* user = UserData::GetInstance();
    // The id is joined on with "&", so challenge_deeplink must already contain the start of its
    // query.
    return user->challenge_deeplink + "&race_id=" + challengeId + "&user_id=" + user->user_id;
}

std::optional<std::string> LinkOf(const NetResponse& response, const char* where) {
    UploadChallengeWrapper answer;
    if (!AcceptedAnswer::Read(response, answer, where, {{"data.challenge_id", AnswerField::Text}}))
        return std::nullopt;
    // An accepted answer can still hold an empty id, which Link turns into no link.
    std::optional<std::string> link = Link(answer.data.challenge_id);
    if (!link) engine::Debug::LogWarning(std::string(where) + ": the answer names no challenge");
    return link;
}

void Upload(const DataPvpData& record, NetCallback cb) {
    HttpNetWork::GetInstance()->UploadShareData(engine::JsonUtility::ToJson(record), std::move(cb));
}

void Share(const std::string& link) {
    using engine::LocalizationManager;
    SDKManager::ShareNormal(link, LocalizationManager::GetTranslation("Who will compete with me!"),
                            LocalizationManager::GetTranslation("Hit the bullseye, who can beat me in the \"Vantoril™\"!"));
}

}  // namespace ChallengeShare
