/*
 * Builds request forms from constant tables. Each field pairs a wire key with a player member or a
 * small rule, arrays put the fields in order, and the FormFields names are views of those arrays.
 * AddFields walks the parts it is given and works out each value as it appends it. The rules for
 * tracking ids and the push pair read and set flags in HttpNetWork, so building the same form
 * twice can give different values.
 */
#include "net/FormFields.h"

#include "net/HttpNetWork.h"
#include "shell/GameUtil.h"

namespace {

using P = NetPlayerInfo;
using S = FormSource;

constexpr const char* kPackageName = "vantoril.shooting.free.game.android";

// The send-once rule of a tracking id: "null" once a real value went out.
std::string SendOnce(bool& sent, const std::string& value) {
    // An empty value goes out as it is and leaves the flag clear, so the id can still follow
    // later: "" gives "", then "abc" gives "abc" and sets the flag, and from then on the result is
    // "null".
    if (sent) return "null";
    if (!GameUtil::IsNullOrEmpty(value)) sent = true;
    return value;
}

// Each field once; the groups below list them in their wire orders.
constexpr FormField kUserIdField{"user_id", &P::user_id};
// This field and the next share the key "user_name" but read different members, so a group should
// hold just one of them.
constexpr FormField kDisplayName{"user_name", &P::facebook_name};
constexpr FormField kAccountName{"user_name", &P::user_name};
constexpr FormField kVersion{"version", &P::version};
constexpr FormField kChannel{"channel", [](const S& s) { return std::string(s.channel); }};
// The rules capture nothing, which lets them convert to the plain function pointer a FormField
// stores.
constexpr FormField kPackage{"package", [](const S&) { return std::string(kPackageName); }};
constexpr FormField kBranch{"branch", &P::branch};
constexpr FormField kDeviceInfo{"device_info", &P::device_info};
constexpr FormField kIpAddress{"ip_address", &P::ip_address};
// The flag turns when the value is read for a form, whether or not that form is ever delivered.
constexpr FormField kAdid{"adjust_adid", [](const S& s) { return SendOnce(HttpNetWork::adidSended, s.player.Adid); }};
constexpr FormField kIdfa{"adjust_idfa", [](const S& s) { return SendOnce(HttpNetWork::idfaSended, s.player.Idfa); }};
constexpr FormField kGpsAdid{"adjust_gps_adid",
                         [](const S& s) { return SendOnce(HttpNetWork::gpsadidSended, s.player.GpsAdid); }};
constexpr FormField kTimezoneField{"timezone", &P::timezone};
// The push pair goes out whole or as two "null"s; a real token marks it sent.
constexpr FormField kSignalId{"signal_id",
                          [](const S& s) { return HttpNetWork::signalSended ? std::string("null") : s.player.signalId; }};
// The token alone sets the flag for the pair. An id without a token therefore goes out again with
// the next form.
constexpr FormField kSignalToken{"signal_token", [](const S& s) {
                                 if (HttpNetWork::signalSended) return std::string("null");
                                 if (!GameUtil::IsNullOrEmpty(s.player.signalToken)) HttpNetWork::signalSended = true;
                                 return s.player.signalToken;
                             }};
constexpr FormField kSex{"sex", &P::Sex};
constexpr FormField kAge{"age", &P::Age};
constexpr FormField kEmail{"email", &P::Email};
constexpr FormField kConnectionId{"connection_id", &P::connection_id};
constexpr FormField kFacebookId{"facebook_id", &P::facebook_id};
constexpr FormField kCountryField{"country", &P::country};
// The same address as "ip_address", under the key the country upload uses.
constexpr FormField kIp{"ip", &P::ip_address};
constexpr FormField kPlatform{"platform", &P::platform};
constexpr FormField kOppoToken{"oppo_token", &P::oppoToken};
constexpr FormField kOppoSsoid{"oppo_ssoid", &P::oppoSsoid};
constexpr FormField kTolvaUserId{"userId", &P::tolvaId};
constexpr FormField kTolvaToken{"token", &P::tolvaToken};
constexpr FormField kHeadUrl{"head_url", &P::head_url};
constexpr FormField kDeviceId{"device_id", &P::device_id};
constexpr FormField kChallengeIdField{"challenge_id", &P::challenge_id};
constexpr FormField kBow{"bow", &P::bow};
constexpr FormField kArrow{"arrow", &P::arrow};
constexpr FormField kSight{"sight", &P::sight};
constexpr FormField kHead{"head", &P::head};
constexpr FormField kPlayerIndexField{"player_index", &P::my_index};
constexpr FormField kTotalCoinField{"total_coin", &P::total_coin};
constexpr FormField kEntryIdField{"entry_id", &P::entry_id};

constexpr FormField kUserIdGroup[] = {kUserIdField};
constexpr FormField kClientGroup[] = {kDisplayName, kVersion, kChannel, kPackage, kBranch, kDeviceInfo, kIpAddress};
constexpr FormField kTrackingGroup[] = {kAdid, kIdfa, kGpsAdid};
constexpr FormField kTimezoneGroup[] = {kTimezoneField};
// The id must stand before the token: the other way round, a real token would set the flag first
// and its id would go out as "null".
constexpr FormField kPushGroup[] = {kSignalId, kSignalToken};
constexpr FormField kProfileGroup[] = {kSex, kAge, kEmail};
constexpr FormField kConnectionGroup[] = {kConnectionId};
constexpr FormField kBuildGroup[] = {kChannel, kPackage, kVersion, kBranch, kDeviceInfo, kIpAddress, kTimezoneField};
constexpr FormField kLoginPlayerGroup[] = {kFacebookId, kCountryField, kPlatform};
constexpr FormField kLoginDeviceGroup[] = {kHeadUrl, kDeviceId};
// These two token groups are reached through ChannelTokens, which picks one by branch.
constexpr FormField kOppoTokens[] = {kOppoToken, kOppoSsoid};
constexpr FormField kTolvaTokens[] = {kTolvaUserId, kTolvaToken};
// The same three fields as kCareerGroup in another order; the two are separate because the order
// is part of the wire format.
constexpr FormField kIdHeadGroup[] = {kUserIdField, kConnectionId, kVersion};
constexpr FormField kCareerGroup[] = {kUserIdField, kVersion, kConnectionId};
constexpr FormField kCountryGroup[] = {kUserIdField, kCountryField, kIp, kConnectionId};
constexpr FormField kChallengeIdGroup[] = {kChallengeIdField};
constexpr FormField kLanPlayerGroup[] = {kUserIdField, kAccountName, kFacebookId, kDeviceId, kBow, kArrow, kSight, kHead};
constexpr FormField kLanBeatGroup[] = {kUserIdField, kFacebookId, kDeviceId};
constexpr FormField kPlayerIndexGroup[] = {kPlayerIndexField};
constexpr FormField kTotalCoinGroup[] = {kTotalCoinField};
constexpr FormField kEntryIdGroup[] = {kEntryIdField};

}  // namespace

