// The endpoint methods: paths and field lists. The field order is part of the wire format.
#include <algorithm>

#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "net/FormFields.h"
#include "net/HttpNetWork.h"
#include "net/NetMsgHelper.h"
#include "net/WebRequest.h"
#include "shell/GameUtil.h"

using namespace FormFields;

namespace {

// Seconds, fixed here and independent of the "server_timeout" setting. Creating a room and reading
// its info may take 15, the other /room/ routes 3 and the /game/ routes 2.
constexpr int kLanLong = 15;
constexpr int kLanShort = 3;
constexpr int kLanGame = 2;

// Asked anew for each form, so a language switch shows in the next request without anything to
// refresh.
std::string Language() {
    return engine::LocalizationManager::CurrentLanguage();
}

// "when not empty": only a real value is added.
void AddIfReal(VTForm& form, std::string_view key, const std::string& value) {
    // A skipped key is missing from the form altogether, rather than sent with an empty value.
    if (!GameUtil::IsNullOrEmpty(value)) form.AddField(key, value);
}

// Looks at the first character only and does not parse. {"a":1} goes in through AddJson, while
// [1,2], text with a leading space and an empty string are added as ordinary fields. The empty
// test must come first, since front() on an empty string is undefined.
void AddMaybeJson(VTForm& form, std::string_view key, const std::string& value) {
    if (!value.empty() && value.front() == '{') {
        form.AddJson(key, value);
    } else {
        form.AddField(key, value);
    }
}

}  // namespace

// ---- own field lists ----

