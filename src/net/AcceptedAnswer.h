#pragma once
// The one rule for a server answer that changes a balance, an inventory or a record (a grant, a payment,
// an upload whose success drops what was kept for it). An answer is accepted only when
//   - the exchange did not fail (no IsError) and the answer is a JSON object,
//   - its "code" is the text "200",
//   - its "success", when the answer carries it, is the text "true",
//   - every field the change needs is present with its JSON type (a balance a whole number from 0 to
//     kMaxBalance), and the answer record reads whole.
// Anything else changes nothing: the answer is refused with one warning naming the place and the reason
// (never a value of the answer, which may carry codes or receipts), and the caller takes its failure path.
// A missing "code" is a refusal here, although the client's envelope reads it as "200".
//
//   void SingleWinWindow::OnSureVideo(NetResponse r) {
//       FreeCoinCondom answer;
//       if (!AcceptedAnswer::Read(r, answer, "SingleWinWindow: video coins",
//                                 {{"success", AnswerField::Text},
//                                  {"data.current_coin", AnswerField::Balance}})) {
//           FailClaim(r.Error);  // the failure path: nothing was granted
//           return;
//       }
//       UserData::GetInstance()->SetCoin(answer.data.current_coin, true);
//   }
//
// A change that needs no field beyond the envelope (an upload whose success only drops the local copy):
//
//   if (!AcceptedAnswer::Check(r, "BackgroundDownload: store orders")) { ScheduleRetry(...); return; }
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/Json.h"
#include "net/NetResponse.h"

struct AnswerField {
    // Balance: a whole number from 0 to kMaxBalance (a balance the game stores as it is).
    enum Type { Text, Integer, Number, Bool, Object, Array, Balance };
    static constexpr int64_t kMaxBalance = 2'000'000'000;
    // Member names joined by ".", from the answer's top: "data.current_coin".
    std::string_view path;
    Type type;
};

class AcceptedAnswer {
public:
    using Needs = std::initializer_list<AnswerField>;

    // True when the answer is accepted (see the header comment); `parsed`, when given, receives it.
    static bool Check(const NetResponse& response, std::string_view where, Needs needs = {},
                      engine::JsonValue* parsed = nullptr);

    // Check, then the answer record read with the object mapper; `out` is written only when accepted.
    template <class T>
    static bool Read(const NetResponse& response, T& out, std::string_view where, Needs needs = {}) {
        engine::JsonValue answer;
        if (!Check(response, where, needs, &answer)) return false;
        T record{};
        if (!engine::TryFromJsonValue(answer, record, engine::JsonReadPolicy::Mapper())) {
            Refuse(where, "the answer does not read as its record");
            return false;
        }
        out = std::move(record);
        return true;
    }

    // What the player is told after a failed or refused answer: the exchange's own message, else the
    // translated term (a refused answer with code "200" and success "false" brings no message of its own).
    static std::string RefusalText(const NetResponse& response, const std::string& term = "Connection error");

private:
    static void Refuse(std::string_view where, const std::string& reason);
};
