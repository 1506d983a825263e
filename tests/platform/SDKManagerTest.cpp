/*
 * Checks the bridge between the platform and the game in both directions. Platform callbacks enter
 * by name through CallByName, store their values in the player and purchase data, and go on as
 * messages that a MessageLog records in order. Outgoing calls such as Buy are static and share one
 * purchasing flag, which blocks further purchases until a store answer, the time-out or a return
 * from the background clears it. Purchase records need a logged-in player, because they go into
 * that player's lists and files.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "net/NetCache.h"
#include "platform/PlatformTestSupport.h"
#include "platform/VideoRewardHandler.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "support/TraceCapture.h"

using engine::PlayerPrefs;

namespace {

// The log hears only the messages listed here. An empty expectation below therefore means that
// none of these was sent, so a new bridge message has to be added here to be noticed.
const std::vector<std::string> kBridgeMessages = {
    MessageDefine::Msg_PaySuccess,          MessageDefine::Msg_PayFailed,
    MessageDefine::Msg_GetSignalIdFail,     MessageDefine::Msg_VideoStateChange,
    MessageDefine::Msg_VideoOver,           MessageDefine::Msg_OnGetOppoID,
    MessageDefine::Msg_OppoLoginResult,     MessageDefine::Msg_BreakConnect,
    MessageDefine::Msg_PlatformLoginResult, MessageDefine::Msg_NoWechat,
    MessageDefine::Msg_CDKeyResult,         MessageDefine::Msg_UploadPay,
};

std::string Describe(const std::pair<std::string, MsgData>& message) {
    const MsgData& data = message.second;
    std::string out = message.first;
    // The pointer form of any_cast gives null on another type instead of throwing, so at most one
    // of these lines adds text. A bool payload reads "Msg_VideoOver true", an int "Msg_UploadPay
    // 1", and a message without payload is its bare name.
    if (auto* b = std::any_cast<bool>(&data)) out += *b ? " true" : " false";
    if (auto* s = std::any_cast<std::string>(&data)) out += " \"" + *s + "\"";
    if (auto* i = std::any_cast<int>(&data)) out += " " + std::to_string(*i);
    return out;
}

// Keeps the order of arrival, so comparing the result also checks which message came first.
std::vector<std::string> Described(const MessageLog& log) {
    std::vector<std::string> out;
    for (const auto& m : log.seen) out.push_back(Describe(m));
    return out;
}

}  // namespace

class SDKManagerTest : public PlatformTest {};

TEST_F(SDKManagerTest, EachPlatformCallbackBecomesItsMessage) {
    struct Case {
        const char* method;
        const char* arg;
        std::vector<std::string> messages;
    };
    // Signature, order number and receipt only store a value and send nothing; the closing
    // OnPaySuccess or OnPayFailed does the announcing. Msg_UploadPay comes before the payment
    // message because the order record is written first, with 1 for a finished and 2 for a failed
    // order. For several callbacks the argument "false" stands for failure, and an answer that is
    // not recognised, such as "maybe", sends nothing.
    const Case cases[] = {
        {"OnPaySuccessSign", "sig", {}},
        {"OnPaySuccessOrder", "GPA.1", {}},
        {"OnPaySuccessJson", "{}", {}},
        {"OnPaySuccess", "cash_pack_1", {"Msg_UploadPay 1", "Msg_PaySuccess \"cash_pack_1\""}},
        {"OnPayFailed", "cash_pack_1", {"Msg_UploadPay 2", "Msg_PayFailed \"cash_pack_1\""}},
        {"OnGetSignalId", "signal-7", {}},
        {"OnGetSignalToken", "token-7", {}},
        {"OnGetSignalToken", "false", {"Msg_GetSignalIdFail"}},
        {"OnNetWorkShow", "network", {}},
        {"OnVideoShow", "tag", {}},
        {"OnVideoHide", "tag", {"Msg_VideoStateChange"}},
        {"OnVideoFailToShow", "tag", {"Msg_VideoStateChange"}},
        {"OnVideoAvailable", "tag", {"Msg_VideoStateChange"}},
        {"OnFailedToFetch", "tag", {"Msg_VideoStateChange"}},
        {"OnComplete", "tag", {"Msg_VideoStateChange", "Msg_VideoOver true"}},
        {"OnIncomplete", "tag", {"Msg_VideoStateChange", "Msg_VideoOver false"}},
        {"OnGetOppoToken", "oppo-token", {}},
        {"OnGetOppoId", "false", {"Msg_OnGetOppoID false"}},
        {"OnGetOppoId", "ssoid-9", {"Msg_OnGetOppoID true"}},
        {"OppoLoginResult", "true", {"Msg_OppoLoginResult true"}},
        {"OppoLoginResult", "no", {"Msg_OppoLoginResult false"}},
        {"OnGetTolvaToken", "tolva-token", {}},
        {"OnGetTolvaId", "tolva-1", {}},
        {"OnGetTolvaName", "Ann", {}},
        {"TolvaLoginResult", "true", {"Msg_PlatformLoginResult true"}},
        {"TolvaLoginResult", "false", {"Msg_PlatformLoginResult false"}},
        {"TolvaLoginResult", "switch", {"Msg_BreakConnect"}},
        {"TolvaLoginResult", "maybe", {}},
        {"NoWechat", "", {"Msg_NoWechat"}},
        {"OnCDKeyResult", "false", {"Msg_CDKeyResult \"false\""}},
        {"OnCDKeyResult", "800,100", {"Msg_CDKeyResult \"800,100\""}},
    };
    // The payment cases write order records, which need the lists that a login loads.
    LoggedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + "(" + c.arg + ")");
        // A new log for each case, so that messages of earlier cases are not counted again.
        MessageLog log(kBridgeMessages);
        EXPECT_TRUE(Bridge()->CallByName(c.method, c.arg));
        EXPECT_EQ(Described(log), c.messages);
    }
}

TEST_F(SDKManagerTest, CallbacksStoreWhatThePlatformReports) {
    SDKManager* bridge = Bridge();
    UserData* user = User();
    bridge->CallByName("OnPaySuccessSign", "sig-1");
    bridge->CallByName("OnPaySuccessOrder", "order-1");
    bridge->CallByName("OnPaySuccessJson", "{\"receipt\":1}");
    bridge->CallByName("OnGetSignalId", "sid");
    bridge->CallByName("OnGetSignalToken", "stoken");
    bridge->CallByName("OnGetSignalToken", "false");  // a failed token leaves the last one
    bridge->CallByName("OnGetOppoToken", "otoken");
    bridge->CallByName("OnGetOppoId", "ossoid");
    // "false" reports a failure here as well, so the id received before it must survive.
    bridge->CallByName("OnGetOppoId", "false");
    EXPECT_EQ(PurchaseDataCache::curPaySignature, "sig-1");
    EXPECT_EQ(PurchaseDataCache::curPayOder, "order-1");
    EXPECT_EQ(PurchaseDataCache::curPayJson, "{\"receipt\":1}");
    EXPECT_EQ(user->signalId, "sid");
    EXPECT_EQ(user->signalToken, "stoken");
    EXPECT_EQ(SDKManager::GetSignal_Android(), "stoken");
    EXPECT_EQ(user->oppoToken, "otoken");
    EXPECT_EQ(user->oppoSsoid, "ossoid");
}

// fbNames is keyed by the account id, so the id has to arrive before the name. The second name
// then overwrites the entry of "acc-1" and the map stays at one entry.
TEST_F(SDKManagerTest, ASecondTolvaNameForTheSameAccountReplacesTheFirst) {
    SDKManager* bridge = Bridge();
    bridge->CallByName("OnGetTolvaToken", "tt");
    bridge->CallByName("OnGetTolvaId", "acc-1");
    bridge->CallByName("OnGetTolvaName", "First");
    bridge->CallByName("OnGetTolvaName", "Second");
    UserData* user = User();
    EXPECT_EQ(user->tolvaToken, "tt");
    EXPECT_EQ(user->tolvaId, "acc-1");
    EXPECT_EQ(user->facebook_name, "Second");
    ASSERT_EQ(user->fbNames.size(), 1u);
    EXPECT_EQ(user->fbNames["acc-1"], "Second");
}

// A feature's "a video was asked for" state, cleared as the features' own are.
static bool videoAskedFor = false;
// Hooks this flag into the bridge's video resets. The lambda captures nothing and reaches the flag
// because it is a file-level static.
REGISTER_VIDEO_STATE_RESET(SDKManagerTest, [] { videoAskedFor = false; });

TEST_F(SDKManagerTest, AVideoOnScreenPausesChallengesAndMusicUntilItHides) {
    SDKManager* bridge = Bridge();
    videoAskedFor = true;
    bridge->CallByName("OnVideoShow", "Rewarded-01");
    EXPECT_TRUE(SDKManager::isPlayingVideo);
    EXPECT_FALSE(videoAskedFor);
    EXPECT_FALSE(SDKManager::CanEnterChallenge());
    // Written as soon as the video appears, without waiting for it to be completed.
    EXPECT_EQ(PlayerPrefs::GetInt("watchvideo", 0), 1);

    videoAskedFor = true;
    bridge->CallByName("OnVideoHide", "Rewarded-01");
    EXPECT_FALSE(SDKManager::isPlayingVideo);
    EXPECT_FALSE(videoAskedFor);
    EXPECT_TRUE(SDKManager::CanEnterChallenge());

    // These endings clear the request even when no OnVideoShow came before them, as when a video
    // fails to appear.
    for (const char* end : {"OnVideoFailToShow", "OnComplete", "OnIncomplete"}) {
        videoAskedFor = true;
        bridge->CallByName(end, "Rewarded-01");
        EXPECT_FALSE(videoAskedFor) << end;
    }
}

TEST_F(SDKManagerTest, AnUnknownCallbackIsRefusedWithAWarning) {
    engine::LogCapture cap;
    MessageLog log(kBridgeMessages);
    // The name lacks its last letter: a callback must match exactly, and a near miss is not taken
    // for the real one.
    EXPECT_FALSE(SDKManager::HasCallback("OnPaySucces"));
    EXPECT_TRUE(SDKManager::HasCallback("OnPaySuccess"));
    EXPECT_FALSE(Bridge()->CallByName("OnPaySucces", "x"));
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "OnPaySucces"));
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(SDKManagerTest, BuyWritesOneStartRecordWhileAPurchaseRuns) {
    UserData* user = LoggedIn("u42");
    MessageLog log({MessageDefine::Msg_UploadPay});
    SDKManager::Buy("cash_pack_1", "Pack", "A pack", 199);
    // Comes while the first purchase still runs, so it must leave no trace in the list, the
    // messages or the file.
    SDKManager::Buy("cash_pack_2", "Pack", "A pack", 499);
    EXPECT_TRUE(SDKManager::purchasing);
    ASSERT_EQ(user->startList->list.size(), 1u);
    const OderRecord& r = user->startList->list[0];
    EXPECT_EQ(r.user_id, "u42");
    EXPECT_EQ(r.identifier, "cash_pack_1");
    EXPECT_EQ(r.channel, AppChannelName(GameData::GetInstance()->GetChannel()));
    // The local order number is the user id followed directly by the Unix seconds: "u42" at second
    // 1000 would give "u421000".
    EXPECT_EQ(r.local_oder, "u42" + std::to_string(engine::Clock::NowUnixSeconds()));
    EXPECT_EQ(r.local_oder, PurchaseDataCache::localOder);
    EXPECT_EQ(r.time, engine::DateTime::UtcNow().ToString());
    // Exactly one upload message, with 0 for a started order.
    EXPECT_EQ(log.Payloads<int>(MessageDefine::Msg_UploadPay), std::vector<int>{0});
    EXPECT_NE(Read("oder_u42_start.txt").find("cash_pack_1"), std::string::npos);
    EXPECT_EQ(Read("oder_u42_start.txt").find("cash_pack_2"), std::string::npos);
}

TEST_F(SDKManagerTest, AStoreAnswerEndsThePurchaseWithItsRecord) {
    struct Case {
        const char* user;
        const char* callback;
        const char* message;
        const char* file;
        bool success;
    };
    // Each answer gets its own user, so every round begins with empty order lists and its own
    // files.
    const Case cases[] = {
        {"u1", "OnPayFailed", MessageDefine::Msg_PayFailed, "oder_u1_fail.txt", false},
        {"u2", "OnPaySuccess", MessageDefine::Msg_PaySuccess, "oder_u2_finish.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        UserData* user = LoggedIn(c.user);
        SDKManager::Buy("cash_pack_1", "Pack", "A pack", 199);
        // Copied before the answer arrives, because the static is written again by the next
        // accepted Buy.
        std::string localOrder = PurchaseDataCache::localOder;
        MessageLog log({c.message});
        Bridge()->CallByName(c.callback, "cash_pack_1");
        EXPECT_FALSE(SDKManager::purchasing);
        EXPECT_EQ(log.Payloads<std::string>(c.message), std::vector<std::string>{"cash_pack_1"});
        const auto& list = c.success ? user->finishList : user->failList;
        ASSERT_EQ(list->list.size(), 1u);
        EXPECT_EQ(list->list[0].local_oder, localOrder);
        EXPECT_EQ(list->list[0].identifier, "cash_pack_1");
        EXPECT_NE(Read(c.file).find(localOrder), std::string::npos);
        // The identifier is taken over on success only. With the failing case first, no earlier
        // success can have filled this static already.
        EXPECT_EQ(PurchaseDataCache::curPayIdentifier == "cash_pack_1", c.success);

        SDKManager::Buy("cash_pack_2", "Pack", "A pack", 499);  // the next purchase is accepted
        EXPECT_TRUE(SDKManager::purchasing);
        // The answered order stays in the start list, so the second purchase makes it two.
        EXPECT_EQ(user->startList->list.size(), 2u);
        // Ends the second purchase. Otherwise the flag would still be set in the next round and
        // its first Buy would be ignored.
        Bridge()->CallByName("OnPayFailed", "cash_pack_2");
    }
}

TEST_F(SDKManagerTest, AStoreThatNeverAnswersStopsBlockingAfterTheTimeOut) {
    engine::Settings::Set("store_purchase_timeout", "60");
    UserData* user = LoggedIn();
    // Called for its effect alone: the bridge exists before the purchase starts and the frames
    // run.
    Bridge();
    SDKManager::Buy("cash_pack_1", "Pack", "A pack", 199);
    Frames(118, 0.5f);  // 59 s
    EXPECT_TRUE(SDKManager::purchasing);
    // Refused at 59 s. It must not restart the waiting time either, or the two frames below would
    // not end the first purchase.
    SDKManager::Buy("cash_pack_2", "Pack", "A pack", 499);
    EXPECT_EQ(user->startList->list.size(), 1u);

    engine::LogCapture cap;
    // Two more half seconds bring the total to 120 x 0.5 = 60 s, the configured limit.
    Frames(2, 0.5f);
    EXPECT_FALSE(SDKManager::purchasing);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "cash_pack_1"));
    SDKManager::Buy("cash_pack_2", "Pack", "A pack", 499);
    EXPECT_TRUE(SDKManager::purchasing);
    EXPECT_EQ(user->startList->list.size(), 2u);

    // A late answer of the abandoned purchase is still delivered.
    MessageLog log({MessageDefine::Msg_PaySuccess});
    Bridge()->CallByName("OnPaySuccess", "cash_pack_1");
    EXPECT_EQ(log.Count(MessageDefine::Msg_PaySuccess), 1u);
}

TEST_F(SDKManagerTest, ComingBackFromTheBackgroundEndsAnUnansweredPurchase) {
    LoggedIn();
    Bridge();
    SDKManager::Buy("cash_pack_1", "Pack", "A pack", 199);
    // Leaving for the background keeps the purchase open; it is the return that ends it.
    engine::Engine::SendApplicationPause(true);
    EXPECT_TRUE(SDKManager::purchasing);
    engine::Engine::SendApplicationPause(false);
    EXPECT_FALSE(SDKManager::purchasing);
}

TEST_F(SDKManagerTest, BuyBeforeALoginIsRefused) {
    engine::LogCapture cap;
    // No login has loaded the order lists, so there is nowhere to record the order. The purchase
    // is refused with an error naming the pack, and the flag stays clear.
    SDKManager::Buy("cash_pack_1", "Pack", "A pack", 199);
    EXPECT_FALSE(SDKManager::purchasing);
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "cash_pack_1"));
    // The store's answers still reach the shop.
    MessageLog log({MessageDefine::Msg_PaySuccess});
    Bridge()->CallByName("OnPaySuccess", "cash_pack_1");
    EXPECT_EQ(log.Count(MessageDefine::Msg_PaySuccess), 1u);
}

// Each payment is added to a running total in the preferences. Of the milestones that the total
// has reached and that are not yet flagged, only the highest is flagged; the lower ones wait for
// later payments, one at a time.
TEST_F(SDKManagerTest, SpendingMilestonesAreReportedOnePerPaymentHighestFirst) {
    struct Payment {
        double price;
        std::vector<const char*> flagsSet;  // after this payment
    };
    struct Case {
        const char* name;
        std::vector<Payment> payments;
    };
    // Three offers of 0.99 give 0.99, 1.98 and 2.97, so 1.99 is first passed by the third. A
    // payment of 350 flags 300, the next brings 351 and flags 200, and the one after brings 352
    // and flags 99.99. Reaching a milestone exactly counts, as 19.99 shows.
    const Case cases[] = {
        {"three offers of 0.99", {{0.99, {}}, {0.99, {}}, {0.99, {"amount199"}}}},
        {"250 then 1.99", {{250, {"amount200"}}, {1.99, {"amount200", "amount9999"}}}},
        {"350 then small ones",
         {{350, {"amount300"}},
          {1, {"amount300", "amount200"}},
          {1, {"amount300", "amount200", "amount9999"}}}},
        {"exactly 19.99", {{19.99, {"amount1999"}}, {0.5, {"amount1999", "amount199"}}}},
    };
    // Every flag is looked at after every payment, so one set too early or a second one in the
    // same payment is caught.
    const char* allFlags[] = {"amount300",  "amount200",  "amount9999",
                              "amount4999", "amount1999", "amount199"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Total and flags both live in the preferences, so each case has to start from an empty
        // store.
        PlayerPrefs::DeleteAll();
        float total = 0;
        for (const Payment& p : c.payments) {
            SDKManager::CountPaySpecial("offer_1", p.price);
            // Summed in float, like the stored total, so both sides round alike; the comparison
            // allows for the last few bits.
            total += static_cast<float>(p.price);
            EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("amount", 0), total);
            EXPECT_EQ(PlayerPrefs::GetInt("pay", 0), 1);
            for (const char* flag : allFlags) {
                bool expected = std::find_if(p.flagsSet.begin(), p.flagsSet.end(), [&](const char* f) {
                                    // Compared as strings, because comparing two const char* would
                                    // compare addresses.
                                    return std::string(f) == flag;
                                }) != p.flagsSet.end();
                EXPECT_EQ(PlayerPrefs::GetInt(flag, 0), expected ? 1 : 0) << flag << " after " << p.price;
            }
        }
    }
}

TEST_F(SDKManagerTest, ACashPackPaymentCountsThePacksPrice) {
    GameData* data = GameData::GetInstance();
    CashConfig pack;
    pack.id = 3;
    pack.price = 4.99;
    pack.realNum = 500;
    pack.androidId = "cash_pack_3";
    data->CashData[3] = pack;
    PurchaseDataCache::curPayId = 3;
    // Finds the pack by the current payment id and counts its price, 4.99, not its realNum of 500.
    // That passes 1.99, so amount199 is set.
    SDKManager::CountPayEvent();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("amount", 0), 4.99f);
    EXPECT_EQ(PlayerPrefs::GetInt("amount199", 0), 1);

    engine::LogCapture cap;
    // An id without a pack is logged as an error and must leave the total as it was.
    PurchaseDataCache::curPayId = 999;
    SDKManager::CountPayEvent();
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Error, "999"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("amount", 0), 4.99f);
}

TEST_F(SDKManagerTest, CountryAndTimeZoneComeFromTheAddressLookup) {
    // Before the address lookup has answered, the country falls back to "CN" and the time zone to
    // the text "null", which is a real string and not a missing value.
    EXPECT_EQ(SDKManager::GetCountry(), "CN");
    EXPECT_EQ(SDKManager::GetTimeZoneOffset(), "null");
    auto ip = std::make_shared<IpData>();
    ip->country = "TW";
    ip->timezone = "8";
    NetCache::Instance()->IPData = ip;
    EXPECT_EQ(SDKManager::GetCountry(), "TW");
    EXPECT_EQ(SDKManager::GetTimeZoneOffset(), "8");
}

TEST_F(SDKManagerTest, TheBridgeLivesOnAPersistentObjectNamedSdkmanager) {
    SDKManager* bridge = Bridge();
    EXPECT_EQ(bridge->gameObject()->name(), "sdkmanager");
    EXPECT_TRUE(bridge->gameObject()->survivesSceneChange());
    EXPECT_EQ(SDKManager::GetInstance(), bridge);
    SDKManager::BindTimeManager();
    // Binding twice must not add a second TimeManager to the object.
    SDKManager::BindTimeManager();
    EXPECT_EQ(bridge->gameObject()->GetComponents<TimeManager>().size(), 1u);
}

TEST_F(SDKManagerTest, TheOutgoingCallsAPlayerNoticesAreTraced) {
    LoggedIn("u42");
    TraceCapture trace;
    SDKManager::Buy("cash_pack_1", "Pack", "A pack", 199);
    SDKManager::Buy("cash_pack_2", "Pack", "A pack", 499);  // ignored while the first runs
    SDKManager::ShareNormal("https://share.example.com/c?race_id=7", "Who will \"win\"?", "Beat me");
    SDKManager::Comment();
    SDKManager::GotoEmail();
    engine::Application::OpenURL("https://store.example.com/app");
    std::vector<std::string> calls = trace.Lines();
    // Messages are traced in the same stream. Their lines begin with "msg ", and rfind from
    // position 0 tests just that prefix, so only the outgoing calls are left to compare.
    std::erase_if(calls, [](const std::string& l) { return l.rfind("msg ", 0) == 0; });
    // The share line puts title and text before the link, although the call takes the link first,
    // and escapes quotes inside the title.
    EXPECT_EQ(calls, (std::vector<std::string>{
                                 "store buy cash_pack_1",
                                 R"(share "Who will \"win\"?" "Beat me" https://share.example.com/c?race_id=7)",
                                 "rate",
                                 "feedback",
                                 "open url https://store.example.com/app",
                             }));
}

TEST_F(SDKManagerTest, TheLaunchLinkNamesTheChallengeAndTheInviterUntilTheChallengeIsForgotten) {
    struct Case {
        const char* link;
        const char* race;
        const char* user;
    };
    // Parameters count only after the question mark and by their full name, so race_id in the path
    // and xrace_id are both passed over. Values are decoded, with %20 and + turning into a space,
    // and the part from # on is cut off. A name without a value reads as empty.
    const Case cases[] = {
        {"", "", ""},
        {"https://share.example.com/challenge?race_id=77&user_id=5", "77", "5"},
        {"https://share.example.com/c?user_id=Ann%20Lee&race_id=9#top", "9", "Ann Lee"},
        {"https://share.example.com/c?race_id=&user_id", "", ""},
        {"https://share.example.com/c/race_id=3", "", ""},
        {"vantoril://open?xrace_id=1&race_id=2+3", "2 3", ""},
    };
    for (const Case& c : cases) {
        // Each link replaces both values. The cases with empty results follow cases with full
        // ones, so leftovers of an earlier link would show.
        SDKManager::SetLaunchLink(c.link);
        EXPECT_EQ(SDKManager::GetDeeplinkRaceId(), c.race) << c.link;
        EXPECT_EQ(SDKManager::GetDeeplinkUserId(), c.user) << c.link;
    }
    SDKManager::SetLaunchLink("https://share.example.com/challenge?race_id=77&user_id=5");
    // Forgets only the challenge; the inviter from the same link stays readable.
    SDKManager::ResetDeeplinkRaceId();
    EXPECT_EQ(SDKManager::GetDeeplinkRaceId(), "");
    EXPECT_EQ(SDKManager::GetDeeplinkUserId(), "5");
}