void HttpNetWork::GetVersion(NetCallback cb) {
    // Sends the kBuild group alone, without the common player fields that Common would put in
    // front.
    VTForm form = ComposeForm({PlayerInfo()}, {kBuild});
    Send(Url("version"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::Login(NetCallback cb) {
    const FormSource source{PlayerInfo()};
    // A reference into source, so source has to stay a named local for as long as branch is used,
    // here in the path choice and in ChannelTokens.
    const std::string& branch = source.player.branch;
    // Exact match on the branch name: "OPPO" and "TOLVA" have their own login paths, and
    // "GooglePlay", "AppStore" or anything else uses "login".
    std::string path = branch == "OPPO" ? "oppo/login" : branch == "TOLVA" ? "tolva/login" : "login";
    // Compared with the common set, this leaves out kUserId and kTracking and appends the login
    // groups. The tokens for the branch sit between the player and the device groups, and that
    // position is part of the format.
    VTForm form = ComposeForm(source, {kClient, kTimezone, kPushPair, kProfile, kConnection, kLoginPlayer,
                                       ChannelTokens(branch), kLoginDevice});
    Send(Url(path), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::GetAnnouncementInfo(NetCallback cb) {
    // The language goes ahead of the build fields here, so the two entries cannot be swapped
    // freely.
    VTForm form = ComposeForm({PlayerInfo()}, {Own("language", Language()), kBuild});
    Send(Url("notice/info"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::UploadCountry() {
    VTForm form = ComposeForm({PlayerInfo()}, {kCountry});
    // With a null callback SendRoutine has nobody to report to, so success and failure both pass
    // silently. Only losing the network while logged in is still noticed, through the
    // Msg_BreakConnect broadcast.
    Send(Url("user/country/edit"), std::move(form), nullptr, ServerTimeout());
}

void HttpNetWork::GetEmailListInfo(NetCallback cb) {
    VTForm form;
    // Added before the common fields, which is why this method does not use Common: that would put
    // "language" last, as UploadLanguage does.
    form.AddField("language", Language());
    PutUserId(form, true);
    Send(Url("email/info"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::RequestInterstitialConfig(NetCallback cb) {
    // Takes three of the common groups and no kUserId, so it needs its own list instead of
    // PutUserId.
    VTForm form = ComposeForm({PlayerInfo()}, {kClient, kTimezone, kProfile});
    Send(Url("screen/config"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::UploadWifiPvpResult(const std::string& winner, const std::string& loser,
                                      const std::string& bet, NetCallback cb) {
    // The code comes from the WifiVerifyCode() hook, not from the vertificationCode member that
    // the reward endpoints send. With no hook registered it is an empty string.
    VTForm form = ComposeForm({PlayerInfo()}, {kIdHead, Own("winner_id", winner), Own("lose_id", loser),
                                                Own("bet", bet), Own("code", WifiVerifyCode())});
    Send(Url("upload/wifpvp/coin"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::RequestChallengeCareer(NetCallback cb) {
    VTForm form = ComposeForm({PlayerInfo()}, {kCareer});
    Send(Url("challenge/career"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::RequestChallengeResult(const std::string& challenge_id, NetCallback cb) {
    // The caller names the challenge here, whereas UploadChallengeResult takes its id from the
    // kChallengeId group.
    VTForm form = ComposeForm({PlayerInfo()}, {kIdHead, Own("challenge_id", challenge_id)});
    Send(Url("challenge/info"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::UploadShareData(const std::string& data, NetCallback cb) {
    VTForm form = ComposeForm({PlayerInfo()}, {kIdHead});
    // Added after ComposeForm because the choice between JSON and plain text depends on the value
    // at run time.
    AddMaybeJson(form, "data", data);
    Send(Url("upload/challenge/info"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::UploadChallengeResult(const std::string& data, NetCallback cb) {
    // The challenge id precedes "data" and is not an argument, so the player data must already
    // describe the challenge being reported.
    VTForm form = ComposeForm({PlayerInfo()}, {kIdHead, kChallengeId});
    AddMaybeJson(form, "data", data);
    Send(Url("upload/challenge/result"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::UploadPay(const std::string& type, const std::string& content, NetCallback cb) {
    VTForm form = ComposeForm({PlayerInfo()}, {kIdHead});
    // Here the payload comes before "type"; UploadLevelInfo writes "type" first. Each order
    // belongs to its own endpoint.
    AddMaybeJson(form, "content", content);
    form.AddField("type", type);
    Send(Url("upload/order/info"), std::move(form), std::move(cb), ServerTimeout());
}

// ---- purchases ----

void HttpNetWork::BuyCash(const std::string& receipt, const std::string& item_id,
                          const std::string& purchase_id, NetCallback cb) {
    // Picks the store's purchase request by the same branch names as Login. The OPPO and TOLVA
    // paths drop receipt and purchase_id, because their requests identify the payment by the order
    // number in the player data. BuyCashRudor is not reached from here and has to be called
    // directly.
    std::string branch = PlayerInfo().branch;
    if (branch == "OPPO") {
        BuyCashOppo(item_id, std::move(cb));
    } else if (branch == "TOLVA") {
        BuyCashTolva(item_id, std::move(cb));
    } else {
        BuyCashNormal(receipt, item_id, purchase_id, std::move(cb));
    }
}

void HttpNetWork::BuyCashNormal(const std::string& receipt, const std::string& item_id,
                                const std::string& purchase_id, NetCallback cb) {
    // One snapshot supplies the log lines and the payment fields, so they agree with each other;
    // PutUserId reads the player data again for the common fields. curPayIdentifier, and
    // curPayOder on iPhone, must be filled in before this call.
    NetPlayerInfo p = PlayerInfo();
    bool iphone = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    engine::Debug::Log("user_id:" + p.user_id);
    engine::Debug::Log(engine::Application::platform() == engine::RuntimePlatform::Android ? "channel:Android"
                                                                                           : "channel:IOS");
    engine::Debug::Log("receipt:" + VT::Net::LoggedLength(receipt));
    engine::Debug::Log("identifier:" + VT::Net::LoggedLength(p.curPayIdentifier));
    VTForm form;
    PutUserId(form, true);
    // Either id may be empty, in which case its key is left out and the fields after it move up.
    AddIfReal(form, "item_id", item_id);
    AddIfReal(form, "purchase_id", purchase_id);
    if (iphone) {
        // The parameter is const, so the replacement works on a copy. Every '+' becomes
        // NetMsgHelper::kSlash on iPhone only; the other branch sends the receipt exactly as
        // given. The iPhone form also carries "transaction_id" ahead of the identifier.
        std::string r = receipt;
        std::replace(r.begin(), r.end(), '+', VT::Net::NetMsgHelper::kSlash);
        form.AddField("transaction_id", p.curPayOder);
        form.AddField("identifier", p.curPayIdentifier);
        form.AddField("receipt", r);
        form.AddField("sand_box", "false");
    } else {
        form.AddField("identifier", p.curPayIdentifier);
        form.AddField("receipt", receipt);
    }
    Send(Url("purchase/cash"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::BuyCashOppo(const std::string& item_id, NetCallback cb) {
    VTForm form;
    PutUserId(form, true);
    // The order number stands before "item_id" and is read from the player data at this moment, so
    // curPayOder has to be set before the purchase is reported.
    form.AddField("partnerOrder", PlayerInfo().curPayOder);
    AddIfReal(form, "item_id", item_id);
    Send(Url("purchase/oppo/verification"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::BuyCashTolva(const std::string& item_id, NetCallback cb) {
    NetPlayerInfo p = PlayerInfo();
    engine::Debug::Log("identifier:" + VT::Net::LoggedLength(p.curPayIdentifier));
    engine::Debug::Log("orderid:" + VT::Net::LoggedLength(p.curPayOder));
    VTForm form;
    PutUserId(form, true);
    AddIfReal(form, "item_id", item_id);
    // Both payment fields are sent even when empty, unlike "item_id", which AddIfReal may leave
    // out.
    form.AddField("identifier", p.curPayIdentifier);
    form.AddField("order_id", p.curPayOder);
    Send(Url("tolva/purchase"), std::move(form), std::move(cb), ServerTimeout());
}

void HttpNetWork::BuyCashRudor(const std::string& receipt, const std::string& item_id,
                               const std::string& purchase_id, NetCallback cb) {
    NetPlayerInfo p = PlayerInfo();
    engine::Debug::Log("receipt:" + VT::Net::LoggedLength(receipt));
    engine::Debug::Log("identifier:" + VT::Net::LoggedLength(p.curPayIdentifier));
    VTForm form;
    // Passes "Shareit" where PutUserId would pass "Android"; otherwise the common fields are the
    // same. The request goes to the same path as BuyCashNormal, so the channel is what sets it
    // apart from that method's non-iPhone form.
    PutCommonFields(form, true, "Shareit");
    AddIfReal(form, "item_id", item_id);
    AddIfReal(form, "purchase_id", purchase_id);
    form.AddField("identifier", p.curPayIdentifier);
    form.AddField("receipt", receipt);
    Send(Url("purchase/cash"), std::move(form), std::move(cb), ServerTimeout());
}

// ---- the common fields and the endpoint's own ----

void HttpNetWork::UploadLanguage(NetCallback cb) {
    Common("upload/localLanguage", {{"language", Language()}}, std::move(cb));
}
// An empty list means the form holds nothing but the common fields; the other calls with {} work
// the same way.
void HttpNetWork::GetRudorToken(NetCallback cb) {
    Common("shareit/token", {}, std::move(cb));
}
void HttpNetWork::CountryReplace(const std::string& country, NetCallback cb) {
    Common("country/replace", {{"country", country}}, std::move(cb));
}
void HttpNetWork::GetDailyInfo(NetCallback cb) {
    Common("reward/day/info", {}, std::move(cb));
}
void HttpNetWork::GetDailyReward(const std::string& type, NetCallback cb) {
    Common("reward/day/receive", {{"type", type}}, std::move(cb));
}
void HttpNetWork::GetSpinInfo(NetCallback cb) {
    Common("spin/info", {}, std::move(cb));
}
void HttpNetWork::SpinResult(const std::string& type, const std::string& resource_id, NetCallback cb) {
    // vertificationCode is copied into the field list now, so a later change does not affect this
    // request. The caller must have stored a current code first, as for the other endpoints that
    // send it.
    Common("spin", {{"type", type}, {"resource_id", resource_id}, {"code", vertificationCode}},
           std::move(cb));
}
void HttpNetWork::GetStarInfo(const std::string& type, NetCallback cb) {
    Common("star/info", {{"type", type}}, std::move(cb));
}
void HttpNetWork::GetStarReward(const std::string& type, const std::string& level, NetCallback cb) {
    Common("star/receive", {{"type", type}, {"level", level}}, std::move(cb));
}
void HttpNetWork::UnlockEquip(const std::string& item_id, NetCallback cb) {
    Common("item/unLock", {{"item_id", item_id}}, std::move(cb));
}
void HttpNetWork::ChangeEquip(const std::string& item_id, NetCallback cb) {
    Common("item/replace", {{"item_id", item_id}}, std::move(cb));
}
void HttpNetWork::UpgradeEquip(const std::string& item_id, NetCallback cb) {
    Common("item/levelUp", {{"item_id", item_id}}, std::move(cb));
}
void HttpNetWork::DecreaseCurrency(const std::string& type, const std::string& count, NetCallback cb) {
    // The amount is passed on as the caller's finished text; no conversion or range check happens
    // on this side.
    Common("cash/decrement", {{"type", type}, {"count", count}}, std::move(cb));
}
void HttpNetWork::BuyCoin(const std::string& purchase_id, NetCallback cb) {
    Common("purchase/coin", {{"purchase_id", purchase_id}}, std::move(cb));
}
void HttpNetWork::EntryInfo(NetCallback cb) {
    Common("match/info", {}, std::move(cb));
}
void HttpNetWork::GetMatchResult(const std::string& field, bool is_free, NetCallback cb) {
    // Capitalised "True" and "False", while UploadPvpResult sends lower-case "true" and "false".
    // Both spellings are part of the wire format, so a shared helper must not merge them.
    Common("battle/match", {{"field", field}, {"is_free", is_free ? "True" : "False"}}, std::move(cb));
}
void HttpNetWork::GetCareerInfo(NetCallback cb) {
    Common("career/info", {}, std::move(cb));
}
void HttpNetWork::GetRankCareerInfo(const std::string& player_id, NetCallback cb) {
    // "player_id" names the player being looked up and is sent in addition to the "user_id" of the
    // one asking.
    Common("career/playerInfo", {{"player_id", player_id}}, std::move(cb));
}
void HttpNetWork::ResetCareerInfo(NetCallback cb) {
    Common("career/reset", {}, std::move(cb));
}
void HttpNetWork::GetSpecialInfo(NetCallback cb) {
    Common("purchase/activity/info", {}, std::move(cb));
}
void HttpNetWork::GetHalloweenBoxInfo(NetCallback cb) {
    Common("halloween/chest/info", {}, std::move(cb));
}
void HttpNetWork::GetCashShopInfo(NetCallback cb) {
    Common("purchase/information", {}, std::move(cb));
}
void HttpNetWork::GetShopCardInfo(NetCallback cb) {
    Common("purchase/card/info", {}, std::move(cb));
}
void HttpNetWork::BuyShopCard(const std::string& id, NetCallback cb) {
    Common("purchase/card/purchase", {{"id", id}}, std::move(cb));
}
void HttpNetWork::ReceiveLadderReward(const std::string& rank_reward_id, NetCallback cb) {
    Common("ladder/receive", {{"rank_reward_id", rank_reward_id}}, std::move(cb));
}
void HttpNetWork::BuyHalloweenBox(const std::string& id, NetCallback cb) {
    Common("halloween/chest/purchase", {{"id", id}}, std::move(cb));
}
void HttpNetWork::BuyFiveBox(const std::string& id, NetCallback cb) {
    Common("chest/batch/box", {{"id", id}}, std::move(cb));
}
void HttpNetWork::GetBoxInfo(NetCallback cb) {
    Common("chest/info", {}, std::move(cb));
}
void HttpNetWork::GetRankInfo(const std::string& type, NetCallback cb) {
    Common("rank/info", {{"type", type}}, std::move(cb));
}
void HttpNetWork::GetLadderInfo(const std::string& type, NetCallback cb) {
    Common("ladder/rank", {{"type", type}}, std::move(cb));
}
void HttpNetWork::OpenFreeMasterBox(const std::string& type, NetCallback cb) {
    Common("chest/receive", {{"type", type}}, std::move(cb));
}
void HttpNetWork::OpenMatchBox(const std::string& position_id, NetCallback cb) {
    Common("chest/unlock/reward", {{"position_id", position_id}}, std::move(cb));
}
void HttpNetWork::OpenVideoBox(const std::string& item_id, NetCallback cb) {
    Common("reward/videoBox/receive", {{"item_id", item_id}}, std::move(cb));
}
// Differs from QuikOpenBox in more than spelling: this one posts "cash" and then "chest_id" to
// box/unlock/atOnce, while the other posts "position" and then "cash" to chest/unlock/atOnce.
void HttpNetWork::QuickOpenBox(const std::string& chest_id, const std::string& cash, NetCallback cb) {
    Common("box/unlock/atOnce", {{"cash", cash}, {"chest_id", chest_id}}, std::move(cb));
}
void HttpNetWork::UnlockBox(const std::string& position, NetCallback cb) {
    Common("chest/coolDown", {{"position", position}}, std::move(cb));
}
void HttpNetWork::QuikOpenBox(const std::string& position, const std::string& cash, NetCallback cb) {
    Common("chest/unlock/atOnce", {{"position", position}, {"cash", cash}}, std::move(cb));
}
void HttpNetWork::UploadPvpOneRoundResult(const std::string& data, NetCallback cb) {
    // Built by hand because Common adds every value with AddField, and "data" may have to go in as
    // JSON.
    VTForm form;
    PutUserId(form, true);
    AddMaybeJson(form, "data", data);
    Send(Url("battle/upload"), std::move(form), std::move(cb), ServerTimeout());
}
void HttpNetWork::UploadPvpResult(const std::string& code, const std::string& match_id, bool win,
                                  const std::string& round, NetCallback cb) {
    Common("battle/result/upload",
           {{"round", round}, {"match_id", match_id}, {"result", win ? "true" : "false"}, {"code", code}},
           std::move(cb));
}
void HttpNetWork::GetFreecoinInfo(NetCallback cb) {
    Common("reward/freeCoin/info", {}, std::move(cb));
}
void HttpNetWork::GetFreecoin(const std::string& type, NetCallback cb) {
    // Sends the stored vertificationCode, so a code has to be fetched and stored before the reward
    // is claimed.
    Common("reward/freeCoin", {{"type", type}, {"code", vertificationCode}}, std::move(cb));
}
void HttpNetWork::GetInboxInfo(NetCallback cb) {
    Common("reward/inbox/info", {}, std::move(cb));
}
void HttpNetWork::GetInboxReward(const std::string& id, NetCallback cb) {
    Common("reward/inbox/receive", {{"id", id}}, std::move(cb));
}
void HttpNetWork::GetLevelInfo(const std::string& type, NetCallback cb) {
    Common("checkpoint/info", {{"type", type}}, std::move(cb));
}
void HttpNetWork::UploadLevelInfo(const std::string& type, const std::string& data, NetCallback cb) {
    VTForm form;
    PutUserId(form, true);
    // Has to stay ahead of "data", which AddMaybeJson appends as JSON or as plain text.
    form.AddField("type", type);
    AddMaybeJson(form, "data", data);
    Send(Url("checkpoint/upload"), std::move(form), std::move(cb), ServerTimeout());
}
void HttpNetWork::UploadFail(NetCallback cb) {
    Common("checkpoint/upload/fail", {}, std::move(cb));
}
void HttpNetWork::FeedBack(const std::string& name, const std::string& email, const std::string& content,
                           NetCallback cb) {
    Common("feedback", {{"name", name}, {"email", email}, {"content", content}}, std::move(cb));
}
void HttpNetWork::HeartBeat(NetCallback cb) {
    Common("heartbeat", {}, std::move(cb));
}
// Only hands the answer to the callback. Nothing in this client writes the code into
// vertificationCode, so the caller must do that before using the endpoints that send it.
void HttpNetWork::GetVertificationCode(NetCallback cb) {
    Common("verificationCode", {}, std::move(cb));
}
void HttpNetWork::PvpOverVideo(const std::string& code, NetCallback cb) {
    Common("reward/match/freeCoin", {{"code", code}}, std::move(cb));
}
// Sends the same path and fields as PvpOverVideo, so the server sees no difference between the two
// calls.
void HttpNetWork::SingleVideo(const std::string& code, NetCallback cb) {
    Common("reward/match/freeCoin", {{"code", code}}, std::move(cb));
}
void HttpNetWork::ShareReward(const std::string& code, NetCallback cb) {
    Common("reward/deeplink", {{"code", code}}, std::move(cb));
}
void HttpNetWork::VideoCoolDown(const std::string& position, NetCallback cb) {
    // The code goes before the position here. UnlockBox posts a position to chest/coolDown without
    // any code.
    Common("chest/coolDown/video", {{"code", vertificationCode}, {"position", position}}, std::move(cb));
}
void HttpNetWork::UploadHead(const std::string& head_id, NetCallback cb) {
    Common("head/image/upload", {{"head_id", head_id}}, std::move(cb));
}
void HttpNetWork::UploadHeadFrame(const std::string& frame_id, NetCallback cb) {
    Common("user/frame/edit", {{"frame_id", frame_id}}, std::move(cb));
}
void HttpNetWork::OpenRandomGift(const std::string& type, const std::string& cash, const std::string& item_id,
                                 NetCallback cb) {
    Common("reward/random/receive",
           {{"code", vertificationCode}, {"type", type}, {"item_id", item_id}, {"cost_cash", cash}},
           std::move(cb));
}
void HttpNetWork::UploadSpecialPop(NetCallback cb) {
    Common("special/chest", {}, std::move(cb));
}
void HttpNetWork::GetRandomGiftInfo(NetCallback cb) {
    Common("chest/dayActive/info", {}, std::move(cb));
}
// The list is one ready-made string. Deleting, reading and receiving each use their own key, so a
// list sent under the wrong one does not match its endpoint.
void HttpNetWork::DeleteEmail(const std::string& list, NetCallback cb) {
    Common("email/delete", {{"delete_list", list}}, std::move(cb));
}
void HttpNetWork::ReadEmail(const std::string& list, NetCallback cb) {
    Common("email/read", {{"read_list", list}}, std::move(cb));
}
void HttpNetWork::GetEmailReward(const std::string& list, NetCallback cb) {
    Common("email/receive", {{"receive_list", list}}, std::move(cb));
}
void HttpNetWork::AdLimit(const std::string& watch_times, NetCallback cb) {
    Common("user/adlimit", {{"watch_times", watch_times}}, std::move(cb));
}
void HttpNetWork::RequestCDKeyReward(NetCallback cb) {
    Common("tolva/cdk/reward", {{"code", vertificationCode}}, std::move(cb));
}
void HttpNetWork::RequestRateReward(NetCallback cb) {
    Common("tolva/star/reward", {{"code", vertificationCode}}, std::move(cb));
}

// ---- LAN routes ----

void HttpNetWork::Lan(std::string_view route, const VTForm& form, int timeoutSeconds, NetCallback cb) {
    // localIP has no trailing "/", so each route must start with one, the reverse of Url. The form
    // is copied into Send, which lets callers pass a temporary. Answers go through the same
    // sorting as the game server's, so the host must reply with status 200 and a JSON envelope
    // holding an accepted code.
    Send(localIP + std::string(route), form, std::move(cb), timeoutSeconds, Peer::LanHost);
}

void HttpNetWork::CreateRoom(const std::string& device_id, const std::string& bet, NetCallback cb) {
    // Not const, because the device id is replaced before the form is composed; the change stays
    // in this copy of the player data.
    FormSource source{PlayerInfo()};
    source.player.device_id = device_id;  // the host's device as the room browser names it
    // The creator is always "Player1" with index "1". "bet" sits between the coin total and the
    // entry id, and only this route sends it.
    VTForm form = ComposeForm(source, {kLanPlayer, Own("name", "Player1"), Own("player_index", "1"), kTotalCoin,
                                       Own("bet", bet), kEntryId});
    engine::Debug::Log("SERVER_IP: " + localIP + "/room/create");
    Lan("/room/create", form, kLanLong, std::move(cb));
}

// The joining side has the fixed name "Player2" and index "2" and sends no bet. It waits 3
// seconds, against 15 for creating the room.
void HttpNetWork::JoinRoom(NetCallback cb) {
    VTForm form = ComposeForm({PlayerInfo()}, {kLanPlayer, Own("name", "Player2"), Own("player_index", "2"),
                                               kTotalCoin, kEntryId});
    engine::Debug::Log("SERVER_IP: " + localIP + "/room/join");
    Lan("/room/join", form, kLanShort, std::move(cb));
}

namespace {

// Shared by GetRoomInfo and ReadyRoom, so a field added here changes both. The index comes from
// kPlayerIndex instead of the literals used when creating or joining.
VTForm RoomForm(const NetPlayerInfo& p) {
    return ComposeForm({p}, {kLanPlayer, kPlayerIndex});
}

// Shared by PvpHeartBeat and PvpGameReady; it has kLanBeat where RoomForm has kLanPlayer.
VTForm BeatForm(const NetPlayerInfo& p) {
    return ComposeForm({p}, {kLanBeat, kPlayerIndex});
}

// Shared by QuitRoom and RequestWifiResult, whose requests carry nothing but the player's index.
VTForm IndexForm(const NetPlayerInfo& p) {
    return ComposeForm({p}, {kPlayerIndex});
}

// Sets the text as the form's data and adds no fields, so neither the player index nor any common
// field goes along; whatever the host needs must be inside shotJson.
VTForm ShotForm(const std::string& shotJson) {
    VTForm form;
    form.SetData(shotJson);
    return form;
}

}  // namespace

void HttpNetWork::GetRoomInfo(NetCallback cb) {
    // Sends the same form as ReadyRoom but may wait 15 seconds instead of 3.
    Lan("/room/info", RoomForm(PlayerInfo()), kLanLong, std::move(cb));
}
void HttpNetWork::QuitRoom(NetCallback cb) {
    Lan("/room/quit", IndexForm(PlayerInfo()), kLanShort, std::move(cb));
}
void HttpNetWork::ReadyRoom(NetCallback cb) {
    Lan("/room/ready", RoomForm(PlayerInfo()), kLanShort, std::move(cb));
}
// The LAN counterpart of HeartBeat: it goes to the host phone with a 3 second limit, so a missing
// host is noticed sooner than with the default server timeout of 15.
void HttpNetWork::PvpHeartBeat(NetCallback cb) {
    Lan("/room/heartbeat", BeatForm(PlayerInfo()), kLanShort, std::move(cb));
}
void HttpNetWork::PvpGameReady(NetCallback cb) {
    Lan("/game/ready", BeatForm(PlayerInfo()), kLanGame, std::move(cb));
}
void HttpNetWork::UploadOneShotGrade(const std::string& shotJson, NetCallback cb) {
    Lan("/game/upload", ShotForm(shotJson), kLanGame, std::move(cb));
}
// Posts a shot record just as UploadOneShotGrade does, and the other player's data arrives through
// the callback. The 2 second limit means a slow host shows up as a failed request, which the
// caller has to expect during play.
void HttpNetWork::GetOtherPlayerData(const std::string& shotJson, NetCallback cb) {
    Lan("/game/getPlayerData", ShotForm(shotJson), kLanGame, std::move(cb));
}
void HttpNetWork::SendEmoji(const std::string& emoji, NetCallback cb) {
    // The index comes first and the emoji second; the emoji is the only value taken from the
    // caller.
    VTForm form = ComposeForm({PlayerInfo()}, {kPlayerIndex, Own("emoji", emoji)});
    Lan("/game/emoji", form, kLanGame, std::move(cb));
}
void HttpNetWork::RequestWifiResult(NetCallback cb) {
    // Asks once and does not repeat, so a caller waiting for the end of the match has to call
    // again.
    Lan("/game/isFinished", IndexForm(PlayerInfo()), kLanGame, std::move(cb));
}
