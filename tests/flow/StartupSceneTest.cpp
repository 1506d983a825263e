// The game's scene as the running game builds it: the services it carries work in the game, not only when a
// test makes them.
#include <string>
#include <vector>

#include "StartupTestSupport.h"
#include "campaign/SingleGameConfig.h"
#include "campaign/SingleWinWindow.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "net/BackgroundDownload.h"
#include "platform/AdsManager.h"
#include "platform/AdsService.h"
#include "platform/LocalNotifications.h"
#include "platform/NewPlayerPrefs.h"
#include "platform/Notification.h"
#include "flow/StartupScene.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "support/FakeGameServer.h"

namespace {

// Adds to the base fixture a reset of the advertising, notification and campaign state, which is
// static and would otherwise pass from one test to the next.
class StartupSceneTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        AdsService::Reset();
        LocalNotifications::Reset();
        SingleGameConfig::ResetForTests();
    }
    void TearDown() override {
        // The scene goes first, so its components are gone before the services they use are reset;
        // the base class cleans up last, in the reverse order of SetUp.
        engine::Engine::Reset();
        AdsService::Reset();
        LocalNotifications::Reset();
        SingleGameConfig::ResetForTests();
        StartupTest::TearDown();
    }

    // Looks at top-level objects only, not at their children. It returns the first one with the
    // name, or null.
    static engine::GameObject* Root(const std::string& name) {
        for (engine::GameObject* root : engine::Engine::Roots())
            if (root->name() == name) return root;
        return nullptr;
    }
};

TEST_F(StartupSceneTest, TheSceneCarriesTheStartupObjectAndEveryServiceBesideIt) {
    engine::GameObject* startup = StartupScene::Build();
    Frame();
    EXPECT_NE(startup->GetComponent<starter>(), nullptr);
    EXPECT_EQ(ManagerScene::CurScene(), startup->transform());
    EXPECT_NE(startup->GetComponent<Notification>(), nullptr);
    EXPECT_NE(startup->GetComponent<NewPlayerPrefs>(), nullptr);
    engine::GameObject* agent = Root("BackgroundDownload");
    ASSERT_NE(agent, nullptr);
    EXPECT_NE(agent->GetComponent<BackgroundDownload>(), nullptr);

    // The wrapper registers itself in a static instance, so it is found without knowing its place
    // in the scene.
    AdsManager* ads = AdsManager::instance.Get();
    ASSERT_NE(ads, nullptr);
    EXPECT_NE(ads->vrh.Get(), nullptr);
    EXPECT_TRUE(AdsService::IsInitialized());
    // The tip's right button reaches the service's interstitial.
    ASSERT_TRUE(TipsDoubleButtonWindow::ShowInterstitial);
    TipsDoubleButtonWindow::ShowInterstitial();
    EXPECT_EQ(AdsService::ShowRequests(), std::vector<std::string>{AdsService::DefaultPlacement});

    // Destruction takes effect with the frame that follows, so the hook is checked only after it.
    engine::Object::Destroy(ads->gameObject());
    Frame();
    EXPECT_FALSE(TipsDoubleButtonWindow::ShowInterstitial) << "no hook outlives the wrapper";
}

