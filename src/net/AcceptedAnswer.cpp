/*
 * Decides whether a server answer may be acted on. Check goes from the exchange to the JSON, the
 * code, the success flag and then the caller's needs, and stops at the first failure, so a refusal
 * logs a single reason through Refuse. Each need is located by Member and then typed by HasType,
 * and the parsed document is handed over only after the last one has passed.
 */
#include "net/AcceptedAnswer.h"

#include "engine/Localization.h"

#include "engine/Log.h"

namespace {

// The wording completes a refusal such as "data.current_coin is not a balance".
const char* TypeName(AnswerField::Type type) {
    switch (type) {
        case AnswerField::Text:
            return "a text";
        case AnswerField::Integer:
            return "a whole number";
        case AnswerField::Number:
            return "a number";
        case AnswerField::Bool:
            return "a flag";
        case AnswerField::Object:
            return "an object";
        case AnswerField::Array:
            return "an array";
        case AnswerField::Balance:
            return "a balance";
    }
    return "?";
}

bool HasType(const engine::JsonValue& value, AnswerField::Type type) {
    switch (type) {
        case AnswerField::Text:
            return value.is_string();
        case AnswerField::Integer:
            return value.is_number_integer();
        case AnswerField::Number:
            return value.is_number();
        case AnswerField::Bool:
            return value.is_boolean();
        case AnswerField::Object:
            return value.is_object();
        case AnswerField::Array:
            return value.is_array();
        case AnswerField::Balance:
            // An unsigned value is compared as unsigned, so one too large for int64_t is never
            // converted. 2000000000 passes, 2000000001 and -1 do not.
            if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t(AnswerField::kMaxBalance);
            return value.is_number_integer() && value.get<int64_t>() >= 0 &&
                   value.get<int64_t>() <= AnswerField::kMaxBalance;
    }
    return false;
}

// The member at a dotted path, or nullptr.
const engine::JsonValue* Member(const engine::JsonValue& top, std::string_view path) {
    const engine::JsonValue* at = &top;
    while (true) {
        size_t dot = path.find('.');
        // For "data.current_coin" the first pass looks up "data" and leaves "current_coin"; the
        // second finds no dot, takes the whole rest as the name and returns that member.
        std::string_view name = path.substr(0, dot);
        // A path that runs through a text, number or array ends here, so the field is reported as
        // missing, not as having the wrong type.
        if (!at->is_object()) return nullptr;
        auto it = at->find(std::string(name));
        if (it == at->end()) return nullptr;
        at = &*it;
        if (dot == std::string_view::npos) return at;
        path.remove_prefix(dot + 1);
    }
}

}  // namespace

std::string AcceptedAnswer::RefusalText(const NetResponse& response, const std::string& term) {
    return response.Error.empty() ? engine::LocalizationManager::GetTranslation(term) : response.Error;
}

void AcceptedAnswer::Refuse(std::string_view where, const std::string& reason) {
    engine::Debug::LogWarning(std::string(where) + ": the server's answer was not accepted (" + reason +
                              "); nothing changed");
}

bool AcceptedAnswer::Check(const NetResponse& response, std::string_view where, Needs needs,
                           engine::JsonValue* parsed) {
    if (response.IsError) {
        Refuse(where, "the exchange failed");
        return false;
    }
    engine::JsonValue answer;
    if (!engine::TryParseJson(response.Data, answer) || !answer.is_object()) {
        Refuse(where, "not a JSON object");
        return false;
    }
    auto code = answer.find("code");
    if (code == answer.end()) {
        Refuse(where, "no code");
        return false;
    }
    // The type is tested first because get_ref needs a string; a numeric 200 is refused.
    if (!code->is_string() || code->get_ref<const std::string&>() != "200") {
        Refuse(where, "the code is not \"200\"");
        return false;
    }
    auto success = answer.find("success");
    // An absent success passes. A caller that insists on it lists it among its needs.
    if (success != answer.end() &&
        (!success->is_string() || success->get_ref<const std::string&>() != "true")) {
        Refuse(where, "success is not \"true\"");
        return false;
    }
    for (const AnswerField& need : needs) {
        const engine::JsonValue* value = Member(answer, need.path);
        if (!value) {
            Refuse(where, std::string(need.path) + " is missing");
            return false;
        }
        if (!HasType(*value, need.type)) {
            Refuse(where, std::string(need.path) + " is not " + TypeName(need.type));
            return false;
        }
    }
    // Moved out last, so a refusal leaves the caller's document untouched.
    if (parsed) *parsed = std::move(answer);
    return true;
}