void AddFields(VTForm& form, const FormSource& source, std::initializer_list<FormPart> parts) {
    for (const FormPart& part : parts) {
        if (const FieldGroup* group = std::get_if<FieldGroup>(&part)) {
            // Value runs the field's rule here, so send-once flags change in the order of the
            // parts and of the fields within them.
            for (const FormField& field : *group) form.AddField(field.key, field.Value(source));
        } else {
            // A part is either a group or an own field, so this get cannot fail. An own value is
            // added as given, with no send-once rule.
            const OwnField& own = std::get<OwnField>(part);
            form.AddField(own.key, own.value);
        }
    }
}

VTForm ComposeForm(const FormSource& source, std::initializer_list<FormPart> parts) {
    VTForm form;
    AddFields(form, source, parts);
    return form;
}

namespace FormFields {

// The views copy nothing and point at the constant arrays above, which last for the whole run. An
// array that grows or shrinks changes its view's length with it.
const FieldGroup kUserId = kUserIdGroup;
const FieldGroup kClient = kClientGroup;
const FieldGroup kTracking = kTrackingGroup;
const FieldGroup kTimezone = kTimezoneGroup;
const FieldGroup kPushPair = kPushGroup;
const FieldGroup kProfile = kProfileGroup;
const FieldGroup kConnection = kConnectionGroup;
const FieldGroup kBuild = kBuildGroup;
const FieldGroup kLoginPlayer = kLoginPlayerGroup;
const FieldGroup kLoginDevice = kLoginDeviceGroup;
const FieldGroup kIdHead = kIdHeadGroup;
const FieldGroup kCareer = kCareerGroup;
const FieldGroup kCountry = kCountryGroup;
const FieldGroup kChallengeId = kChallengeIdGroup;
const FieldGroup kLanPlayer = kLanPlayerGroup;
const FieldGroup kLanBeat = kLanBeatGroup;
const FieldGroup kPlayerIndex = kPlayerIndexGroup;
const FieldGroup kTotalCoin = kTotalCoinGroup;
const FieldGroup kEntryId = kEntryIdGroup;

FieldGroup ChannelTokens(std::string_view branch) {
    // The match is exact, including case. Any other branch gives an empty group, which AddFields
    // passes over without adding a field, so a login form can include the result on every channel.
    if (branch == "OPPO") return kOppoTokens;
    if (branch == "TOLVA") return kTolvaTokens;
    return {};
}

}  // namespace FormFields
