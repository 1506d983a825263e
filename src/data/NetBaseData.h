#pragma once
// The envelope every server answer carries, and the answer records that add one "data" member to it.
//
// An answer record is declared by its payload alone, keeping the answer's name:
//
//   struct StarRewardData { int box_id = 0; std::vector<RewardData> rewards; };
//   JSON_RECORD(StarRewardData, box_id, rewards)
//   using StarRewardCondom = Envelope<StarRewardData>;
//
// Its JSON fields are "code", "success" and "data", in that order; the envelope's defaults ("200", "true")
// stay when an answer lacks them.
#include <string>

#include "engine/Json.h"

struct NetBaseData {
    std::string code = "200";
    std::string success = "true";
};
JSON_RECORD(NetBaseData, code, success)

template <class T>
struct Envelope : NetBaseData {
    T data{};
};

template <class T>
void EngineJsonWriteFields(::engine::JsonValue& j, const Envelope<T>& v) {
    EngineJsonWriteFields(j, static_cast<const NetBaseData&>(v));
    ::engine::json_detail::WriteField(j, "data", v.data);
}

template <class T>
bool EngineJsonReadFields(const ::engine::JsonValue& j, Envelope<T>& v, ::engine::json_detail::ReadContext& ctx) {
    bool ok = EngineJsonReadFields(j, static_cast<NetBaseData&>(v), ctx);
    return ::engine::json_detail::ReadField(j, "data", v.data, ctx) && ok;
}