TEST_F(StartupSceneTest, AFirstStartWritesThePreferenceDefaultsAndCountsTheBonusTimeDown) {
    // Set before the scene exists, to show that defaults fill only missing keys: the 7 must
    // survive.
    engine::PlayerPrefs::SetInt("SELECTED_HEAD", 7);
    StartupScene::Build();
    Frame();
    const struct {
        const char* key;
        int value;
    } ints[] = {{"SHOOT11", 0},       {"M_TOTALWIN", 0},   {"SELECTED_HEAD", 7},
                {"CURRENTBOW", 101},  {"CURRENTARROW", 201}, {"CURRENTSIGHT", 301},
                {"UPGRADE_COUNTER", 1}, {"BONUS_TIME", 3600}};
    // Reading with -1 as the fallback tells a key that was never written from one whose default is
    // 0.
    for (const auto& k : ints) EXPECT_EQ(engine::PlayerPrefs::GetInt(k.key, -1), k.value) << k.key;
    EXPECT_EQ(engine::PlayerPrefs::GetString("CURRENT_LEVEL_", ""), "1!1,0");
    EXPECT_EQ(engine::PlayerPrefs::GetString("SELECTED_FLAG", ""), "AC");
    // The countdown takes one off per full second: a little over two seconds turn 3600 into 3598.
    // The extra 0.05 s keeps the check clear of the second tick.
    RunFor(2.05f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BONUS_TIME", -1), 3598);
}

// Needs Android, a login and an answer that allows local push. Pausing schedules three reminders,
// and resuming must leave none pending.
TEST_F(StartupSceneTest, GoingToTheBackgroundLoggedInSchedulesTheRemindersAndComingBackCancelsThem) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    // Replaces the answer registered by the base fixture, which lacks local_push, and so has to
    // happen before the scene logs in.
    engine::Resources::Register(
        "json/login", std::make_shared<engine::TextAsset>(
                          "login", LoginAnswer({{"user_id", kUser}, {"country", nullptr}, {"local_push", true}})));
    Returning(true);
    StartupScene::Build();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }));
    ASSERT_TRUE(HttpNetWork::isLogin);
    engine::Engine::SendApplicationPause(true);
    for (int id : {Notification::Push2Day, Notification::Push4Day, Notification::Push8Day})
        EXPECT_NE(LocalNotifications::PendingById(id), nullptr) << id;
    engine::Engine::SendApplicationPause(false);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

// Follows one payout from end to end: the server's one-time code, the finished video, the claim
// that carries the code back, and the coin balance of 2000 taken from the reply.
TEST_F(StartupSceneTest, ARewardedVideoPaysOutThroughTheScenesAdvertisingWrapper) {
    FakeGameServer server;
    engine::Settings::Set("server_base_url", server.baseUrl());
    server.SetReply(
        "verificationCode",
        FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"code":"one-time-3"}})"));
    server.SetReply(
        "reward/freeCoin",
        FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"current_coin":2000}})"));
    Returning(true);
    StartupScene::Build();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }));
    ASSERT_TRUE(HttpNetWork::isLogin);

    // Level 1 won with one task, as its controller leaves it after the last arrow.
    SingleGameConfig::config = GameData::GetInstance()->LevelDic[1];
    SingleGameConfig& rules = *SingleGameConfig::GetInstance();
    // The order matters: the level's config is set before the current data is made from it, and
    // the result is worked out only after the task is marked complete.
    rules.InitCurData();
    rules.CurData.OneComplete = true;
    rules.CalResult();
    // The video has to be ready before the window opens, because the test expects the video button
    // to be enabled once it is shown.
    AdsService::MakeReady(AdsManager::RewardedPlacementId);
    UI()->Show(UIWindowName::SingleWin);
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::SingleWin); }));
    auto* win = Win<SingleWinWindow>(UIWindowName::SingleWin);
    ASSERT_TRUE(win->video->interactable());
    win->OnClickSingleVideo();
    ASSERT_EQ(AdsService::Showing(), AdsManager::RewardedPlacementId);
    ASSERT_TRUE(AdsService::Finish(ShowResult::Finished));
    // The claim travels over a socket after the video ends, so the test waits for the balance
    // before it reads the request.
    ASSERT_TRUE(RunUntil([] { return UserData::GetInstance()->GetCoin() == 2000; }));
    auto claim = server.Last("reward/freeCoin");
    ASSERT_TRUE(claim.has_value());
    // Finding the code in the claim shows that the first answer was used for the second request.
    EXPECT_NE(claim->json.find("one-time-3"), std::string::npos) << claim->json;
}

}  // namespace
