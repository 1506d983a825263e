/*
 * Posts a form to a server and turns the outcome into at most one callback. Send starts
 * SendRoutine as a coroutine, which waits for the transfer, sorts the result by transport state,
 * HTTP status and the code inside the JSON envelope, then reports it or broadcasts
 * Msg_BreakConnect. InFlight() lists the running requests for StopAllRequest to abort; the stop
 * flag it sets keeps a routine that still completes from calling back, until the next request
 * clears the flag.
 */
#include "net/HttpNetWork.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "net/FormFields.h"
#include "net/NetMsgHelper.h"
#include "net/SelectServiceWindow.h"
#include "net/WebRequest.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

constexpr const char* kConnectionError = "Connection error";
constexpr int kDefaultTimeout = 15;

// Requests in flight, so StopAllRequest can end their transfers at once.
std::vector<VT::Net::WebRequest*>& InFlight() {
    static std::vector<VT::Net::WebRequest*> list;
    return list;
}

// Ties list membership to a scope, so the pointer also goes when the coroutine frame is destroyed
// before its end. Copying is barred because a copy's destructor would unlist a request that is
// still running.
struct InFlightEntry {
    VT::Net::WebRequest* req;
    explicit InFlightEntry(VT::Net::WebRequest* r) : req(r) { InFlight().push_back(r); }
    ~InFlightEntry() { std::erase(InFlight(), req); }
    InFlightEntry(const InFlightEntry&) = delete;
    InFlightEntry& operator=(const InFlightEntry&) = delete;
};

// The login and connection flags are set by many callers without a client object, so the hook is there
// from the start.
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { HttpNetWork::ResetForTests(); });
    return true;
}();

// An exact, case-sensitive name wins; otherwise the same setting is read as an index into kNames.
// Index 2 gives "OPPO", while 7 or -1 falls back to "GooglePlay".
std::string ChannelName(const std::string& setting) {
    static constexpr std::array<const char*, 4> kNames = {"GooglePlay", "AppStore", "OPPO", "TOLVA"};
    for (const char* n : kNames)
        if (setting == n) return n;
    int i = engine::Settings::GetInt("project_channel", 0);
    return i >= 0 && i < 4 ? kNames[static_cast<size_t>(i)] : "GooglePlay";
}

NetPlayerInfo DefaultPlayerInfo() {
    using engine::Settings;
    NetPlayerInfo p;
    p.version = std::to_string(Settings::GetInt("project_major", 2)) + "." +
                std::to_string(Settings::GetInt("project_minor", 0)) + "." +
                std::to_string(Settings::GetInt("project_revision", 0)) + "." +
                std::to_string(Settings::GetInt("project_build", 0));
    p.branch = ChannelName(Settings::GetString("project_channel"));
    p.device_info = engine::Application::operatingSystem();
    p.device_id = engine::Application::deviceUniqueIdentifier();
    p.platform = engine::RuntimePlatformName(engine::Application::platform());
    return p;
}

std::string Translate(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

}  // namespace

HttpNetWork::HttpNetWork() {
    // The size must equal the number of rows: with 18 declared and 17 written, the last pair would
    // hold null pointers, from which no std::string can be built.
    static constexpr std::array<std::pair<const char*, const char*>, 18> kTable = {{
        {"1", "You already claimed this!"},
        {"2", "Not enough Cash"},
        {"3", "Chest not ready"},
        {"4", "Not enough Coins"},
        {"500", "Verification weitongguo"},
        {"6", "Equipment doesn't exist"},
        {"7", "You can't unlock right now"},
        {"8", "Unable to upgrade equipment"},
        {"9", "Unable to upload data"},
        {"10", "Unable to claim"},
        {"13", "Duplicate order"},
        {"14", "Verification failed"},
        {"16", "Can not claim the chest"},
        {"1001", "room_not_exist"},
        {"1002", "room_full"},
        {"1003", "time out"},
        {"1004", "error round"},
        {"1005", "game over"},
    }};
    for (const auto& [code, term] : kTable) errCode.emplace(code, term);
}

void HttpNetWork::Awake() {
    BaseAllSceneSingleton<HttpNetWork>::Awake();
}

NetPlayerInfo HttpNetWork::PlayerInfo() {
    return PlayerInfoSource.Or(&DefaultPlayerInfo);
}

std::string HttpNetWork::WifiVerifyCode() {
    return WifiVerifyCodeSource();
}

std::string HttpNetWork::ServerBaseUrl() {
    return SelectServiceWindow::GetIp();
}

// Zero and negative settings count as unset: 30 stays 30, but 0 or -5 gives 15.
int HttpNetWork::ServerTimeout() {
    int t = engine::Settings::GetInt("server_timeout", kDefaultTimeout);
    return t > 0 ? t : kDefaultTimeout;
}

// Touches only the static members; an existing object keeps its stop flag and its errCode table.
void HttpNetWork::ResetForTests() {
    isLogin = false;
    isConnect = true;
    vertificationCode.clear();
    localIP.clear();
    signalSended = adidSended = idfaSended = gpsadidSended = false;
}

// "1001" and "1002" pass here although errCode has terms for them, so their callbacks get the body
// with an empty error text.
bool HttpNetWork::IsAcceptedCode(std::string_view code) {
    return code == "200" || code == "201" || code == "1001" || code == "1002" || code == "1007";
}

