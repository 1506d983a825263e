// Every resource answer the game reads: present, an accepted envelope, every field its readers read with
// the reader's type, read into the records that exist, and consistent with the configuration tables.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/LoginRecords.h"
#include "data/TargetRecord.h"
#include "duel/ChallengeRecords.h"
#include "duel/DuelRecords.h"
#include "engine/Json.h"
#include "flow/LoginAnswers.h"
#include "home/RankAnswerRecords.h"
#include "net/NetTestSupport.h"
#include "net/TokenWrapper.h"
#include "net/VertificationCondom.h"
#include "platform/PlatformRecords.h"
#include "rewards/OpenBoxReward.h"
#include "rewards/RewardAnswerRecords.h"
#include "shop/ShopAnswerRecords.h"

namespace {

using engine::JsonValue;

// The first test walks this list, so a name added here also needs an entry in FieldTable, or that
// test stops at "no field list". A name put only into FieldTable is not visited by that test.
std::vector<std::string> AllNames() {
    std::vector<std::string> names = {"login",
                                      "match",
                                      "result",
                                      "fail",
                                      "spin",
                                      "superspin",
                                      "superspinresult",
                                      "spinverificationcode",
                                      "verificationcode",
                                      "reward",
                                      "rewardfreecoin",
                                      "freecoin",
                                      "day",
                                      "chest",
                                      "chestbox",
                                      "masterchestbox",
                                      "star",
                                      "checkpoint",
                                      "purchase",
                                      "card",
                                      "dayactive",
                                      "halloweenchest",
                                      "Adconfig",
                                      "ladder",
                                      "rank",
                                      "ranknational",
                                      "rankglobal",
                                      "adlimit",
                                      "career",
                                      "boolarrow"};
    // Appends matchplayer1 up to matchplayer20. The same bound of 20 stands in FieldTable and in
    // the agreement test, so the three loops have to change together.
    for (int i = 1; i <= 20; ++i) names.push_back("matchplayer" + std::to_string(i));
    return names;
}

// Letter 'i' is stricter than 'n': a value of 1.5 passes 'n' but fails 'i'. No letter accepts
// null, so a key that is present but null still counts as a fault.
bool HasKind(const JsonValue& v, char kind) {
    switch (kind) {
        case 'i':
            return v.is_number_integer();
        case 'n':
            return v.is_number();
        case 's':
            return v.is_string();
        case 'b':
            return v.is_boolean();
        case 'a':
            return v.is_array();
        case 'o':
            return v.is_object();
    }
    // A letter outside the switch matches nothing, so a mistyped kind in a field list shows up as
    // a fault instead of passing unnoticed.
    return false;
}

// `path` as "data.rounds[].shots[]": "[]" requires a non-empty array and follows every element.
void CheckPath(const JsonValue& at, const std::string& path, char kind, const std::string& where,
               std::vector<std::string>& faults) {
    // An empty path means every step has been followed, and `at` is the value to judge. This also
    // ends the recursion.
    if (path.empty()) {
        if (!HasKind(at, kind))
            faults.push_back(where + ": expected kind " + kind + ", got " + at.type_name());
        return;
    }
    // Each call takes one step off the front. "data.rounds[].shots" gives step "data" and rest
    // "rounds[].shots"; the next call gives step "rounds[]" and rest "shots".
    size_t dot = path.find('.');
    std::string step = path.substr(0, dot);
    // Without a dot, find returns npos, and npos + 1 wraps to 0. Unguarded, substr would hand the
    // same step on again instead of the empty path that ends the recursion.
    std::string rest = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The length test comes first because size() - 2 would wrap for a step of one character. For
    // "cards[]" the comparison starts at 5 and finds the marker, and resize then leaves the key
    // "cards".
    bool each = step.size() > 2 && step.compare(step.size() - 2, 2, "[]") == 0;
    if (each) step.resize(step.size() - 2);
    // The lookup below is on a const value and needs the key to exist, so absence is settled here.
    // The fault is recorded and only this path is given up; the caller goes on with its other
    // fields.
    if (!at.is_object() || !at.contains(step)) {
        faults.push_back(where + "." + step + ": missing");
        return;
    }
    const JsonValue& next = at[step];
    if (!each) {
        CheckPath(next, rest, kind, where + "." + step, faults);
        return;
    }
    // An empty array has to be a fault, because the loop below would not run and everything
    // beneath it would pass without being looked at. Where an empty array is acceptable, the field
    // list uses kind 'a' without the brackets.
    if (!next.is_array() || next.empty()) {
        faults.push_back(where + "." + step + ": expected a non-empty array");
        return;
    }
    // The index goes into the location, so a gap in the third arena reads "match.data[2].name:
    // missing".
    for (size_t i = 0; i < next.size(); ++i)
        CheckPath(next[i], rest, kind, where + "." + step + "[" + std::to_string(i) + "]", faults);
}

// Fields as "path:kind"; kinds i integer, n number, s text, b flag, a array, o object.
using Fields = std::vector<std::string>;

// Paths in these shared lists are relative, and Under puts the location in front. The item_id is
// text here, unlike the integer in kRewardData; the agreement test parses its leading characters.
const Fields kRandomBox = {"cost:i", "coin:s", "total:s", "item_id:s"};
const Fields kRewardData = {"item_id:i", "count:i"};
// The brackets on cards demand at least one card in the opened box, since CheckPath rejects an
// empty array.
const Fields kOpenBox = {"reward.coin:i",
                         "reward.cash:i",
                         "reward.cards[].id:i",
                         "reward.cards[].count:i",
                         "reward.cards[].first_get:b",
                         "reset_time:i",
                         "current_cash:i"};
// Serves both the shop cards and the box item nested in ranking rows, so a change of kind here
// affects both. The first three fields are integers, while the amounts after them are text.
const Fields kShopCard = {"id:i", "cost_cash:i", "quality:i", "gold:s", "total:s", "rare:s", "legend:s"};
// rand_reward_box_item is only required to be an object at this level. FieldTable adds kShopCard
// beneath it for the rows whose box contents must be checked too. Note that rank is text while
// gold is an integer.
const Fields kRankCell = {"name:s",
                          "user_id:s",
                          "user_name:s",
                          "facebook_id:s",
                          "rank:s",
                          "country:s",
                          "head_url:s",
                          "gold:i",
                          "head_id:i",
                          "frame_id:i",
                          "rank_reward_box_id:i",
                          "rank_reward_box_quality:i",
                          "rand_reward_box_item:o"};
// Used for freecoin and rewardfreecoin alike, so both answers must carry the full set with the
// same kinds.
const Fields kBonus = {"receive:b",          "reset_time:i",     "free_coin:i",         "video_coin:i",
                       "video_cash:i",       "current_coin:i",   "current_cash:i",      "video_box_target:i",
                       "video_box_coin:i",   "video_box_cash:i", "video_box_item_id:i", "video_box_quality:i",
                       "video_box_receive:b"};
// "lists[]:o" and its siblings ask for non-empty arrays of objects but do not look inside them.
// The fields of the prizes are added separately in FieldTable with kRewardData.
const Fields kWheel = {
    "video_time:i",        "cost:i",    "super_cost:i",    "discount:b",       "resource_id:i",
    "super_resource_id:i", "lists[]:o", "super_lists[]:o", "special_list[]:o", "super_special_list[]:o"};
// The prize sits one level down under reward. day_active_chest need only be an object here;
// superspinresult also checks the fields inside it.
const Fields kSpinResult = {"cost_cash:i",      "current_coin:i", "current_cash:i", "index:i",
                            "reward.item_id:i", "reward.count:i", "day_active:b",   "day_active_chest:o"};

// Plain concatenation: the prefix must bring its own dot, so "data." and "coin:i" give
// "data.coin:i", while "data" alone would give the unknown key "datacoin".
Fields Under(const std::string& prefix, const Fields& fields) {
    Fields out;
    for (const std::string& f : fields) out.push_back(prefix + f);
    return out;
}

// Keeps order and does not remove repeats; a path listed twice is just checked twice, and would be
// reported twice if it failed.
Fields Join(std::initializer_list<Fields> parts) {
    Fields out;
    for (const Fields& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Builds a fresh map on each call, keyed by resource name. Kinds matter as much as paths: an
// amount sent as text must be listed as 's' even where another answer sends the same field as an
// integer.
std::map<std::string, Fields> FieldTable() {
    std::map<std::string, Fields> t;
    // country is left out because it is null in this answer and no kind accepts null; the
    // agreement test checks it instead. The arrays marked with brackets must have at least one
    // element, whereas frame_ids may be empty.
    t["login"] = Join({Under("data.", {"user_id:s",
                                       "head_id:i",
                                       "frame_id:i",
                                       "name:s",
                                       "nick_name:s",
                                       "connection_id:s",
                                       "facebook_id:s",
                                       "coin:i",
                                       "cash:i",
                                       "item_id[]:s",
                                       "own_items[].id:s",
                                       "own_items[].exp:i",
                                       "box:b",
                                       "dayRewardReceive:b",
                                       "freeSpin:b",
                                       "freeCoin:b",
                                       "inbox:b",
                                       "facebook_reward:b",
                                       "special_gift:b",
                                       "wheel_ad:b",
                                       "map_ad:b",
                                       "auto_jump_bonus:b",
                                       "immediate_jump_shop:b",
                                       "rate:b",
                                       "share_reward:i",
                                       "share_reward_receive:b",
                                       "popup:b",
                                       "popup_normal:b",
                                       "popup_theme:b",
                                       "double_reward:b",
                                       "special_time:i",
                                       "day_active:b",
                                       "debug:s",
                                       "consumption_coin:i",
                                       "consumption_cash:i",
                                       "freeMatch_reset_time:i",
                                       "normal_deeplink:s",
                                       "result_deeplink:s",
                                       "language:s",
                                       "pay_user:b",
                                       "unread:i",
                                       "spin_reset_time:i",
                                       "new_user:b",
                                       "local_push:b",
                                       "test_percent:i",
                                       "ladder_current:i",
                                       "current_week:s",
                                       "ladder_receive_status:i",
                                       "ladder_rule[].ladder_level:i",
                                       "ladder_rule[].income_add:i",
                                       "ladder_rule[].frame_id:i",
                                       "ladder_rule[].head_id:i",
                                       "ladder_rule[].frame_ids:a",
                                       "ladder_rule[].rise:i",
                                       "ladder_rule[].drop:i",
                                       "created_at:s"}),
                       Under("data.day_active_chest.", kRandomBox)});
    // Here data is itself the array. For "data[].cards[]:i" the path runs out inside the inner
    // array, so the kind is applied to each card number rather than to the array.
    t["match"] = {"data[].id:i",    "data[].name:s",  "data[].fee:i",
                  "data[].price:i", "data[].count:i", "data[].cards[]:i"};
    // shots is asked for as an array without brackets because a round may have none; its contents
    // are checked in the agreement test. The key vaild must match the answer letter for letter.
    // Speeds and distances use 'n', since they may be fractions.
    for (int i = 1; i <= 20; ++i)
        t["matchplayer" + std::to_string(i)] = {
            "data.opp_info.name:s",        "data.opp_info.country:s",   "data.opp_info.icon_url:s",
            "data.opp_info.head_id:i",     "data.opp_info.equip_bow:i", "data.opp_info.equip_arrow:i",
            "data.opp_info.equip_sight:i", "data.rounds[].vaild:b",     "data.rounds[].shots:a",
            "data.target.name:s",          "data.target.speed:n",       "data.status[].distance:n",
            "data.status[].speed:n"};
    // day_active_chest needs no entry of its own: if it is absent or not an object, the paths
    // beneath it fail.
    t["result"] = Join({Under("data.", {"current_coin:i", "current_cash:i", "box_count:i", "box_id:i",
                                        "box_position:i", "box_quality:i", "cost_cash:i", "video_coin:i",
                                        "total_battle:i", "popup:b", "special_time:i", "day_active:b"}),
                        Under("data.day_active_chest.", kRandomBox)});
    t["fail"] = Under("data.", {"popup:b", "item_id:i", "original_price:s", "price:s", "discount:s",
                                "frame:i", "identifier:s"});
    // spin holds the wheel layout and the outcome of a turn in one answer, while superspin and
    // superspinresult split the two. For superspin the special lists are only checked to hold
    // objects here; the agreement test then reads their item_id.
    t["spin"] =
        Join({Under("data.", kWheel), Under("data.", kSpinResult), Under("data.lists[].", kRewardData),
              Under("data.super_lists[].", kRewardData), Under("data.special_list[].", kRewardData),
              Under("data.super_special_list[].", kRewardData)});
    t["superspin"] = Join({Under("data.", kWheel), Under("data.lists[].", kRewardData),
                           Under("data.super_lists[].", kRewardData)});
    t["superspinresult"] = Join({Under("data.", kSpinResult), Under("data.day_active_chest.", kRandomBox)});
    t["spinverificationcode"] = {"data.code:s"};
    t["verificationcode"] = {"data.code:s"};
    t["reward"] = Join({{"data.reward.item_id:i", "data.reward.count:i", "data.day_active:b"},
                        Under("data.day_active_chest.", kRandomBox)});
    t["freecoin"] = Under("data.", kBonus);
    t["rewardfreecoin"] = Under("data.", kBonus);
    t["day"] = Join({{"data.receive:b", "data.receive_days:i"}, Under("data.list[].", kRewardData)});
    t["chest"] = {"data.free_box.count:i",
                  "data.free_box.reset_time:i",
                  "data.free_box.progress:i",
                  "data.major_box_box.count:i",
                  "data.major_box_box.reset_time:i",
                  "data.major_box_box.progress:i",
                  "data.box[].position:i",
                  "data.box[].coolDown:i",
                  "data.box[].quality:i",
                  "data.box[].start_at:s",
                  "data.box[].name:s",
                  "data.box[].coin:s",
                  "data.box[].total:s",
                  "data.box[].level:s",
                  "data.box[].isNew:b"};
    t["chestbox"] = Under("data.", kOpenBox);
    t["masterchestbox"] = Under("data.", kOpenBox);
    t["star"] = {"data.star:i", "data.levels[].id:i", "data.levels[].claimed:b"};
    // An empty list still has to be present, because the first test insists on an entry for each
    // name. For checkpoint and boolarrow only the envelope is checked.
    t["checkpoint"] = {};
    t["boolarrow"] = {};
    t["purchase"] = {"data[].cash:i", "data[].is_double:b"};
    t["card"] = Under("data[].", kShopCard);
    t["dayactive"] =
        Join({{"data.day_active:b", "data.has_poped:b"}, Under("data.day_active_chest.", kRandomBox)});
    // total and legend are integers here, whereas the random box and shop card lists have them as
    // text, so those shared lists cannot be reused.
    t["halloweenchest"] =
        Under("data.list[].", {"gold:i", "cost_cash:i", "cost_cash_5:i", "total:i", "legend:i", "red:i",
                               "diff:i", "frame:i", "id:i", "discount:i"});
    t["Adconfig"] = Under("data.conditions[].",
                          {"id:i", "country:s", "situation:s", "limitation:s", "rate:i", "first_condition:i",
                           "stop_condition_video:i", "stop_condition_interstitial:i", "open:b"});
    // Both boards have one shape. The rows of week and last_week are checked as ranking rows, and
    // the week rows also down into their box item.
    for (const char* board : {"ranknational", "rankglobal"})
        t[board] = Join({Under("data.", {"current_rank:s", "last_rank:s", "reset_time:s", "gold:i",
                                         "last_gold:i", "reward[]:i"}),
                         Under("data.week[].", kRankCell), Under("data.last_week[].", kRankCell),
                         Under("data.week[].rand_reward_box_item.", kShopCard)});
    // Both names answer with the same shape and are read into the same record. rank_current counts
    // places from 1, which the agreement test relies on to find the player's row.
    for (const char* ladder : {"rank", "ladder"})
        t[ladder] =
            Join({Under("data.ladder_info.", {"user_id:s", "reset_time:s", "ladder_level:i",
                                              "ladder_status:i", "rank_current:i", "rank_reward_id:i"}),
                  Under("data.rank[].", kRankCell), Under("data.rank[].rand_reward_box_item.", kShopCard)});
    t["adlimit"] = {"data.ad_limit:i", "data.ad_last:i"};
    t["career"] = Under(
        "data.", {"record:s", "rate:s", "ten_point:i", "best_shoot_off:s", "two_round_won:i", "cost_cash:i",
                  "weekly_win:i", "empty:b", "bow:i", "arrow:i", "sight:i", "guest_id:s", "country:s"});
    return t;
}

// Adds parsed access to the resource texts on top of NetTest, which supplies the loader. The tests
// in this fixture take their input from the shipped answers rather than from made-up samples.
class ResourceAnswersTest : public NetTest {
protected:
    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value.
    // After a parse failure the caller still receives a document and continues. The result is a
    // temporary, so callers must copy what they index out of it; a reference into it would dangle.
    JsonValue Doc(const std::string& name) {
        JsonValue j;
        std::string text = loader->LoadResourceTextfile(name);
        EXPECT_TRUE(engine::TryParseJson(text, j)) << name;
        return j;
    }
};

// Checks only that the text is accepted for the record type; the record is then dropped and its
// values are not compared. The utility flag chooses between the two readers and should match how
// the game reads that answer, since they need not accept the same input.
template <class T>
void ExpectReads(const std::string& text, const char* what, bool utility = false) {
    T record;
    std::string error;
    bool ok = utility ? engine::JsonUtility::TryFromJson(text, record, &error)
                      : engine::JsonMapper::TryToObject(text, record, &error);
    EXPECT_TRUE(ok) << what << ": " << error;
}

}  // namespace

// Checks the envelope first, then the paths listed for that name. Missing fields and wrong kinds
// do not stop the walk, so one run shows them for all answers; a document that is not an object,
// or a name without a field list, ends it.
TEST_F(ResourceAnswersTest, EveryAnswerIsAnAcceptedEnvelopeWithEveryFieldItsReadersRead) {
    std::map<std::string, Fields> table = FieldTable();
    for (const std::string& name : AllNames()) {
        SCOPED_TRACE(name);
        JsonValue doc = Doc(name);
        // Fatal, because the lookups with a default that follow only work on an object.
        ASSERT_TRUE(doc.is_object());
        // Both envelope values are compared as text, "200" and "true", not as a number and a flag.
        // An absent key yields the empty default and so fails the comparison.
        EXPECT_EQ(doc.value("code", ""), "200");
        EXPECT_EQ(doc.value("success", ""), "true");
        // Must come before table[name]: indexing a map with an unknown key inserts an empty list,
        // and the answer would then pass with nothing checked.
        ASSERT_TRUE(table.count(name)) << "no field list";
        std::vector<std::string> faults;
        for (const std::string& field : table[name]) {
            // Splits at the last colon. In "data.user_id:s" it is at 12, giving path
            // "data.user_id" and kind 's'. Only the one letter after the colon is used, so each
            // entry needs exactly this form.
            size_t colon = field.rfind(':');
            CheckPath(doc, field.substr(0, colon), field[colon + 1], name, faults);
        }
        // Reported one by one and without stopping, so a single run lists all the faults of the
        // answer.
        for (const std::string& f : faults) ADD_FAILURE() << f;
    }
}

// Complements the path check: there the fields are looked at in the raw document, here the same
// texts go through the record readers.
TEST_F(ResourceAnswersTest, AnswersReadIntoTheirRecords) {
    // Hands over the raw text, since the readers being tested do their own parsing.
    auto text = [this](const char* name) { return loader->LoadResourceTextfile(name); };
    // The arena list and the recordings are read with the strict JSON utility.
    ExpectReads<EntryCondom>(text("match"), "match", true);
    ExpectReads<LoginCondom>(text("login"), "login");
    ExpectReads<BoxDataCondom>(text("chest"), "chest");
    ExpectReads<StarInfoCondom>(text("star"), "star");
    // This answer and the next have no fields listed beyond the envelope, so the base record is
    // all they are read into.
    ExpectReads<NetBaseData>(text("checkpoint"), "checkpoint");
    ExpectReads<NetBaseData>(text("boolarrow"), "boolarrow");
    ExpectReads<CashShopCondom>(text("purchase"), "purchase");
    ExpectReads<ShopCardsCondom>(text("card"), "card");
    ExpectReads<BonusCondom>(text("freecoin"), "freecoin");
    ExpectReads<BonusCondom>(text("rewardfreecoin"), "rewardfreecoin");
    ExpectReads<RandomGiftCondom>(text("dayactive"), "dayactive");
    ExpectReads<HalloweenBoxWrapper>(text("halloweenchest"), "halloweenchest");
    ExpectReads<DailyCondom>(text("day"), "day");
    ExpectReads<RankWrapper>(text("rank"), "rank");
    ExpectReads<RankWrapper>(text("ladder"), "ladder");
    ExpectReads<RankCondom>(text("ranknational"), "ranknational");
    ExpectReads<RankCondom>(text("rankglobal"), "rankglobal");
    ExpectReads<AdLimitWrapper>(text("adlimit"), "adlimit");
    ExpectReads<ConditionWrapper>(text("Adconfig"), "Adconfig");
    // This answer and the two code answers also go through the strict utility, hence the flag.
    ExpectReads<PvpRewardCondom>(text("result"), "result", true);
    ExpectReads<VertificationCondom>(text("verificationcode"), "verificationcode", true);
    ExpectReads<VertificationCondom>(text("spinverificationcode"), "spinverificationcode", true);
    // For these two only the nested data.reward part becomes a record, so it is cut out of the
    // parsed answer and read alone under the mapper's policy.
    for (const char* chest : {"chestbox", "masterchestbox"}) {
        engine::JsonValue reward = engine::JsonMapper::ToData(text(chest))["data"]["reward"];
        OpenBoxReward box;
        EXPECT_TRUE(engine::TryFromJsonValue(reward, box, engine::JsonReadPolicy::Mapper())) << chest;
    }

    // The login answer applies: its player and arena list are what the other answers assume.
    ASSERT_TRUE(UserData::GetInstance()->JsonToUserData(text("login")));
    EXPECT_EQ(UserData::GetInstance()->user_id, "100042");
}

// Field kinds cannot show whether an id means anything, so this test looks the ids up in the
// configuration tables. Two sorts of id must be kept apart: level rows, found in the bow, arrow
// and sight level tables, and categories, found in ItemData.
TEST_F(ResourceAnswersTest, AnswersAgreeWithTheConfiguration) {
    GameData& game = *GameData::GetInstance();
    // Runs before any lookup; the lambdas below hold game by reference and look into its maps when
    // they are called.
    game.GetData();
    auto category = [&game](int id) { return game.ItemData.count(id) == 1; };
    // The three counts are added, so an id must be in exactly one level table. One found in both
    // the bow and arrow tables gives 2 and fails, just as an unknown id gives 0.
    auto levelRow = [&game](int id) {
        return game.BowLevelDic.count(id) + game.ArrowLevelDic.count(id) + game.SightLevelDic.count(id) == 1;
    };
    // 800 and 900 are accepted as they are, without a table lookup. For other ids the flag says
    // whether the list uses level rows or categories. A reward without item_id makes at() throw,
    // which fails the test.
    auto reward = [&](const JsonValue& r, bool rowIds) {
        int id = r.at("item_id").get<int>();
        return id == 800 || id == 900 || (rowIds ? levelRow(id) : category(id));
    };

    // Kept for the whole test, because the ranking check at the end compares against this player's
    // user_id.
    JsonValue login = Doc("login")["data"];
    // No country yet: the nation of a new player is chosen on the device, a returning player's is kept.
    EXPECT_TRUE(login.contains("country") && login["country"].is_null());
    // These ids arrive as text and are converted first; text that does not start with a number
    // makes stoi throw and fails the test.
    for (const auto& id : login["item_id"]) EXPECT_TRUE(levelRow(std::stoi(id.get<std::string>()))) << id;
    for (const auto& item : login["own_items"])
        EXPECT_TRUE(levelRow(std::stoi(item["id"].get<std::string>())));
    EXPECT_EQ(login["ladder_rule"].size(), 7u);

    JsonValue arenas = Doc("match")["data"];
    // The loop visits only arenas that the answer contains, so comparing sizes is what notices a
    // configured arena the answer leaves out.
    ASSERT_EQ(arenas.size(), game.MatchDic.size());
    for (const auto& a : arenas) {
        // at() throws for an id the table lacks, so an unknown arena fails here instead of being
        // compared with a default row.
        const EntryData& row = game.MatchDic.at(a["id"].get<int>()).entry;
        EXPECT_EQ(a["name"], row.name);
        EXPECT_EQ(a["fee"].get<int>(), row.fee);
    }

    // The mapper's values are gathered into a set because the recordings refer to a target by
    // name, not by key.
    std::set<std::string> templates;
    for (const auto& [key, name] : TargetRecord::TargetMapper) templates.insert(name);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        JsonValue rec = Doc("matchplayer" + std::to_string(n))["data"];
        EXPECT_TRUE(category(rec["opp_info"]["equip_bow"].get<int>()));
        EXPECT_TRUE(category(rec["opp_info"]["equip_arrow"].get<int>()));
        EXPECT_TRUE(category(rec["opp_info"]["equip_sight"].get<int>()));
        EXPECT_TRUE(templates.count(rec["target"]["name"].get<std::string>()));
        // Fatal, since the loop below indexes entries 0 to 3 and pairs each round with its shot
        // count by position.
        ASSERT_EQ(rec["rounds"].size(), 4u);
        ASSERT_EQ(rec["status"].size(), 4u);
        for (size_t s = 0; s < 4; ++s) {
            const JsonValue& round = rec["rounds"][s];
            // With vaild set, rounds 0 to 2 need two shots each and round 3 needs one, seven in
            // all when the four are set. A round without it may have any number, including none.
            if (round["vaild"].get<bool>()) {
                EXPECT_EQ(round["shots"].size(), s == 3 ? 1u : 2u);
            }
            // Applies to every round, whatever its vaild flag, with both bounds included.
            for (const auto& shot : round["shots"]) EXPECT_TRUE(shot >= 0.0 && shot <= 0.814);
        }
    }

    EXPECT_TRUE(category(Doc("fail")["data"]["item_id"].get<int>()));
    for (const char* wheel : {"spin", "superspin"}) {
        JsonValue w = Doc(wheel)["data"];
        // Only the two main lists have a fixed length. The special lists may vary in size, though
        // the field table requires at least one entry in each.
        ASSERT_EQ(w["lists"].size(), 10u);
        ASSERT_EQ(w["super_lists"].size(), 10u);
        for (const auto& r : w["lists"]) EXPECT_TRUE(reward(r, true)) << wheel;
        for (const auto& r : w["super_lists"]) EXPECT_TRUE(reward(r, true)) << wheel;
        // The special lists name categories, hence false, whereas the main lists above name level
        // rows.
        for (const auto& r : w["special_list"]) EXPECT_TRUE(reward(r, false)) << wheel;
        for (const auto& r : w["super_special_list"]) EXPECT_TRUE(reward(r, false)) << wheel;
    }
    JsonValue week = Doc("day")["data"]["list"];
    ASSERT_EQ(week.size(), 7u);
    for (const auto& r : week) EXPECT_TRUE(reward(r, true));
    EXPECT_TRUE(category(Doc("freecoin")["data"]["video_box_item_id"].get<int>()));
    EXPECT_GE(Doc("chestbox")["data"]["reward"]["cards"].size(), 1u);
    // The master box must hold at least three cards, a stronger demand than the single card the
    // field table already asks for.
    EXPECT_GE(Doc("masterchestbox")["data"]["reward"]["cards"].size(), 3u);
    for (const char* chest : {"chestbox", "masterchestbox"}) {
        JsonValue cards = Doc(chest)["data"]["reward"]["cards"];
        for (const auto& card : cards) EXPECT_TRUE(category(card["id"].get<int>())) << chest;
    }
    for (const char* name : {"dayactive", "result", "login"}) {
        // The id is text, and only its first three characters name the category: "1234" would be
        // looked up as 123. Parsing the whole text would search for a different id.
        std::string item = Doc(name)["data"]["day_active_chest"]["item_id"].get<std::string>();
        EXPECT_TRUE(category(std::stoi(item.substr(0, 3)))) << name;
    }
    // Only the number of entries is compared with the cash table; the entries carry no id in the
    // field list to match them by.
    EXPECT_EQ(Doc("purchase")["data"].size(), game.CashData.size());
    EXPECT_GE(Doc("card")["data"].size(), 3u);
    JsonValue boxes = Doc("star")["data"]["levels"];
    for (const auto& box : boxes) EXPECT_TRUE(game.StarDataDic.count(box["id"].get<int>()));
    JsonValue career = Doc("career")["data"];
    // The career answer names level rows for its equipment, unlike the recordings above, whose
    // equip fields name categories.
    for (const char* slot : {"bow", "arrow", "sight"}) EXPECT_TRUE(levelRow(career[slot].get<int>())) << slot;
    for (const char* board : {"ranknational", "rankglobal"})
        EXPECT_GE(Doc(board)["data"]["reward"].size(), 7u);
    for (const char* ladder : {"rank", "ladder"}) {
        JsonValue d = Doc(ladder)["data"];
        int place = d["ladder_info"]["rank_current"].get<int>();
        // Both bounds are fatal because place counts from 1 and is used as place - 1: a place of 3
        // reads row 2, while 0 would give the index -1.
        ASSERT_GE(place, 1);
        ASSERT_LE(static_cast<size_t>(place), d["rank"].size());
        EXPECT_EQ(d["rank"][place - 1]["user_id"], login["user_id"]) << ladder << ": the player's own row";
    }
}
