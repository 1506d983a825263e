/*
 * Checks the player's balances, nation, equipment and flags, and what a login answer does to them.
 * A test puts values into the preferences, calls Restart() to load them, and plays a login by
 * passing a LoginAnswer() text to JsonToUserData(), which returns false and applies nothing if the
 * text cannot be read. A further Restart() or a reload of the preferences tells what was saved
 * from what was only in memory. Messages and hooks are recorded, so a recorder has to exist before
 * the call it should see.
 */
#include <limits>

#include "data/PlayerDataTestSupport.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"

using engine::JsonValue;
using engine::PlayerPrefs;

class UserDataTest : public PlayerDataTest {};

TEST_F(UserDataTest, FirstStartGivesDefaultBalancesEquipmentAndNoNation) {
    UserData* user = User();
    // SetUp only forgets the singletons; a test that does not use Restart() has to load by itself.
    user->LoadData();
    EXPECT_EQ(user->GetCoin(), 1000);
    EXPECT_EQ(user->GetCash(), 1000);
    EXPECT_EQ(user->GetEquipBow(), 101);
    EXPECT_EQ(user->GetEquipArrow(), 201);
    EXPECT_EQ(user->GetEquipSight(), 301);
    EXPECT_EQ(user->GetNation(), "");
    EXPECT_FALSE(user->isTestDevice);
}

TEST_F(UserDataTest, SavedBalanceLoadsAndDamagedBalanceGivesDefault) {
    struct Case {
        std::string saved;
        int64_t expected;
        bool damaged;
    };
    // The whole text must be a decimal integer that fits in 64 bits. Negative values and the
    // largest int64 pass; a leading blank, an exponent, a trailing letter, 20 digits or an empty
    // text counts as damage.
    const Case cases[] = {
        {"1500", 1500, false},
        {"-20", -20, false},
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), false},
        {"", 1000, true},
        {"abc", 1000, true},
        {"12x", 1000, true},
        {" 5", 1000, true},
        {"1e3", 1000, true},
        {"99999999999999999999", 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("saved \"" + c.saved + "\"");
        PlayerPrefs::SetString("new_coin", c.saved);
        PlayerPrefs::SetString("new_cash", c.saved);
        engine::LogCapture cap;
        UserData* user = Restart();
        EXPECT_EQ(user->GetCoin(), c.expected);
        EXPECT_EQ(user->GetCash(), c.expected);
        // Checked in both directions: a good value must not log the error either.
        EXPECT_EQ(cap.Contains(engine::LogLevel::Error, "balance is damaged"), c.damaged);
        // What is in memory is what is saved.
        PlayerPrefs::ReloadForTests();
        // The default is written back: after a start with "12x" the preferences hold "1000".
        EXPECT_EQ(PlayerPrefs::GetString("new_coin"), std::to_string(c.expected));
    }
}

TEST_F(UserDataTest, BalanceSavedAsAnotherTypeGivesDefault) {
    // Balances are kept as text. A number under the same key is not converted, so 5000 gives the
    // default 1000.
    PlayerPrefs::SetInt("new_coin", 5000);
    PlayerPrefs::SetFloat("new_cash", 2.5f);
    UserData* user = Restart();
    EXPECT_EQ(user->GetCoin(), 1000);
    EXPECT_EQ(user->GetCash(), 1000);
}

TEST_F(UserDataTest, BalanceSettersSaveBeforeTheyAnnounce) {
    struct Case {
        const char* message;
        const char* key;
        void (UserData::*set)(int64_t, bool);
        int64_t (UserData::*get)() const;
    };
    const Case cases[] = {
        {MessageDefine::Msg_CoinUpdate, "new_coin", &UserData::SetCoin, &UserData::GetCoin},
        {MessageDefine::Msg_CashUpdate, "new_cash", &UserData::SetCash, &UserData::GetCash},
    };
    for (const Case& c : cases) {
        for (bool now : {false, true}) {
            SCOPED_TRACE(std::string(c.message) + (now ? " at once" : " animated"));
            User()->LoadData();
            std::string savedWhenSent;
            // Reads the preference while the message is being sent. A look after the setter
            // returned could not tell which came first.
            funmsg listener(this, "probe",
                            [&](const MsgData&) { savedWhenSent = PlayerPrefs::GetString(c.key); });
            UnsafeMsgCenter::Instance().Register(c.message, listener);
            MessageLog log({c.message});
            (User()->*c.set)(1500, now);
            // Removed before the end of this round, since the listener refers to its local
            // variables.
            UnsafeMsgCenter::Instance().Remove(c.message, listener);

            EXPECT_EQ(savedWhenSent, "1500");
            // The message carries the flag given to the setter.
            EXPECT_EQ(log.Payloads<bool>(c.message), std::vector<bool>{now});
            UserData* again = Restart();
            EXPECT_EQ((again->*c.get)(), 1500);
            // Starts the next round without a saved 1500, which would make its save check pass on
            // the old value.
            PlayerPrefs::DeleteAll();
            Restart();
        }
    }
}

