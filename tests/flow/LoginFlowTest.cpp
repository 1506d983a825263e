#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "flow/HealthWindow.h"
#include "flow/LicenseWindow.h"
#include "flow/StartupTestSupport.h"
#include "home/FlagWindow.h"
#include "home/HomeWindow.h"
#include "home/RankCache.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/FakeGameServer.h"
#include "support/HostileAnswers.h"

using engine::PlayerPrefs;
using Reply = FakeGameServer::Reply;

namespace {

class LoginFlowTest : public StartupTest {};

// The login screen forgets what a lost connection forgets; it used to keep the festival chests, both ladder
// answers, the chests about to fly and the level progress's synchronisation.
TEST_F(LoginFlowTest, ShowingLoginForgetsWhatEveryNewLoginForgets) {
    RankCache::Instance()->rankLevelData = std::make_shared<RankLevelData>();
    RankCache::Instance()->rankCheckOutData = std::make_shared<RankLevelData>();
    RankCache::Instance()->globalData = std::make_shared<RankData>();
    RewardCache::Instance()->halloweenBoxList = std::make_shared<HalloweenBoxList>();
    RewardCache::Instance()->dailyData = std::make_shared<DailyData>();
    RewardCache::Instance()->day_active = true;
    DataCache::Instance()->newBoxes.push_back({1, 2});
    DataCache::Instance()->normalAnnoucementPoped = true;
    Boot();
    ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::License); }, 3));
    EXPECT_FALSE(RankCache::Instance()->rankLevelData);
    EXPECT_FALSE(RankCache::Instance()->rankCheckOutData);
    EXPECT_TRUE(RankCache::Instance()->globalData) << "the boards stay over a login";
    EXPECT_FALSE(RewardCache::Instance()->halloweenBoxList);
    EXPECT_FALSE(RewardCache::Instance()->dailyData);
    EXPECT_FALSE(RewardCache::Instance()->day_active);
    EXPECT_TRUE(DataCache::Instance()->newBoxes.empty());
    EXPECT_FALSE(DataCache::Instance()->normalAnnoucementPoped);
}

TEST_F(LoginFlowTest, FirstStartAcceptsTheAgreementLogsInAndAsksForTheNation) {
    MessageLog log({MessageDefine::Msg_AcceptLicense, MessageDefine::Msg_StartHeart});
    Boot();
    ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Flag); }, 3));
    EXPECT_EQ(log.Count(MessageDefine::Msg_AcceptLicense), 1u);
    EXPECT_EQ(log.Count(MessageDefine::Msg_StartHeart), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("firstinstall", 1), 0);
    EXPECT_TRUE(HttpNetWork::isLogin);
    EXPECT_EQ(UserData::GetInstance()->user_id, kUser);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string("start") + kUser, 0), 1);
    const auto names = Win<LoginWindow>(UIWindowName::Login)->new_Usernamelist;
    const std::string drawn = PlayerPrefs::GetString("New_username");
    EXPECT_NE(std::find(names.begin(), names.end(), drawn), names.end()) << drawn;
    EXPECT_TRUE(Win<FlagWindow>(UIWindowName::Flag)->HideClose);
    EXPECT_TRUE(Showing(UIWindowName::Login)) << "Login stays under the nation choice";
}

