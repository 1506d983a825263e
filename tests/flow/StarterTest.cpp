/*
 * Runs the start-up component `starter` in a booted scene and checks what it does with device
 * settings, language, server answers and messages. A typical test prepares settings, preferences
 * and canned replies, boots the scene, sends a message through UnsafeMsgCenter, steps frames, and
 * then reads windows, caches and recorded messages. Much of that state is static and shared by the
 * whole game, so loops over cases put it back at the start of each round. Preparation has to come
 * before Boot() or before the message that uses it, and a MessageLog has to exist before the
 * message it should count.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "duel/DuelCache.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "flow/StartupTestSupport.h"
#include "flow/VersionData.h"
#include "rewards/RewardCache.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/FakeGameServer.h"
#include "support/HostileAnswers.h"

using engine::PlayerPrefs;

namespace {

// The side that limits the fit takes its design length, the other is scaled and rounded down, and
// the width then has its lowest bit flipped: 1440 x 2560 fits to 1080 and becomes 1081. A screen
// no wider than 1080 pixels gets no value, however tall it is.
TEST(StarterScreenFit, DesignResolutionFlipsTheLowestBitOfTheFittedWidthOnWiderScreens) {
    struct Case {
        int w, h;
        // No value means that no fitted size is expected.
        std::optional<std::pair<int, int>> want;
    };
    // Flipping differs from adding one only for an odd width, so one case needs it: 1920 * 1562 /
    // 2560 is 1171.5, rounded down to 1171, and the flip gives 1170. With even widths alone,
    // adding one would pass as well.
    const std::vector<Case> cases = {
        {1080, 2340, std::nullopt},                // taller: 1080 x 2340, not wider in pixels
        {1440, 2560, std::make_pair(1081, 1920)},  // exactly 9:16
        {1440, 2960, std::make_pair(1081, 2220)},  // taller: height floor(1080 * 2960 / 1440)
        {1600, 2560, std::make_pair(1201, 1920)},  // wider: width floor(1920 * 0.625)
        {1562, 2560, std::make_pair(1170, 1920)},  // fitted width 1171 is odd
        {1080, 1920, std::nullopt},                // the design size itself
        {720, 1280, std::nullopt},                 // smaller than the design
        {0, 1920, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(starter::DesignResolution(c.w, c.h), c.want);
    }
}

// Gives these tests a suite name of their own and is the base of the two fixtures below that start
// from Home and from a running game.
class StarterTest : public StartupTest {};

// The fixture's SetUp leaves the screen at 1080 x 1920, so the 1201 can come only from the
// settings written before Boot(): 1600 / 2560 * 1920 is 1200, and the flipped bit makes it 1201.
TEST_F(StarterTest, ScreenFitComesFromTheDeviceSettingsAndRunsOnlyOnAndroidAndAfterAPause) {
    engine::Settings::Set("device_platform", "android");
    engine::Settings::Set("screen_width", "1600");
    engine::Settings::Set("screen_height", "2560");
    Boot();
    Frame();
    EXPECT_EQ(engine::Screen::width(), 1201);
    EXPECT_EQ(engine::Screen::height(), 1920);

    // The new size survives the pause itself; the fit runs again on the way back, when the pause
    // ends with false.
    engine::Screen::SetSize(1440, 2960);
    engine::Engine::SendApplicationPause(true);
    EXPECT_EQ(engine::Screen::width(), 1440);
    engine::Engine::SendApplicationPause(false);
    EXPECT_EQ(engine::Screen::width(), 1081);
    EXPECT_EQ(engine::Screen::height(), 2220);
}

// Without the Android platform setting the screen still takes its size from the settings but is
// not fitted; a fit would have turned the width of 1600 into 1201.
TEST_F(StarterTest, ScreenFitLeavesOtherPlatformsAlone) {
    engine::Settings::Set("screen_width", "1600");
    engine::Settings::Set("screen_height", "2560");
    Boot();
    Frame();
    EXPECT_EQ(engine::Screen::width(), 1600);
    EXPECT_EQ(engine::Screen::height(), 2560);
}

// Only the fallback writes to the preferences. A language taken from the system leaves the key
// absent, so the system is asked again on the next start, while French, which has no column in the
// table, ends as a stored "english".
TEST_F(StarterTest, LanguageIsThePreferenceElseTheSystemsAndEnglishIsStoredWhenTheTablesLackIt) {
    struct Case {
        engine::SystemLanguage system;
        std::optional<std::string> pref;
        std::string current;
        std::optional<std::string> storedAfter;
    };
    const std::vector<Case> cases = {
        {engine::SystemLanguage::ChineseTraditional, std::nullopt, "Chinese (Traditional)", std::nullopt},
        {engine::SystemLanguage::ChineseSimplified, std::nullopt, "Chinese", std::nullopt},
        {engine::SystemLanguage::Chinese, std::nullopt, "Chinese", std::nullopt},
        {engine::SystemLanguage::German, std::nullopt, "German", std::nullopt},
        {engine::SystemLanguage::French, std::nullopt, "English", "english"},
        {engine::SystemLanguage::English, std::string("german"), "German", "german"},
        {engine::SystemLanguage::German, std::string("klingon"), "English", "english"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::SystemLanguageName(c.system)) + " / " + c.pref.value_or("-"));
        // Table, current language and preferences are static and would carry over from the
        // previous case, so each round starts them afresh before choosing.
        engine::LocalizationManager::ResetForTests();
        ASSERT_EQ(engine::LocalizationManager::ImportCSV(
                      "Key,Type,Desc,English,Chinese (Traditional),Chinese,German\nOK,Text,,OK,好,好,Gut\n"),
                  "");
        PlayerPrefs::DeleteAll();
        if (c.pref) PlayerPrefs::SetString("language", *c.pref);
        engine::Application::SetSystemLanguage(c.system);

        // Called directly and without a scene, so nothing but the system language, the preference
        // and the imported table can decide the result.
        starter::ChooseLanguage();
        EXPECT_EQ(engine::LocalizationManager::CurrentLanguage(), c.current);
        // An absent key is checked with HasKey, because reading it would not tell a missing
        // preference from a stored default.
        if (c.storedAfter)
            EXPECT_EQ(PlayerPrefs::GetString("language"), *c.storedAfter);
        else
            EXPECT_FALSE(PlayerPrefs::HasKey("language"));
    }
}

// Checks in two steps: the scene, the UI, the resource loader and the level table are there as
// soon as Boot() returns, the lobby controller only after a frame has run. The login window may
// take up to a second.
TEST_F(StarterTest, BootMakesTheServicesTheLobbyControllerAndShowsLogin) {
    Boot();
    ASSERT_NE(ManagerScene::CurScene(), nullptr);
    EXPECT_EQ(ManagerScene::CurScene()->gameObject()->name(), "Startup");
    EXPECT_NE(UI(), nullptr);
    EXPECT_NE(LoadResJason::_instance.Get(), nullptr);
    EXPECT_EQ(GameData::GetInstance()->LevelDic.size(), 240u);
    Frame();
    engine::GameObject* lobby = ManagerScene::CurSceneController();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->name(), "Menu(Clone)");
    EXPECT_EQ(lobby->parent(), ManagerScene::CurScene()->gameObject());
    EXPECT_TRUE(RunUntil([] { return Showing(UIWindowName::Login); }, 1));
    EXPECT_FALSE(Showing(UIWindowName::Health));
}

TEST_F(StarterTest, PollAsksForTheRandomGiftEveryThirtySecondsUntilItHasPopped) {
    Returning(true);
    MessageLog log({MessageDefine::Msg_RequestRandomInfo});
    Boot();
    RunFor(29.9f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_RequestRandomInfo), 0u);
    RunFor(0.2f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_RequestRandomInfo), 1u);
    HttpNetWork::isLogin = false;
    RunFor(30.0f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_RequestRandomInfo), 2u) << "also when not logged in";
    // The cache entry is replaced by one marked as popped; from here the interval passes without a
    // request.
    RewardCache::Instance()->randomData = std::make_shared<RandomGiftData>();
    RewardCache::Instance()->randomData->has_poped = true;
    RunFor(30.0f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_RequestRandomInfo), 2u);
}

// Starts each test from the Home window, logged in, as a player who has finished the tutorial. A
// failed ASSERT in SetUp keeps the test body from running, so the bodies can rely on this state.
class StarterAtHome : public StarterTest {
protected:
    void SetUp() override {
        StarterTest::SetUp();
        // The address is set before Boot(), so that requests made from the first frame on can
        // already go to the fake server.
        engine::Settings::Set("server_base_url", server.baseUrl());
        Returning(true);
        Boot();
        ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 3));
        ASSERT_TRUE(HttpNetWork::isLogin);
    }
    // As a member it is destroyed after TearDown, so it outlives the scene that sends requests to
    // it.
    FakeGameServer server;
};

TEST_F(StarterAtHome, LevelUploadWhileLoggedOutDoesNothing) {
    MessageLog log({MessageDefine::Msg_UploadLevelComplete});
    HttpNetWork::isLogin = false;
    // The login's level refresh may have synchronised the progress already.
    GameData::GetInstance()->LevelSync = false;
    // The listener may run, but it must neither contact the server nor announce a completion; a
    // second of frames gives a wrong request time to show up.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UploadLevel);
    RunFor(1.0f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_UploadLevelComplete), 0u);
    EXPECT_FALSE(server.Last("checkpoint/upload").has_value());
    EXPECT_FALSE(GameData::GetInstance()->LevelSync);
}

// Completion is announced in both cases, and its bool payload carries the outcome. LevelSync
// follows the same outcome, so a refused upload stays marked as not synchronised.
TEST_F(StarterAtHome, LevelUploadReportsSuccessOnlyWhenTheServerTookTheProgress) {
    struct Case {
        const char* answer;
        bool taken;
    };
    for (const Case& c : {Case{R"({"code":"200","success":"true"})", true},
                          Case{R"({"code":"500","success":"false"})", false}}) {
        SCOPED_TRACE(c.answer);
        // The accepted case runs first and sets the flag; without this reset the refused case
        // would start with it already true.
        GameData::GetInstance()->LevelSync = false;
        server.SetReply("checkpoint/upload", FakeGameServer::Reply::Json(c.answer));
        // A new log in each round starts its count at zero, which the wait below depends on.
        MessageLog log({MessageDefine::Msg_UploadLevelComplete});
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UploadLevel);
        // The answer comes over a real socket, so the test waits for the message and not for a
        // fixed number of frames.
        ASSERT_TRUE(RunUntil([&] { return log.Count(MessageDefine::Msg_UploadLevelComplete) > 0; }, 5));
        EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_UploadLevelComplete), std::vector<bool>{c.taken});
        EXPECT_EQ(GameData::GetInstance()->LevelSync, c.taken);
        auto sent = server.Last("checkpoint/upload");
        ASSERT_TRUE(sent.has_value());
        // The request has to contain the progress in the same string form that GameData produces.
        EXPECT_NE(sent->json.find(GameData::GetInstance()->ConvertLevelsToString()), std::string::npos);
    }
}

// Only an accepted answer marks the progress synchronised: "success" is read and a missing code is not "200".
TEST_F(StarterAtHome, NoHostileAnswerToTheLevelUploadCountsAsTaken) {
    // Each broken answer must still end in exactly one completion message with the payload false,
    // so code waiting for the upload is always told how it ended.
    for (const HostileAnswer& h : HostileAnswers()) {
        SCOPED_TRACE(h.name);
        GameData::GetInstance()->LevelSync = false;
        server.SetReply("checkpoint/upload", h.reply);
        MessageLog log({MessageDefine::Msg_UploadLevelComplete});
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UploadLevel);
        // Waiting for the completion comes first; checked too early, the flag would be false
        // merely because no answer had been handled yet.
        ASSERT_TRUE(RunUntil([&] { return log.Count(MessageDefine::Msg_UploadLevelComplete) > 0; }, 5));
        EXPECT_EQ(log.Payloads<bool>(MessageDefine::Msg_UploadLevelComplete), std::vector<bool>{false});
        EXPECT_FALSE(GameData::GetInstance()->LevelSync);
    }
}

TEST_F(StarterAtHome, EachArenaListRequestIsAnsweredAboutASecondLaterFromTheResourceAnswer) {
    engine::Resources::Register(
        "json/match",
        std::make_shared<engine::TextAsset>(
            "match", R"({"code":"200","success":"true","data":[{"id":1,"name":"a","fee":100}]})"));
    // Home's Match page asks for the list itself when it starts; that answer comes first.
    RunFor(1.5f);
    // Game times at which success messages arrive, in order of arrival.
    std::vector<float> answeredAt;
    UnsafeMsgCenter::Instance().Register(
        MessageDefine::Msg_GetEnryInfoSuccess,
        funmsg(this, "entry", [&](const MsgData&) { answeredAt.push_back(engine::Time::time()); }));
    const float asked = engine::Time::time();
    // The two requests overlap: asked at 0 and 0.5 s, they are answered at about 1.0 and 1.5 s. A
    // second request therefore neither replaces the pending one nor shares its answer.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_GetEnryInfo);
    RunFor(0.5f);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_GetEnryInfo);
    RunFor(1.5f);
    ASSERT_EQ(answeredAt.size(), 2u);
    EXPECT_NEAR(answeredAt[0] - asked, 1.0f, 0.05f);
    EXPECT_NEAR(answeredAt[1] - asked, 1.5f, 0.05f);
    ASSERT_NE(DuelCache::Instance()->entryData, nullptr);
    EXPECT_EQ(DuelCache::Instance()->entryData->data.size(), 1u);
    // The stored moment belongs to the latest answer, not to the first one or to the time of
    // asking.
    EXPECT_NEAR(TimeManager::GetEntryMoment, answeredAt[1], 0.001f);

    // Two seconds is twice the usual delay, so an answer to this request would have arrived by the
    // check.
    HttpNetWork::isLogin = false;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_GetEnryInfo);
    RunFor(2.0f);
    EXPECT_EQ(answeredAt.size(), 2u) << "not while logged out";
    // StartupTest::TearDown unregisters just "json/login" by name, so the test takes out the entry
    // it added.
    engine::Resources::Unregister("json/match");
}

TEST_F(StarterAtHome, AnUnreadableArenaListIsReportedAsAFailure) {
    engine::Resources::Register("json/match", std::make_shared<engine::TextAsset>("match", "<html>"));
    // Home's Match page asks for the list itself and asks again after each failure, a few times.
    RunFor(6.0f);
    // Created only after Home's own attempts have had time to run out, so the single failure
    // counted below belongs to the request sent here.
    MessageLog log({MessageDefine::Msg_GetEnryInfoSuccess, MessageDefine::Msg_GetEnryInfoFail});
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_GetEnryInfo);
    // Covers the delay of about one second before a request is answered.
    RunFor(1.5f);
    EXPECT_EQ(log.Count(MessageDefine::Msg_GetEnryInfoSuccess), 0u);
    EXPECT_EQ(log.Count(MessageDefine::Msg_GetEnryInfoFail), 1u);
    EXPECT_EQ(DuelCache::Instance()->entryData, nullptr);
    engine::Resources::Unregister("json/match");
}

// Plants login-bound state first, so that the checks can see it being cleared. Clearing and
// closing happen inside RunListener, before any frame runs; only the new login needs frames.
TEST_F(StarterAtHome, ReloginDropsTheLoginStateClosesEverythingAndLogsInAgain) {
    DuelCache::Instance()->entryData = std::make_shared<EntryCondom>();
    RewardCache::Instance()->day_active = true;
    GameData::GetInstance()->LevelSync = true;
    MessageLog log(
        {MessageDefine::CLOSE_ONEVSONE, MessageDefine::CLOSE_SINGLE, MessageDefine::Msg_StopServer});
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin);
    EXPECT_FALSE(HttpNetWork::isLogin);
    EXPECT_FALSE(Showing(UIWindowName::Home));
    EXPECT_FALSE(Showing(UIWindowName::Top));
    EXPECT_EQ(DuelCache::Instance()->entryData, nullptr);
    EXPECT_FALSE(RewardCache::Instance()->day_active);
    EXPECT_FALSE(GameData::GetInstance()->LevelSync);
    EXPECT_EQ(log.Count(MessageDefine::CLOSE_ONEVSONE), 1u);
    EXPECT_EQ(log.Count(MessageDefine::CLOSE_SINGLE), 1u);
    ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Login); }, 1));
    // The login window is opened to log in by itself and online, which is why Home comes back
    // without a click.
    EXPECT_TRUE(Win<LoginWindow>(UIWindowName::Login)->AutoLog);
    EXPECT_FALSE(Win<LoginWindow>(UIWindowName::Login)->OfflineLog);
    EXPECT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 3));
    EXPECT_TRUE(HttpNetWork::isLogin);
}

// Starts each test in the tutorial game, which is where login leads a player who has not finished
// the guide.
class StarterInGame : public StarterTest {
protected:
    void SetUp() override {
        StarterTest::SetUp();
        Returning(false);
        Boot();
        // The loading window must be seen to appear before its absence means anything; waiting
        // only for it to be gone would succeed at once, before loading had begun.
        ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Loading); }, 3));
        ASSERT_TRUE(RunUntil([] { return !Showing(UIWindowName::Loading); }, 6));
        game = ManagerScene::CurSceneController();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->name(), "guideGame(Clone)");
    }
    // Reads as null once the game object is destroyed, which lets the tests see the end of the
    // game without keeping a dangling pointer.
    engine::Handle<engine::GameObject> game;
};

// The lost connection ends the login state at once but leaves the game object alive until a button
// is pressed. The left button reopens login with AutoLog set, the right one with OfflineLog set.
TEST_F(StarterInGame, ConnectionLostKeepsTheGameBehindTheTipUntilAButtonEndsItAndReopensLogin) {
    struct Case {
        bool left;
        bool autoLog;
        bool offlineLog;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        SCOPED_TRACE(c.left ? "Connect" : "Cancel");
        // The first round destroys the game, so the second must pick up the new controller. The
        // guide is still unfinished, so login leads to the tutorial again.
        if (!game.Get()) {
            // The previous round's login went back into the tutorial.
            ASSERT_TRUE(RunUntil([] { return ManagerScene::CurSceneController() != nullptr; }, 3));
            game = ManagerScene::CurSceneController();
            ASSERT_TRUE(RunUntil([] { return !Showing(UIWindowName::Loading); }, 6));
        }
        DuelCache::Instance()->entryData = std::make_shared<EntryCondom>();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_BreakConnect);
        EXPECT_FALSE(HttpNetWork::isLogin);
        EXPECT_EQ(DuelCache::Instance()->entryData, nullptr);
        // Entered waits for the tip's opening to end, so that its buttons are pressed only on a
        // window fully shown.
        ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::TipsDoubleButton); }, 2));
        EXPECT_TRUE(Showing(UIWindowName::Bg));
        EXPECT_FALSE(Showing(UIWindowName::Login));
        RunFor(2.0f);
        EXPECT_NE(game.Get(), nullptr) << "the game runs on behind the tip";

        auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
        EXPECT_EQ(tip->leftButtonTxt->text(), engine::LocalizationManager::GetTranslation("Connect"));
        EXPECT_EQ(tip->rightButtonTxt->text(), engine::LocalizationManager::GetTranslation("Cancel"));
        c.left ? tip->OnClickLeft() : tip->OnClickRight();
        ASSERT_TRUE(RunUntil([] { return Showing(UIWindowName::Login); }, 2));
        // By the time login shows, the old game is gone, and with it the background that lay
        // behind the tip.
        EXPECT_EQ(game.Get(), nullptr);
        EXPECT_FALSE(Showing(UIWindowName::Bg));
        auto* login = Win<LoginWindow>(UIWindowName::Login);
        EXPECT_EQ(login->AutoLog, c.autoLog);
        EXPECT_EQ(login->OfflineLog, c.offlineLog);
    }
}

// ---------------------------------------------------------------- localisation table

// Serves one table over HTTP on 127.0.0.1.
class TableServer {
public:
    // Binds a free port before the thread starts, so port_ is already known to url(). The
    // constructor returns only once the server is running; otherwise an early request or an early
    // stop() could come before the listening loop.
    TableServer() {
        server_.Get("/local.csv", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            res.set_content(body, "text/csv");
        });
        // One request per connection: no kept-alive connection holds the server's stop up.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // The listening call blocks its thread until stop(), so joining first would wait forever.
    ~TableServer() {
        server_.stop();
        thread_.join();
    }
    // Plain HTTP: the developer setting lets the game reach it.
    std::string url() const {
        engine::Settings::Set("dev_allow_plain_http", "true");
        return "http://127.0.0.1:" + std::to_string(port_) + "/local.csv";
    }

    // Body and status are plain fields read on a server thread, so a test sets them before it
    // triggers the request.
    std::string body;
    int status = 200;
    // Atomic because the handler counts on a server thread while the test reads the value on its
    // own.
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// Writes each character as four bytes, lowest first, with no byte order mark: 'K' becomes 4B 00 00
// 00. It works for ASCII only, since each byte of a longer UTF-8 sequence would become a character
// of its own.
std::string Utf32LE(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0', '\0', '\0'};
    return out;
}

// Runs each test against a known table in which Hello reads "Old", so the text of that one key
// shows which table is in use. The import follows Boot(), so nothing done while booting can
// replace it.
class LocalisationTableTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        engine::Settings::Set("project_channel", "3");  // the health notice: no login runs meanwhile
        Boot();
        ASSERT_EQ(engine::LocalizationManager::ImportCSV("Key,Type,Desc,English\nHello,Text,,Old\n"), "");
        engine::LocalizationManager::SetCurrentLanguage("English");
    }
    // Plays the part of a version answer from the server. The version number alone decides between
    // the stored file and a download; the address always points to the local table server.
    void Check(int version) {
        VersionData v;
        v.multilingual_version = version;
        v.multilingual_url = table.url();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_CheckMultiLan, v);
    }
    // No request is in flight before the download starts either, so the hit count has to rise
    // first. The two extra frames let the game take in the finished answer.
    void RunDownload() {
        RunUntil([this] { return table.hits > 0 && engine::WebRequest::InFlightCount() == 0; }, 5);
        Frames(2);
    }
    static std::string Hello() { return engine::LocalizationManager::GetTranslation("Hello"); }
    // Reads the file itself and not the table in use, so a test can tell what was saved from what
    // was loaded.
    std::string Stored() const {
        std::string text;
        engine::File::ReadAllText(starter::LocalizationFilePath(), text);
        return text;
    }

    TableServer table;
};

TEST_F(LocalisationTableTest, TheSameVersionLoadsTheStoredFileWithoutDownloading) {
    ASSERT_TRUE(engine::File::WriteAllText(starter::LocalizationFilePath(),
                                           "\xEF\xBB\xBFKey,Type,Desc,English\nHello,Text,,Stored\n"));
    // The stored version equals the announced one, 5 and 5, so the file is loaded and replaces
    // "Old" with "Stored".
    PlayerPrefs::SetInt("multi_version", 5);
    Check(5);
    Frames(3);
    EXPECT_EQ(table.hits, 0);
    EXPECT_EQ(Hello(), "Stored");
}

// Nothing is stored beforehand, so the new text can come only from the download. The file keeps
// the bytes exactly as received, still in UTF-32, and the preference moves from 5 to 6.
TEST_F(LocalisationTableTest, ANewVersionIsDownloadedReadAsUtf32AndStoredWithItsVersion) {
    PlayerPrefs::SetInt("multi_version", 5);
    table.body = Utf32LE("Key,Type,Desc,English\nHello,Text,,New\n");
    Check(6);
    RunDownload();
    EXPECT_EQ(table.hits, 1);
    EXPECT_EQ(Hello(), "New");
    EXPECT_EQ(PlayerPrefs::GetInt("multi_version"), 6);
    EXPECT_EQ(Stored(), table.body);
}

// One download fails by its status, the other arrives with 200 but does not parse as a table. In
// both cases the table in use, the stored file and the stored version must stay as they were.
TEST_F(LocalisationTableTest, AFailedOrRefusedDownloadChangesNothing) {
    struct Case {
        const char* what;
        int status;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"not found", 404, "missing"},
        {"not a table", 200, "<html>maintenance</html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine::File::WriteAllText(starter::LocalizationFilePath(),
                                               "\xEF\xBB\xBFKey,Type,Desc,English\nHello,Text,,Old\n"));
        PlayerPrefs::SetInt("multi_version", 5);
        // RunDownload() waits for a count above zero, so a count left from the previous case would
        // end the wait before this request arrives.
        table.hits = 0;
        table.status = c.status;
        table.body = c.body;
        engine::LogCapture cap;
        Check(6);
        RunDownload();
        EXPECT_EQ(table.hits, 1);
        EXPECT_EQ(Hello(), "Old");
        EXPECT_EQ(PlayerPrefs::GetInt("multi_version"), 5) << "the next check downloads again";
        EXPECT_NE(Stored().find("Hello,Text,,Old"), std::string::npos);
        EXPECT_TRUE(cap.Contains("localisation table"));
    }
}

// Loads directly, without a version check. A missing file and an unclosed quote both return false,
// and neither may empty the table already in use.
TEST_F(LocalisationTableTest, AMissingOrDamagedStoredFileKeepsTheTableInUse) {
    engine::LogCapture cap;
    EXPECT_FALSE(starter_->LoadLocalization());
    EXPECT_TRUE(cap.Contains("Localization file does not exist " + starter::LocalizationFilePath()));
    EXPECT_EQ(Hello(), "Old");

    ASSERT_TRUE(engine::File::WriteAllText(starter::LocalizationFilePath(), "\xEF\xBB\xBF\"unterminated\n"));
    EXPECT_FALSE(starter_->LoadLocalization());
    EXPECT_EQ(Hello(), "Old");
}

}  // namespace