TEST_F(UserDataTest, NationAndEquipmentSettersSaveAndAnnounce) {
    UserData* user = User();
    user->LoadData();
    MessageLog log({MessageDefine::Msg_NationUpdate, MessageDefine::EQUIP_CHANGE});
    user->SetNation("FR");
    user->EquipBow(104);
    user->EquipArrow(203);
    user->EquipSight(305);
    EXPECT_EQ(log.Count(MessageDefine::Msg_NationUpdate), 1u);
    // The three equipment setters share one message id.
    EXPECT_EQ(log.Count(MessageDefine::EQUIP_CHANGE), 3u);

    UserData* again = Restart();
    EXPECT_EQ(again->GetNation(), "FR");
    EXPECT_EQ(again->GetEquipBow(), 104);
    EXPECT_EQ(again->GetEquipArrow(), 203);
    EXPECT_EQ(again->GetEquipSight(), 305);
}

TEST_F(UserDataTest, TestDeviceIsRecognisedFromTheSetting) {
    const std::string device = "0123456789abcdef0123456789abcdef";
    Write("device_id.txt", device);
    // The device stands second, after a comma and a blank, and must still be found.
    engine::Settings::Set("test_devices", "fedcba9876543210fedcba9876543210, " + device);
    User()->LoadData();
    EXPECT_TRUE(User()->isTestDevice);

    engine::Settings::Set("test_devices", "fedcba9876543210fedcba9876543210");
    // Forgets the user, so the true flag of the first load cannot carry over into the second.
    UserData::ResetForTests();
    User()->LoadData();
    EXPECT_FALSE(User()->isTestDevice);
}

TEST_F(UserDataTest, EquippedItemNotOwnedLogsAndAnswersTheBaseRow) {
    GameData* game = GameData::GetInstance();
    // The tables are filled by hand with the few rows needed: category 101 is owned at row 10101
    // and category 102 at row 10203.
    game->BowLevelDic[10101].id = 10101;
    game->BowLevelDic[10203].id = 10203;
    game->OwnItemDic[101] = {10101, 0, 101};
    game->OwnItemDic[102] = {10203, 0, 102};
    UserData* user = User();
    user->user_id = "u1";

    user->EquipedBowId = 102;
    // The equipped category leads to the owned item, and its row id 10203 to the level data.
    EXPECT_EQ(user->GetEquipBowData().id, 10203);

    engine::LogCapture cap;
    user->EquipedBowId = 105;
    // 105 is not owned, so the answer is the base row 10101, not a row of 105.
    EXPECT_EQ(user->GetEquipBowData().id, 10101);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "UserId: u1  EquipedItemId: 105  Own: 101,102,"));
}

// ---- The login answer ----

TEST_F(UserDataTest, LoginIgnoresTheAnswersBalancesAndOwnedItems) {
    PlayerPrefs::SetString("new_coin", "1200");
    PlayerPrefs::SetString("new_cash", "300");
    UserData* user = Restart();
    MessageLog log({MessageDefine::Msg_CoinUpdate, MessageDefine::Msg_CashUpdate});
    ASSERT_TRUE(user->JsonToUserData(
        LoginAnswer({{"coin", 99999}, {"cash", 88888}, {"own_items", {{{"id", "10501"}, {"exp", 9}}}}})));

    // The saved 1200 and 300 stand against the answer's 99999 and 88888. Both balance messages
    // still go out, with true as payload.
    EXPECT_EQ(user->GetCoin(), 1200);
    EXPECT_EQ(user->GetCash(), 300);
    EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_CoinUpdate), std::vector<bool>{true});
    EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_CashUpdate), std::vector<bool>{true});
    // Row 10501 from the answer would be category 105; its absence shows that own_items was
    // ignored.
    EXPECT_EQ(GameData::GetInstance()->OwnItemDic.count(105), 0u);
    // The owned equipment is read back and written again.
    EXPECT_TRUE(Exists("ownData.txt"));
    EXPECT_EQ(GameData::GetInstance()->OwnItemDic.size(), 3u);
}

