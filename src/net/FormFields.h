#pragma once
// The fields of the request forms as ordered data. A field is a key and where its value comes from (a field
// of the player info read when the form is built, or a rule over it); a group lists fields in wire order;
// an endpoint composes its form from groups and its own fields in one list, so each wire order stands in
// one place:
//
//   using namespace FormFields;
//   VTForm form = ComposeForm(source, {kClient, kTimezone, kProfile});            // the interstitial rules
//   VTForm room = ComposeForm(source, {kLanPlayer, Own("name", "Player1"), Own("player_index", "1"),
//                                      kTotalCoin, Own("bet", bet), kEntryId});
//
// The wire order and the field names are what the server and the LAN peer read: a group is never reordered
// to suit a new endpoint; a new order is a new group.
//
// Some values are sent once (the tracking ids and the push pair become "null" once a real value went out,
// by HttpNetWork's sent flags): building a form that holds them records it, in field order.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "net/NetPlayerInfo.h"
#include "net/VTForm.h"

// What a form's values are read from.
struct FormSource {
    NetPlayerInfo player;
    std::string_view channel = "Android";  // "Shareit" for the SHAREit purchase's own copy of the common fields
};

struct FormField {
    using Rule = std::string (*)(const FormSource&);

    constexpr FormField(std::string_view k, std::string NetPlayerInfo::*m) : key(k), member(m) {}
    constexpr FormField(std::string_view k, Rule r) : key(k), rule(r) {}

    std::string Value(const FormSource& source) const {
        return member ? source.player.*member : rule(source);
    }

    std::string_view key;
    std::string NetPlayerInfo::*member = nullptr;
    Rule rule = nullptr;
};

using FieldGroup = std::span<const FormField>;

// One field of the endpoint's own: a key and its value.
struct OwnField {
    std::string_view key;
    std::string value;
};
inline OwnField Own(std::string_view key, std::string value) {
    return {key, std::move(value)};
}

using FormPart = std::variant<FieldGroup, OwnField>;

// Appends the parts' fields in the order given.
void AddFields(VTForm& form, const FormSource& source, std::initializer_list<FormPart> parts);
// A new form holding the parts' fields in the order given.
VTForm ComposeForm(const FormSource& source, std::initializer_list<FormPart> parts);

namespace FormFields {

// The common player fields ("C"): user_id (when sent), then the groups below in this order.
extern const FieldGroup kUserId;      // "user_id"
extern const FieldGroup kClient;      // "user_name", "version", "channel", "package", "branch", "device_info",
                                      // "ip_address"
extern const FieldGroup kTracking;    // "adjust_adid", "adjust_idfa", "adjust_gps_adid" (sent once)
extern const FieldGroup kTimezone;    // "timezone"
extern const FieldGroup kPushPair;    // "signal_id", "signal_token" (sent once, as a pair)
extern const FieldGroup kProfile;     // "sex", "age", "email"
extern const FieldGroup kConnection;  // "connection_id"

// The build as the version and notice requests send it: "channel", "package", "version", "branch",
// "device_info", "ip_address", "timezone".
extern const FieldGroup kBuild;
// The login's own: "facebook_id", "country", "platform" after the common part, "head_url", "device_id" at
// the end; between them the store channel's tokens.
extern const FieldGroup kLoginPlayer;
extern const FieldGroup kLoginDevice;
// "oppo_token", "oppo_ssoid" on OPPO; "userId", "token" on TOLVA; nothing on the other channels.
FieldGroup ChannelTokens(std::string_view branch);

// "user_id", "connection_id", "version": the head of the challenge, order and LAN result uploads.
extern const FieldGroup kIdHead;
// "user_id", "version", "connection_id": the challenge career request.
extern const FieldGroup kCareer;
// "user_id", "country", "ip" (the address lookup's), "connection_id": the country upload.
extern const FieldGroup kCountry;
extern const FieldGroup kChallengeId;  // "challenge_id" of the friend challenge being played

// The LAN routes: the player as the host phone sees it ("user_id", "user_name" (the account name),
// "facebook_id", "device_id", "bow", "arrow", "sight", "head"), the heartbeat's short form ("user_id",
// "facebook_id", "device_id") and the single fields.
extern const FieldGroup kLanPlayer;
extern const FieldGroup kLanBeat;
extern const FieldGroup kPlayerIndex;  // "player_index": this phone's index in the LAN duel
extern const FieldGroup kTotalCoin;    // "total_coin"
extern const FieldGroup kEntryId;      // "entry_id": the arena of the LAN duel

}  // namespace FormFields
