/*
 * Lets a script stand in for the game's server: it registers the server commands with the runner
 * and drives a FakeGameServer behind them. While the script is checked, each command line is
 * validated, bound into an action and marks the server as used; Start must have run before those
 * actions execute, or they end in an error. Start loads the stock answers, redirects the engine's
 * settings to the fake server and hooks Sync into the runner. From then on each Sync gives the
 * server the current time, lets it settle and traces the requests it received.
 */
#include "ScriptedServer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "ScriptRunner.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/WebRequest.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;
using Reply = FakeGameServer::Reply;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kBasePath = "/Vantoril/";

// A field's value as text: a string as it is, anything else as its JSON.
std::string ValueText(const Json& value) {
    // A string and a number with the same characters become equal here: both "7" and 7 give 7. The
    // stock answers and expect server compare this text, so neither tells the two types apart.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A value as the trace shows it: quoted when it would not read as one word.
std::string Shown(const std::string& name, const std::string& value) {
    // Secret fields show their length alone, so a code of 123456 is traced as <6 bytes>.
    if (ScriptedServer::IsSecretField(name)) return "<" + std::to_string(value.size()) + " bytes>";
    // An empty value starts out as not plain, so it shows as "" instead of leaving nothing after
    // the equals sign. Dumping through JSON also escapes control characters, which keeps a traced
    // request on one line.
    bool plain = !value.empty();
    for (char c : value)
        if (c == ' ' || c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) plain = false;
    return plain ? value : Json(value).dump();
}

// The fields of a request, or nothing when the body did not decode, is not JSON or is not an
// object. Parsing with exceptions off turns bad input into a discarded value, so callers can look
// up names on the result without a further type check.
std::optional<Json> Fields(const FakeGameServer::Request& request) {
    if (!request.decoded) return std::nullopt;
    Json parsed = Json::parse(request.json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

bool PathArgument(const std::string& path, std::string& error) {
    if (path.empty() || path.find_first_of("?#") != std::string::npos ||
        path.find("..") != std::string::npos) {
        error = "bad server path: " + path;
        return false;
    }
    return true;
}

}  // namespace

// The first row that matches wins. A row with an empty field name answers any request to its path;
// the others also need that field to hold the value, so ladder/rank with a type other than
// checkout or realtime matches no row.
const std::vector<ScriptedServer::DefaultAnswer>& ScriptedServer::DefaultAnswers() {
    static const std::vector<DefaultAnswer> table = {
        {"login", "", "", "login"},
        {"oppo/login", "", "", "login"},
        {"tolva/login", "", "", "login"},
        {"verificationCode", "", "", "verificationcode"},
        {"match/info", "", "", "match"},
        {"battle/result/upload", "", "", "result"},
        {"career/info", "", "", "career"},
        {"chest/info", "", "", "chest"},
        {"star/info", "", "", "star"},
        {"checkpoint/info", "", "", "checkpoint"},
        {"purchase/information", "", "", "purchase"},
        {"purchase/card/info", "", "", "card"},
        {"chest/dayActive/info", "", "", "dayactive"},
        {"halloween/chest/info", "", "", "halloweenchest"},
        {"reward/freeCoin/info", "", "", "freecoin"},
        {"reward/freeCoin", "", "", "rewardfreecoin"},
        {"reward/day/info", "", "", "day"},
        {"reward/day/receive", "", "", "reward"},
        {"spin/info", "", "", "spin"},
        {"screen/config", "", "", "Adconfig"},
        {"user/adlimit", "", "", "adlimit"},
        {"ladder/rank", "type", "checkout", "ladder"},
        {"ladder/rank", "type", "realtime", "rank"},
        {"rank/info", "type", "0", "ranknational"},
        {"rank/info", "type", "1", "rankglobal"},
    };
    return table;
}

// Names are compared whole and by case, so another spelling of a secret field needs its own entry.
bool ScriptedServer::IsSecretField(std::string_view name) {
    static constexpr std::string_view kSecrets[] = {
        "receipt",    "signature",    "sign",          "code",     "token",  "signal_token",
        "oppo_token", "access_token", "refresh_token", "password", "secret",
    };
    return std::find(std::begin(kSecrets), std::end(kSecrets), name) != std::end(kSecrets);
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test:
// /Vantoril/login becomes login, while a path outside the base stays whole.
std::string ScriptedServer::ScriptPath(const std::string& fullPath) {
    const std::string base = kBasePath;
    return fullPath.rfind(base, 0) == 0 ? fullPath.substr(base.size()) : fullPath;
}

std::string ScriptedServer::Describe(const FakeGameServer::Request& request) {
    std::string line = ScriptPath(request.path);
    if (std::optional<Json> fields = Fields(request)) {
        for (const auto& [name, value] : fields->items())
            line += " " + name + "=" + Shown(name, ValueText(value));
    } else if (!request.rawBody.empty()) {
        line += " <" + std::to_string(request.rawBody.size()) + " bytes that do not decode>";
    }
    return line;
}

// The timeout clock is set on WebRequest itself and not on this object, so it is cleared here, but
// only if Start installed it.
ScriptedServer::~ScriptedServer() {
    if (server_) engine::WebRequest::SetTimeoutClock(nullptr);
}

void ScriptedServer::Start(ScriptRunner& runner) {
    // A second call does nothing, which also keeps Sync from being registered twice. The runner
    // holds this object's pointer in that hook and in the bound actions, so this object must still
    // exist whenever they run.
    if (server_) return;
    server_ = std::make_unique<FakeGameServer>();
    server_->UseClock();
    // Nothing scripted: the connection drops, as when no server answers.
    server_->SetDefaultReply(Reply::Drop());
    // The documents are read here, on the main thread; the fallback only looks them up.
    struct Answer {
        std::string path, field, value, text;
    };
    std::vector<Answer> answers;
    for (const DefaultAnswer& a : DefaultAnswers()) {
        auto text = engine::Resources::Load<engine::TextAsset>(std::string("json/") + a.document);
        // A document that fails to load is left out, and its path then has no stock answer.
        if (text) answers.push_back({FakeGameServer::FullPath(a.path), a.field, a.value, text->text()});
    }
    // The answers are captured by copy because the local list ends with Start.
    server_->SetFallback([answers](const FakeGameServer::Request& request) -> std::optional<Reply> {
        std::optional<Json> fields;
        for (const Answer& a : answers) {
            if (a.path != request.path) continue;
            if (!a.field.empty()) {
                // The body is parsed only once a row asks for a field, and then at most once per
                // request.
                if (!fields) fields = Fields(request);
                if (!fields || !fields->contains(a.field) || ValueText((*fields)[a.field]) != a.value)
                    continue;
            }
            return Reply::Json(a.text);
        }
        return std::nullopt;
    });
    engine::Settings::Set("server_base_url", server_->baseUrl());
    engine::Settings::Set("ip_lookup_url", server_->hostUrl());
    engine::Settings::Set("dev_allow_plain_http", "true");
    // Request timeouts run on the same clock that Sync hands to the server, so scripted delays and
    // timeouts are measured alike.
    engine::WebRequest::SetTimeoutClock([] { return engine::Time::realtimeSinceStartupAsDouble(); });
    runner.AddSync([this] { Sync(); });
}

void ScriptedServer::Sync() {
    if (!server_) return;
    server_->SetTime(engine::Time::realtimeSinceStartupAsDouble());
    server_->Settle();
    // Requests are taken even when tracing is off; only the printing below depends on it.
    std::vector<FakeGameServer::Request> got = server_->TakeReceived();
    // Requests of one frame reach the server in any order; the trace lists them in one.
    std::stable_sort(got.begin(), got.end(), [](const auto& a, const auto& b) {
        return std::tie(a.path, a.json, a.rawBody) < std::tie(b.path, b.json, b.rawBody);
    });
    if (!engine::Trace::Enabled()) return;
    for (const auto& request : got) engine::Trace::Event("server got " + Describe(request));
}

void ScriptedServer::AddCommands(ScriptRunner& runner) {
    // Every server command: its usage, and what it does to the server.
    auto add =
        [this, &runner](
            const char* name, const char* usage, size_t words, bool rest,
            std::function<Outcome(FakeGameServer&, const std::vector<std::string>&, ScriptRunner&)> run,
            std::function<bool(const ScriptLine&, std::string&)> check = nullptr) {
            runner.AddCommand(
                name,
                [this, usage, words, rest, run, check](const ScriptLine& line, std::string& error) -> Action {
                    // The count in words is the least number of arguments, and the exact number
                    // unless rest is set. With rest, the last argument runs to the end of the
                    // line: server reply login {"a": 1} splits into three words, but the action
                    // gets login and {"a": 1}.
                    if (line.args.size() < words || (!rest && line.args.size() > words)) {
                        error = std::string("usage: ") + usage;
                        return nullptr;
                    }
                    if (!PathArgument(line.args[0], error)) return nullptr;
                    if (check && !check(line, error)) return nullptr;
                    std::vector<std::string> args(line.args.begin(),
                                                  line.args.begin() + static_cast<long>(words));
                    if (rest) args.back() = line.Rest(words - 1);
                    // Set during the check, once a line has passed, so the need for a server is
                    // known before the first command runs.
                    used_ = true;
                    return [this, run, args](ScriptRunner& r) {
                        // The server is looked up when the action runs, since it may not exist yet
                        // while the script is being checked.
                        if (!server_) return r.Error("the scripted server is not running");
                        return run(*server_, args, r);
                    };
                });
        };
    auto json = [](const ScriptLine& line, std::string& error) {
        // This is the same text the action will receive, so malformed JSON stops the script before
        // it starts.
        const std::string text = line.Rest(1);
        if (Json::parse(text, nullptr, false).is_discarded()) {
            error = "not JSON: " + text;
            return false;
        }
        return true;
    };
    add(
        "server reply", "server reply PATH JSON", 2, true,
        [](FakeGameServer& s, const auto& a, ScriptRunner&) {
            s.SetReply(a[0], Reply::Json(a[1]));
            return Outcome::Next;
        },
        json);
    add(
        "server reply-once", "server reply-once PATH JSON", 2, true,
        [](FakeGameServer& s, const auto& a, ScriptRunner&) {
            s.QueueReply(a[0], Reply::Json(a[1]));
            return Outcome::Next;
        },
        json);
    // Fail and garble set the reply through the same call as server reply, so the latest of the
    // three for a path stands.
    add("server fail", "server fail PATH", 1, false, [](FakeGameServer& s, const auto& a, ScriptRunner&) {
        s.SetReply(a[0], Reply::Drop());
        return Outcome::Next;
    });
    add("server garble", "server garble PATH", 1, false, [](FakeGameServer& s, const auto& a, ScriptRunner&) {
        s.SetReply(a[0], Reply::Garbled());
        return Outcome::Next;
    });
    add(
        "server delay", "server delay PATH SECONDS", 2, false,
        [](FakeGameServer& s, const auto& a, ScriptRunner&) {
            double seconds = 0;
            ScriptRunner::ParseNumber(a[1], seconds);
            // The result of the parse above can be ignored because the check below accepted the
            // same text. Delays are rounded to whole milliseconds: 0.25 becomes 250, and 0.0004
            // becomes 0, which is no delay.
            s.SetDelay(a[0], static_cast<int>(std::llround(seconds * 1000.0)));
            return Outcome::Next;
        },
        [](const ScriptLine& line, std::string& error) {
            double seconds = 0;
            // The upper bound keeps the conversion in range: 86400 seconds are 86,400,000 ms,
            // which fits an int.
            if (!ScriptRunner::ParseNumber(line.args[1], seconds) || seconds < 0 || seconds > 86400) {
                error = "bad seconds: " + line.args[1];
                return false;
            }
            return true;
        });
    add("expect server", "expect server PATH FIELD VALUE", 3, true,
        [](FakeGameServer& s, const auto& a, ScriptRunner& r) {
            // Settles outstanding exchanges first, so a request already on its way counts as the
            // last one.
            r.Sync();
            const std::string& path = a[0];
            const std::string& field = a[1];
            std::optional<FakeGameServer::Request> last = s.Last(path);
            if (!last) return r.Fail("no request to " + path + " came");
            std::optional<Json> fields = Fields(*last);
            if (!fields) return r.Fail("the last request to " + path + " did not decode");
            if (!fields->contains(field)) {
                std::string names;
                for (const auto& [name, value] : fields->items()) names += (names.empty() ? "" : ", ") + name;
                return r.Fail("the last request to " + path + " has no field " + field + "; it has " +
                              (names.empty() ? "none" : names));
            }
            const std::string value = ValueText((*fields)[field]);
            // Lists and objects compare by their compact JSON, so a list must be written as [1,2]
            // without spaces to match.
            if (value == a[2]) return Outcome::Next;
            return r.Fail("the last request to " + path + " has " + field + "=" + Shown(field, value));
        });
}