std::string HttpNetWork::ErrorText(const std::string& code) const {
    auto it = errCode.find(code);
    return Translate(it != errCode.end() ? it->second : kConnectionError);
}

void HttpNetWork::PutUserId(VTForm& form, bool sendId) {
    PutCommonFields(form, sendId, "Android");
}

void HttpNetWork::PutCommonFields(VTForm& form, bool sendId, std::string_view channel) {
    using namespace FormFields;
    const FormSource source{PlayerInfo(), channel};
    // Without sendId an empty group takes the place of kUserId, so the order of the other groups
    // is the same in both cases.
    const FieldGroup id = sendId ? kUserId : FieldGroup();
    AddFields(form, source, {id, kClient, kTracking, kTimezone, kPushPair, kProfile, kConnection});
}

void HttpNetWork::StopAllRequest() {
    stop = true;
    StopAllCoroutines();
    // Walks a copy, since an entry that removes itself while requests are being aborted would
    // invalidate iterators into the live list.
    std::vector<VT::Net::WebRequest*> all = InFlight();
    for (VT::Net::WebRequest* req : all) req->Abort();
}

std::shared_ptr<engine::Coroutine> HttpNetWork::Send(std::string url, VTForm form, NetCallback callback,
                                                     int timeoutSeconds, Peer peer) {
    return StartCoroutine(
        SendRoutine(std::move(url), std::move(form), std::move(callback), timeoutSeconds, peer));
}

// The parameters are taken by value because the routine outlives the call that started it;
// references would dangle after the first suspension.
engine::Routine HttpNetWork::SendRoutine(std::string url, VTForm form, NetCallback callback,
                                         int timeoutSeconds, Peer peer) {
    engine::Debug::Log("Time_Send" + url + ":" + engine::ToString(static_cast<double>(engine::Time::time())));
    stop = false;
    std::unique_ptr<VT::Net::WebRequest> req = VT::Net::WebRequest::Post(url, form, true);
    // Declared after req so that it is destroyed first: the pointer leaves the list before the
    // request is freed.
    InFlightEntry entry(req.get());
    if (peer == Peer::LanHost) req->ForLanPeer();
    req->setTimeout(timeoutSeconds);
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(req->Send());

    const NetPlayerInfo who = PlayerInfo();
    auto report = [&callback](NetResponse response) { callback(std::move(response)); };

    bool transportFailed = req->isError();
    // Tested before stop and the callback: a logged-in player who loses the network gets the
    // broadcast, and the request's own callback stays silent.
    if (transportFailed && isLogin &&
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_BreakConnect, MsgData(true));
    } else if (stop || !callback.IsBound()) {
        // Nobody to tell.
    } else if (transportFailed) {
        engine::Debug::Log(req->error());
        report(NetResponse(true, Translate(kConnectionError), "", true));
    } else if (req->responseCode() == 200) {
        std::string text = req->text();
        NetBaseData envelope;
        engine::JsonValue parsed;
        // All three tests must hold. A body of "[]" parses but is no object, so it is reported as
        // a connection error with the raw text attached.
        bool isEnvelope = engine::TryParseJson(text, parsed) && parsed.is_object() &&
                          engine::JsonMapper::TryToObject(text, envelope);
        if (!isEnvelope) {
            engine::Debug::LogError("Json_ user_id: " + who.user_id + "  interface: " + url +
                                    "  SendData: " + VT::Net::LoggedLength(req->data()) +
                                    "  ReceiveData: " + VT::Net::LoggedLength(req->Encrypt_Text()));
            report(NetResponse(true, Translate(kConnectionError), text, true));
        } else if (IsAcceptedCode(envelope.code)) {
            report(NetResponse(false, "", text, false));
        } else if (envelope.code == "20") {
            engine::Debug::Log("!!!!!!!!!!!!!!!!!!!!!!!!!!" + url);
            // Code "20" ends in the broadcast alone, here without the MsgData(true) of the
            // lost-network case; the caller's callback does not run.
            UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_BreakConnect);
        } else {
            std::string error = ErrorText(envelope.code);
            engine::Debug::LogError("Reseponse_ user_id: " + who.user_id + "  interface: " + url +
                                    "  SendData: " + VT::Net::LoggedLength(req->data()) +
                                    "  ReceiveData: " + VT::Net::LoggedLength(req->Encrypt_Text()) +
                                    "  ReseponseCode: " + envelope.code);
            report(NetResponse(false, std::move(error), text, false));
        }
    } else {
        // A timeout status adds only a log line; it is reported like any other status than 200,
        // with an empty body.
        if (req->responseCode() == 408)
            engine::Debug::Log("TimeOut_ user_id: " + who.user_id + "  interface: " + url);
        report(NetResponse(true, Translate(kConnectionError), "", false));
    }
    // Comes after the branches because the log lines above still read the request's data and
    // encrypted text.
    req->Abort();
    req->Dispose();
}

// Joins without adding a separator, so the base must end in "/" and the path must not start with
// one.
std::string HttpNetWork::Url(std::string_view path) const {
    return ServerBaseUrl() + std::string(path);
}

void HttpNetWork::Common(std::string_view path, const Fields& fields, NetCallback cb) {
    VTForm form;
    PutUserId(form, true);
    // Own fields follow the common ones in list order, so callers fix the wire order by how they
    // write the list.
    for (const auto& [key, value] : fields) form.AddField(key, value);
    Send(Url(path), std::move(form), std::move(cb), ServerTimeout());
}