TEST_F(UserDataTest, LoginEquipsTheAnswersItemsByTheirCategory) {
    struct Case {
        JsonValue items;
        int bow, arrow, sight;
    };
    // The category is the id without its last two digits, and its first digit picks the slot: 1
    // the bow, 2 the arrow, another digit the sight. So 10203 equips bow 102 and 40101 goes to the
    // sight as 401. A three-digit id such as 104 is taken as the category itself.
    const Case cases[] = {
        {JsonValue::array({"10203", "20105", "30301"}), 102, 201, 303},
        {JsonValue::array({"104", "2"}), 104, 201, 301},  // too short to name a category: skipped
        {JsonValue::array({"x0101", "40101"}), 101, 201,
         401},  // not digits: skipped; any other digit: a sight
        {JsonValue::array(), 101, 201, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.dump());
        // Clears the equipment the previous case saved, since a skipped id leaves its slot as it
        // was.
        PlayerPrefs::DeleteAll();
        UserData* user = Restart();
        ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"item_id", c.items}})));
        EXPECT_EQ(user->GetEquipBow(), c.bow);
        EXPECT_EQ(user->GetEquipArrow(), c.arrow);
        EXPECT_EQ(user->GetEquipSight(), c.sight);
        UserData* again = Restart();
        EXPECT_EQ(again->GetEquipBow(), c.bow);
        EXPECT_EQ(again->GetEquipSight(), c.sight);
    }
}

TEST_F(UserDataTest, LoginMapsTheCountryToTheNation) {
    struct Case {
        std::string name;
        std::string nation;
    };
    // TW becomes TPE and the other names pass unchanged. The preferences carry over between cases,
    // so the last one also shows that an empty name replaces the saved TPE.
    const Case cases[] = {{"TW", "TPE"}, {"CN", "CN"}, {"TPE", "TPE"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserData* user = Restart();
        MessageLog log({MessageDefine::Msg_NationUpdate});
        ASSERT_TRUE(
            user->JsonToUserData(LoginAnswer({{"country", {{"name", c.name}, {"count", 2}, {"cost", 70}}}})));
        EXPECT_EQ(user->GetNation(), c.nation);
        EXPECT_EQ(user->FreeNationCount, 2);
        EXPECT_EQ(user->ChangeNationCost, 70);
        EXPECT_EQ(log.Count(MessageDefine::Msg_NationUpdate), 1u);
        PlayerPrefs::ReloadForTests();
        // The fallback "absent" tells a nation saved as empty from one that was never saved.
        EXPECT_EQ(PlayerPrefs::GetString("nation", "absent"), c.nation);
    }
}

TEST_F(UserDataTest, LoginWithoutCountryOrItemsKeepsNationAndEquipment) {
    PlayerPrefs::SetString("nation", "DE");
    PlayerPrefs::SetInt("EquipBow", 103);
    UserData* user = Restart();
    // LoginAnswer() puts both fields in by default, so they are cut out of the parsed text. A
    // missing country keeps the nation, where an empty name would clear it.
    JsonValue answer = JsonValue::parse(LoginAnswer({}));
    answer["data"].erase("country");
    answer["data"].erase("item_id");
    ASSERT_TRUE(user->JsonToUserData(answer.dump()));
    EXPECT_EQ(user->GetNation(), "DE");
    EXPECT_EQ(user->GetEquipBow(), 103);
}

TEST_F(UserDataTest, UnreadableLoginAnswerAppliesNothing) {
    // The last text is a proper object whose user_id has the wrong type, so it fails on a field
    // and not on the JSON.
    for (const std::string text : {"", "not json", "[1,2]", R"({"data":{"user_id":[5]}})"}) {
        SCOPED_TRACE(text);
        UserData* user = Restart();
        engine::LogCapture cap;
        EXPECT_FALSE(user->JsonToUserData(text));
        // No field may have been set before the failure was found.
        EXPECT_TRUE(user->user_id.empty());
        EXPECT_FALSE(user->popGift);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "login answer cannot be read"));
    }
}

