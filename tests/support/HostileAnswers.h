#pragma once
// Hostile game-server answers for every place that changes a balance or drops a record: none of them may
// change anything. `data` is the JSON of a valid "data" member for the place under test, so that the
// answers differ from an accepted one only in what makes them unacceptable; for a place that needs only the
// envelope (an upload whose success drops what was kept) it is empty, and the cases about data are left
// out, since {"code":"200","success":"true"} is then the accepted answer.
//
//   for (const HostileAnswer& h : HostileAnswers(R"({"current_coin":5400})")) {
//       SCOPED_TRACE(h.name);
//       server.SetReply("reward/freeCoin", h.reply);
//       ...  // run the claim; the balance is unchanged and the failure path was taken
//   }
#include <string>
#include <vector>

#include "net/NetMsgHelper.h"
#include "support/FakeGameServer.h"

struct HostileAnswer {
    const char* name;
    FakeGameServer::Reply reply;
};

inline std::vector<HostileAnswer> HostileAnswers(const std::string& data = "") {
    using Reply = FakeGameServer::Reply;
    const std::string member = data.empty() ? "" : R"(,"data":)" + data;
    const std::string accepted = R"({"code":"200","success":"true")" + member + "}";
    const std::string encoded = VT::Net::NetMsgHelper::Encode(accepted);
    std::vector<HostileAnswer> answers = {{"empty object", Reply::Json("{}")}};
    if (!data.empty()) {
        answers.push_back({"missing data", Reply::Json(R"({"code":"200","success":"true"})")});
        answers.push_back({"mistyped data", Reply::Json(R"({"code":"200","success":"true","data":"lots"})")});
        answers.push_back(
            {"data of the wrong shape", Reply::Json(R"({"code":"200","success":"true","data":[1,2,3]})")});
    }
    answers.push_back(
        {"code 200 with success false", Reply::Json(R"({"code":"200","success":"false")" + member + "}")});
    answers.push_back({"no code", Reply::Json(R"({"success":"true")" + member + "}")});
    answers.push_back(
        {"failure with an error text", Reply::Json(R"({"success":"false","error":"database down"})")});
    answers.push_back({"refusal code", Reply::Json(R"({"code":"9","success":"false")" + member + "}")});
    answers.push_back({"garbled", Reply::Garbled()});
    answers.push_back({"truncated", Reply::Raw(encoded.substr(0, encoded.size() / 2))});
    answers.push_back({"HTTP 500", Reply::Json(accepted, 500)});
    return answers;
}