TEST_F(LoginFlowTest, ChoosingTheFirstNationStoresItAndStartsTheTutorialAsTheOnlyController) {
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Flag); }, 3));
    engine::Handle<engine::GameObject> lobby(ManagerScene::CurSceneController());
    ASSERT_NE(lobby.Get(), nullptr);
    auto* flag = Win<FlagWindow>(UIWindowName::Flag);
    EXPECT_FALSE(flag->btnClose->activeSelf());
    EXPECT_EQ(flag->nation, "CN") << "the address lookup's default country";
    SingleFlag* germany = nullptr;
    for (SingleFlag* cell : flag->flags)
        if (cell->nation == "DE") germany = cell;
    ASSERT_NE(germany, nullptr);
    germany->OnClickFlag();
    flag->OnClickChoose();
    EXPECT_EQ(PlayerPrefs::GetString("SELECTED_FLAG"), "DE");
    EXPECT_EQ(UserData::GetInstance()->GetNation(), "DE");

    ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Loading); }, 2));
    EXPECT_EQ(lobby.Get(), nullptr) << "CLOSE_MENU ended the lobby";
    engine::GameObject* guide = ManagerScene::CurSceneController();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->name(), "guideGame(Clone)");
    RunFor(0.1f);
    int controllers = 0;
    for (int i = 0; i < ManagerScene::CurScene()->childCount(); ++i)
        controllers += ManagerScene::CurScene()->GetChild(i)->gameObject()->IsAlive();
    EXPECT_EQ(controllers, 1);
    EXPECT_FALSE(Showing(UIWindowName::Login));
    EXPECT_FALSE(Showing(UIWindowName::Flag));
}

TEST_F(LoginFlowTest, AReturningPlayerSkipsTheAgreementAndLandsOnTheMatchPageOfHome) {
    Returning(true);
    MessageLog log({MessageDefine::Msg_AcceptLicense});
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 3));
    EXPECT_EQ(log.Count(MessageDefine::Msg_AcceptLicense), 0u);
    EXPECT_TRUE(Showing(UIWindowName::Bg));
    EXPECT_TRUE(Showing(UIWindowName::Top));
    EXPECT_EQ(Win<HomeWindow>(UIWindowName::Home)->CurrentPage(), HomePageEnum::Match);
    EXPECT_FALSE(LoginWindow::firstLogin);
    RunFor(0.5f);
    EXPECT_EQ(UI()->GetWindow(UIWindowName::Login), nullptr) << "Login was closed and destroyed";
}

TEST_F(LoginFlowTest, WithTheTutorialNotDoneTheLoginGoesStraightIntoIt) {
    Returning(false);
    Boot();
    ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Loading); }, 3));
    ASSERT_NE(ManagerScene::CurSceneController(), nullptr);
    EXPECT_EQ(ManagerScene::CurSceneController()->name(), "guideGame(Clone)");
    EXPECT_FALSE(Showing(UIWindowName::Flag));
}

TEST_F(LoginFlowTest, OnTheTolvaChannelTheHealthNoticeOpensLoginThreeSecondsAfterItHasShown) {
    engine::Settings::Set("project_channel", "3");
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Health); }, 2));
    EXPECT_FALSE(Showing(UIWindowName::Login));
    UI()->OnBackPress();
    RunFor(2.9f);
    EXPECT_FALSE(Showing(UIWindowName::Login));
    EXPECT_TRUE(Showing(UIWindowName::Health));
    ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Login); }, 0.3f));
    EXPECT_FALSE(Showing(UIWindowName::Health));
}

// ---------------------------------------------------------------- the unsent duel result

class PendingDuelTest : public LoginFlowTest {
protected:
    void SetUp() override {
        LoginFlowTest::SetUp();
        engine::Settings::Set("server_base_url", server.baseUrl());
        Returning(true);
    }
    void Pending(const std::string& code, int totalPvp = 0) {
        Write(std::string("pvp_") + kUser + ".txt",
              engine::JsonValue{
                  {"user_id", kUser}, {"vertificationCode", code}, {"field", 3}, {"round", 2}, {"win", true}}
                  .dump());
        PlayerPrefs::SetInt("totalPvp", totalPvp);
    }
    LocalPvpResultRecord Record() const {
        LocalPvpResultRecord r;
        engine::JsonUtility::TryFromJson(Read(std::string("pvp_") + kUser + ".txt"), r);
        return r;
    }
    static void AcceptUploads(FakeGameServer& s) {
        s.SetReply("battle/result/upload",
                   Reply::Json(R"({"code":"200","success":"true","data":{"current_coin":4321,)"
                               R"("current_cash":77,"popup":true,"special_time":90}})"));
    }
    FakeGameServer server;
};