TEST_F(UserDataTest, LoginAppliesFlagsAndTheCacheFields) {
    TimeManager::ResetForTests();
    // Lets three seconds of frame time pass, so that the moments taken at login differ from an
    // unset 0.
    Frames(30, 0.1f);
    UserData* user = Restart();
    MessageLog log({MessageDefine::Msg_RequestLadderInfo, MessageDefine::Msg_RequestRankInfo,
                    MessageDefine::Msg_RequestAdLimitInfo, MessageDefine::Msg_UploadCountry,
                    MessageDefine::Msg_RequestLevelInfo});
    // The answer names no user; the name checked below comes from this preference.
    PlayerPrefs::SetString("New_username", "Robin");
    JsonValue rules =
        JsonValue::array({{{"head_id", 3}, {"frame_id", 1}}, {{"head_id", 16}, {"frame_id", 2}}});
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"pay_user", true},
                                                  {"frame_id", 4},
                                                  {"head_id", 7},
                                                  {"double_reward", true},
                                                  {"ladder_current", 1},
                                                  {"ladder_rule", rules},
                                                  {"current_week", "w12"},
                                                  {"popup_theme", true},
                                                  {"special_time", 90},
                                                  {"unread", 3},
                                                  {"freeCoin", true},
                                                  {"freeMatch_reset_time", 600},
                                                  {"normal_deeplink", "n-link"},
                                                  {"map_ad", false},
                                                  {"language", "French"}})));
    const DataCache* cache = DataCache::Instance();
    EXPECT_EQ(user->user_id, "u42");
    EXPECT_EQ(user->user_name, "Robin");
    EXPECT_TRUE(user->popGift);
    EXPECT_TRUE(user->PayUser);
    EXPECT_EQ(user->selectHeadFrame, 4);
    EXPECT_EQ(user->selectHead, 7);
    EXPECT_EQ(user->freeMatchCoolDown, 600);
    EXPECT_EQ(user->normal_deeplink, "n-link");
    EXPECT_NE(user->challenge_deeplink.find("shareType=english"), std::string::npos);
    EXPECT_FALSE(user->map_ad);
    EXPECT_TRUE(cache->doubleTip);
    EXPECT_EQ(cache->ladder_level, 1);
    EXPECT_EQ(cache->unlockHeads.back(), 16);
    EXPECT_EQ(cache->current_week, "w12");
    EXPECT_TRUE(cache->popup_theme);
    EXPECT_EQ(cache->special_time, 90);
    EXPECT_EQ(cache->unreadEmails, 3);
    EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), "French");
    // No frame runs between the login and this reading, so the stored moments must equal it
    // exactly.
    const float now = engine::Time::realtimeSinceStartup();
    EXPECT_GT(now, 0.0f);
    EXPECT_EQ(TimeManager::GetWheelVideoMoment, now);
    EXPECT_EQ(TimeManager::ServerSetPopSpecialAgainMoment, now);
    EXPECT_EQ(TimeManager::GetFreeMatchMoment, now);
    for (const char* id : {MessageDefine::Msg_RequestLadderInfo, MessageDefine::Msg_RequestRankInfo,
                           MessageDefine::Msg_UploadCountry, MessageDefine::Msg_RequestLevelInfo})
        EXPECT_EQ(log.Count(id), 1u) << id;
    EXPECT_EQ(log.Payloads<int>(MessageDefine::Msg_RequestAdLimitInfo), std::vector<int>{0});
}

TEST_F(UserDataTest, LoginReadsEveryPerUserRecordAndMakesTheCodeCache) {
    // Comes before the login, which makes the code cache from these codes.
    ProvideCodes("abc");
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({})));
    // No record files exist yet, so the login has to create empty records instead of leaving null
    // pointers.
    ASSERT_TRUE(user->pvpRecord && user->purchaseRecordList && user->startList && user->finishList &&
                user->failList && user->popSpecialRecord && user->dotRecord);
    EXPECT_EQ(user->pvpRecord->field, 0);
    EXPECT_EQ(user->popSpecialRecord->count, 0);
    ASSERT_NE(VerifyCodeCache::_instance, nullptr);
    EXPECT_EQ(VerifyCodeCache::_instance->codes, std::vector<std::string>{"abc"});
}

