#pragma once
// Sharing a played match as a friend challenge, for both result screens (the recorded-opponent duel's and
// the challenge's): the match's record goes up by "upload/challenge/info", the answer's challenge id makes
// the share link (the player's challenge_deeplink, "&race_id=" the id, "&user_id=" the player's own id),
// and the platform's share function gets the link with its title and description.
#include <optional>
#include <string>

#include "duel/ChallengeRecords.h"
#include "net/HttpNetWork.h"
#include "net/NetResponse.h"

namespace ChallengeShare {

// The link of a stored challenge; none for an empty id, which would share a dead link.
std::optional<std::string> Link(const std::string& challengeId);
// The upload answer's link: none unless the answer is accepted and carries a non-empty challenge id.
std::optional<std::string> LinkOf(const NetResponse& response, const char* where);
// Sends the record up; the answer goes to `cb`.
void Upload(const DataPvpData& record, NetCallback cb);
// The link to the phone's share function, with the localised title and description.
void Share(const std::string& link);

}  // namespace ChallengeShare