TEST_F(PendingDuelTest, AStoredCodeIsUploadedAndTheAcceptedResultPaysAndCountsTheDuel) {
    Pending("vc-1", 9);
    AcceptUploads(server);
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 5));
    auto upload = server.Last("battle/result/upload");
    ASSERT_TRUE(upload.has_value());
    engine::JsonValue form = engine::JsonValue::parse(upload->json);
    EXPECT_EQ(form["code"], "vc-1");
    EXPECT_EQ(form["match_id"], "3");
    EXPECT_EQ(form["round"], "2");
    EXPECT_EQ(form["result"], "true");
    EXPECT_FALSE(server.Last("verificationCode").has_value());
    EXPECT_EQ(Record().field, 0);
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 4321);
    EXPECT_EQ(UserData::GetInstance()->GetCash(), 77);
    EXPECT_TRUE(DataCache::Instance()->popup);
    EXPECT_EQ(DataCache::Instance()->special_time, 90);
    EXPECT_EQ(PlayerPrefs::GetInt("totalPvp", -1), 0) << "the tenth duel closes a block";
    EXPECT_EQ(PlayerPrefs::GetInt("totalPvpCounted", 0), 1);
}

TEST_F(PendingDuelTest, WithoutACodeOneIsAskedForFirstAndKeptWithTheRecord) {
    Pending("");
    server.SetReply("verificationCode",
                    Reply::Json(R"({"code":"200","success":"true","data":{"code":"vc-9"}})"));
    AcceptUploads(server);
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 5));
    auto upload = server.Last("battle/result/upload");
    ASSERT_TRUE(upload.has_value());
    EXPECT_EQ(engine::JsonValue::parse(upload->json)["code"], "vc-9");
    EXPECT_EQ(Record().vertificationCode, "vc-9");
    EXPECT_EQ(Record().field, 0);
}

TEST_F(PendingDuelTest, ARefusedCodeOffersRetryAndCancelAndCancelKeepsTheRecordForTheNextLogin) {
    Pending("");
    server.SetReply("verificationCode", Reply::Json(R"({"code":"1003","success":"false"})"));
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::TipsDoubleButton); }, 5));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    EXPECT_EQ(tip->leftButtonTxt->text(), engine::LocalizationManager::GetTranslation("Retry"));
    EXPECT_EQ(tip->rightButtonTxt->text(), engine::LocalizationManager::GetTranslation("Cancel"));
    EXPECT_FALSE(server.Last("battle/result/upload").has_value()) << "no upload with an empty code";

    const size_t asked = server.RequestCount();
    tip->OnClickLeft();
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() > asked; }, 2));
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::TipsDoubleButton); }, 5));
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickRight();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 3));
    EXPECT_EQ(Record().field, 3);
    EXPECT_EQ(Record().vertificationCode, "");
}

TEST_F(PendingDuelTest, AFailedUploadOffersRetryAndARefusedOneClearsTheRecordAndContinues) {
    Pending("vc-1");
    server.SetReply("battle/result/upload", Reply::Drop());
    engine::Settings::Set("server_timeout", "1");
    Boot();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::TipsDoubleButton); }, 5));
    EXPECT_EQ(Record().field, 3) << "a transport failure keeps the record";

    server.SetReply("battle/result/upload", Reply::Json(R"({"code":"500","success":"false"})"));
    Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton)->OnClickLeft();
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::TipsSingleButton); }, 5));
    EXPECT_EQ(Record().field, 0) << "the server has answered: the result is no longer pending";
    auto* tip = Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton);
    EXPECT_EQ(tip->ButtonTxt->text(), engine::LocalizationManager::GetTranslation("Continue"));
    tip->OnClick();
    EXPECT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 3));
    EXPECT_EQ(UserData::GetInstance()->GetCoin(), 1000) << "a refused result pays nothing";
}