TEST_F(UserDataTest, SocialRewardLoginTakesFiftyUntilTheHomePanelGivesThemBack) {
    PlayerPrefs::SetString("new_cash", "200");
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"facebook_reward", true}})));
    // The reward login holds back 50 of the shown cash: 200 - 50 = 150.
    EXPECT_EQ(user->GetCash(), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("bindFB"), 1);

    MessageLog log({MessageDefine::Msg_CashUpdate});
    user->ReturnSocialReward();
    EXPECT_EQ(user->GetCash(), 200);
    // The return is announced with false, the animated form of the balance message.
    EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_CashUpdate), std::vector<bool>{false});
    user->ReturnSocialReward();  // nothing left to return
    // A second return that paid again would show as 250 here.
    EXPECT_EQ(Restart()->GetCash(), 200);
}

TEST_F(UserDataTest, SocialRewardCashIsNotLostWhenTheRunEndsFirst) {
    PlayerPrefs::SetString("new_cash", "200");
    // This run ends while the 50 is still held back.
    ASSERT_TRUE(Restart()->JsonToUserData(LoginAnswer({{"facebook_reward", true}})));
    EXPECT_EQ(Restart()->GetCash(), 200);
    // The second restart shows that the start does not add the 50 again: 200, not 250.
    EXPECT_EQ(Restart()->GetCash(), 200);
}

TEST_F(UserDataTest, SocialRewardIsTakenOnceAcrossRelogins) {
    PlayerPrefs::SetString("new_cash", "200");
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"facebook_reward", true}})));
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"facebook_reward", true}})));
    // Two reward logins hold back 50 once: 150, not 100.
    EXPECT_EQ(user->GetCash(), 150);
    // A relogin without the reward gives the display cash back at once.
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"facebook_reward", false}})));
    EXPECT_EQ(user->GetCash(), 200);
    user->ReturnSocialReward();
    // The relogin has already given the 50 back, so this call must not add another.
    EXPECT_EQ(user->GetCash(), 200);
}

TEST_F(UserDataTest, SceneDrawFollowsTheTestPercent) {
    struct Case {
        int percent;
        int savedRand;  // -1: absent
        int savedOld;   // -1: absent
        int expectOld;  // -1: drawn
        int expectRand;
    };
    // 100 percent gives the old scene and 0 the other one; both set randScene to 0, whatever was
    // saved. At 37 a saved randScene of 1 means the earlier draw holds, so useOldScene stays as it
    // was. With randScene 0 or absent a new draw is made and randScene becomes 1.
    const Case cases[] = {
        {100, 1, 0, 1, 0}, {0, 1, 1, 0, 0},     {37, 1, 1, 1, 1},  // drawn before: kept
        {37, 1, 0, 0, 1},  {37, -1, -1, -1, 1},                    // fresh device: drawn once and stored
        {37, 0, 1, -1, 1},                                         // the draw was cleared: drawn again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " rand " + std::to_string(c.savedRand));
        PlayerPrefs::DeleteAll();
        // A -1 writes nothing, so the key is truly absent, as on a fresh device.
        if (c.savedRand >= 0) PlayerPrefs::SetInt("randScene", c.savedRand);
        if (c.savedOld >= 0) PlayerPrefs::SetInt("useOldScene", c.savedOld);
        UserData* user = Restart();
        ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"test_percent", c.percent}})));
        // The result of a fresh draw cannot be known, so for those cases the test checks further
        // down that it was stored and then kept.
        if (c.expectOld >= 0) {
            EXPECT_EQ(user->useOldScene, c.expectOld == 1);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("randScene", -1), c.expectRand);
        if (c.expectOld < 0) {
            EXPECT_EQ(PlayerPrefs::GetInt("useOldScene", -1), user->useOldScene ? 1 : 0);
            // Stored: the next login keeps it.
            bool drawn = user->useOldScene;
            ASSERT_TRUE(Restart()->JsonToUserData(LoginAnswer({{"test_percent", c.percent}})));
            EXPECT_EQ(User()->useOldScene, drawn);
        }
    }
}