// No hostile answer touches the balances ({} or an answer without data once set both to 0). The duel result
// stays pending unless the answer is a verdict of the server (a refusal code, or success "false"), which
// clears it as a refused result does.
TEST_F(PendingDuelTest, NoHostileAnswerToTheDuelResultTouchesTheBalances) {
    struct Expect {
        const char* name;
        bool keepsRecord;
    };
    const std::vector<Expect> record = {
        {"empty object", true},
        {"missing data", true},
        {"mistyped data", true},
        {"data of the wrong shape", true},
        {"code 200 with success false", false},
        {"no code", true},
        {"failure with an error text", true},
        {"refusal code", false},
        {"garbled", true},
        {"truncated", true},
        {"HTTP 500", true},
    };
    const std::vector<HostileAnswer> answers =
        HostileAnswers(R"({"current_coin":1,"current_cash":2,"popup":true,"special_time":90})");
    ASSERT_EQ(answers.size(), record.size());
    for (size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(answers[i].name);
        ASSERT_STREQ(answers[i].name, record[i].name);
        if (i > 0) {
            // A fresh start for each answer.
            TearDown();
            SetUp();
        }
        Pending("vc-1");
        UserData::GetInstance()->SetCoin(8765, true);
        UserData::GetInstance()->SetCash(4321, true);
        server.SetReply("battle/result/upload", answers[i].reply);
        auto uploads = [this] {
            size_t n = 0;
            for (const auto& r : server.Received()) n += r.path == "/Vantoril/battle/result/upload" ? 1 : 0;
            return n;
        };
        const size_t before = uploads();
        Boot();
        ASSERT_TRUE(RunUntil(
            [] { return Entered(UIWindowName::TipsSingleButton) || Entered(UIWindowName::TipsDoubleButton); },
            5));
        ASSERT_EQ(uploads(), before + 1);
        EXPECT_EQ(UserData::GetInstance()->GetCoin(), 8765);
        EXPECT_EQ(UserData::GetInstance()->GetCash(), 4321);
        EXPECT_EQ(Record().field, record[i].keepsRecord ? 3 : 0);
    }
}

// ---------------------------------------------------------------- the agreement

TEST(LicenseText, FewerThanFourLinesStayOnePartElseTheyAreSplitInTwoHalves) {
    struct Case {
        std::string text;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"a\nb\nc", {"a\nb\nc"}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", {"1\n2\n3\n4\n5\n", "6\n7\n8\n9\n10\n"}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9", {"1\n2\n3\n4\n", "5\n6\n7\n8\n9\n"}},
        {"", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LicenseWindow::SpliteInFour(c.text), c.parts);
    }
}

class LicenseWindowTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        engine::Settings::Set("project_channel", "3");  // the health notice: no login runs meanwhile
        Boot();
    }
    LicenseWindow* ShowLicense(const std::string& language) {
        engine::LocalizationManager::SetCurrentLanguage(language);
        UI()->Show(UIWindowName::License, false);
        return Win<LicenseWindow>(UIWindowName::License);
    }
};

TEST_F(LicenseWindowTest, ALanguageWithoutItsOwnAgreementReadsTheEnglishOneAndTheWindowAcceptsAtOnce) {
    MessageLog log({MessageDefine::Msg_AcceptLicense});
    LicenseWindow* w = ShowLicense("French");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->multiText, nullptr);
    EXPECT_NE(w->multiText->texts[0]->text().find("End-User Agreement"), std::string::npos);
    EXPECT_FALSE(w->multiText->texts[1]->text().empty()) << "eight lines make two parts";
    RunFor(0.1f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_AcceptLicense), 1u);
    EXPECT_FALSE(Showing(UIWindowName::License));
}

TEST_F(LicenseWindowTest, AMissingAgreementIsLoggedAndTheWindowStillAccepts) {
    engine::Application::SetStreamingAssetsPath(dir_.string());
    MessageLog log({MessageDefine::Msg_AcceptLicense});
    engine::LogCapture cap;
    LicenseWindow* w = ShowLicense("English");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(cap.Contains(" www read file "));
    EXPECT_EQ(w->multiText->texts[0]->text(), "");
    RunFor(0.1f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_AcceptLicense), 1u);
}

}  // namespace