TEST_F(UserDataTest, LoginDayEventCoversTheFirstThirtyOneDays) {
    // The clock is faked and stands still, so the ages below hit the day borders to the second.
    int64_t now = engine::Clock::NowUnixSeconds();
    // Static, so the hook can name it without capturing it.
    static std::vector<int> days;
    auto swapped = UserData::FastLoginEvent.Swap([](int day) { days.push_back(day); });
    struct Case {
        int64_t createdAgo;
        int day;  // 0: no event
    };
    // The day is the number of full 86400-second days since creation, plus 1. An age of 86399 is
    // still day 1, 86400 is day 2, 30 days and 5 seconds is day 31, and 31 full days would be day
    // 32, which sends nothing.
    const Case cases[] = {
        {0, 1}, {86400 - 1, 1}, {86400, 2}, {30 * 86400 + 5, 31}, {31 * 86400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.createdAgo);
        UserData* user = Restart();
        days.clear();
        ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"created_at", std::to_string(now - c.createdAgo)}})));
        EXPECT_EQ(days, c.day ? std::vector<int>{c.day} : std::vector<int>{});
    }
}

TEST_F(UserDataTest, LaterSubsystemsTakeTheLoginAnswerWhereThePerUserRecordsAreRead) {
    // The registered callback outlives this test, so the list it fills must do so too. It is
    // cleared for the case that the test runs twice in one process.
    static std::vector<std::string> seen;
    seen.clear();
    // Registered once for the whole run, like the subsystems' hooks.
    static const bool registered = UserData::RegisterLoginAnswer([](const LoginData& d) {
        seen.push_back(d.user_id + (UserData::GetInstance()->pvpRecord ? " after" : " before"));
    });
    ASSERT_TRUE(registered);
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({})));
    // "before" means that pvpRecord was still null: the callbacks run ahead of the reading of the
    // per-user records. Restart() made sure that no record of an earlier login was left.
    EXPECT_EQ(seen, std::vector<std::string>{"u42 before"});
    EXPECT_FALSE(user->JsonToUserData("not a login answer"));
    EXPECT_EQ(seen.size(), 1u) << "nothing applied, nobody told";
}

TEST_F(UserDataTest, ConsumptionEventsAreOneTime) {
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"consumption_cash", 49}, {"consumption_coin", 1999}})));
    EXPECT_EQ(PlayerPrefs::GetInt("DailyCash"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyCoin"), 0);
    // 50 cash and 2000 coins are the lowest amounts that set the marks; 49 and 1999 above left
    // both at 0.
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"consumption_cash", 50}, {"consumption_coin", 2000}})));
    EXPECT_EQ(PlayerPrefs::GetInt("DailyCash"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyCoin"), 1);
}

TEST_F(UserDataTest, EmptySocialNicknameTakesTheAnswersNickname) {
    // Holds an empty name, which is not the same as holding no value: there is a social nickname,
    // but it has no text yet.
    std::optional<std::string> saved = std::string();
    auto nickname = UserData::SocialNickName.Swap([&] { return saved; });
    // Writes to the variable the other hook reads, so the second login sees the name saved by the
    // first.
    auto save = UserData::SaveSocialNickName.Swap([&](const std::string& n) { saved = n; });
    UserData* user = Restart();
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"nick_name", "Tell"}})));
    EXPECT_EQ(saved, "Tell");
    EXPECT_EQ(user->facebook_name, "Tell");
    ASSERT_TRUE(user->JsonToUserData(LoginAnswer({{"nick_name", "Other"}})));
    // The nickname is no longer empty, so a later answer does not replace it.
    EXPECT_EQ(saved, "Tell");
}

TEST_F(UserDataTest, GameDataRedDotsGoToThePlayersDotRecord) {
    UserData* user = Restart();
    // The dot record belongs to a user, so the id has to be set before the record is read.
    user->user_id = "u7";
    user->ReadDotRecord();
    // Row 10401 is category 104, above the starting bow 101. No hook is replaced here, so the dot
    // goes through the real ones to the user.
    GameData::GetInstance()->AddItem(10401, 1, true);  // a new bow above the equipped one
    EXPECT_EQ(user->dotRecord->bows, std::vector<int>{104});
    // Read again from disk, which shows that the dot was saved and not just kept in memory.
    user->ReadDotRecord();
    EXPECT_EQ(user->dotRecord->bows, std::vector<int>{104});
}
