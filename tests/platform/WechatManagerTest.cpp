/*
 * Drives WechatManager through login, token, user information, picture and record handling against
 * an HTTP server on the loopback interface. The fixture points the manager's settings at that
 * server; a test typically scripts answers, calls the manager, runs frames until a message reaches
 * its MessageLog, then compares the requests seen, the messages and the stored record. The server
 * answers on threads of its own, so its scripts and request list are shared under a mutex, while
 * the manager calls and the frames run on the test's thread. A new run is imitated by destroying
 * the manager's object and asking for the instance again.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "data/StringEncrypt.h"
#include "engine/Engine.h"
#include "engine/File.h"
#include "engine/InstallCipher.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "platform/PlatformTestSupport.h"
#include "platform/WechatManager.h"
#include "shell/MessageDefine.h"
#include "support/MakePng.h"

namespace {

// The WeChat web API on 127.0.0.1: scripted answers per path (the last one repeats), and the requests seen.
class FakeWechat {
public:
    // The default content type lets a JSON answer be written as {200, body}; a picture names its
    // type as a third value.
    struct Answer {
        int status;
        std::string body;
        std::string contentType = "application/json";
    };

    // Handlers are registered before the port is bound, and the constructor returns only once the
    // server is running. By then port_ is set, so Host() gives a usable address and a first
    // request cannot come too early.
    FakeWechat() {
        for (const char* path :
             {"/sns/oauth2/access_token", "/sns/oauth2/refresh_token", "/sns/userinfo", "/head.png"})
            server_.Get(path, [this, path](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on the server's threads while the test reads or rescripts, so one
                // lock covers both the request list and the answer queue.
                std::lock_guard<std::mutex> lock(mutex_);
                // The target keeps the query string, which lets a test compare a whole request,
                // parameters included.
                seen_.push_back(req.target);
                auto& queue = answers_[path];
                // A path without a script answers 404 with an empty body. The answer is copied
                // because the pop below destroys the front element.
                Answer a = queue.empty() ? Answer{404, ""} : queue.front();
                // The last answer is never popped: a script of 404 then 200 gives 404 once and 200
                // from the second request on.
                if (queue.size() > 1) queue.pop_front();
                res.status = a.status;
                res.set_content(a.body, a.contentType);
            });
        // One request per connection, so that stopping never waits on an idle kept-alive one.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FakeWechat() {
        // Stopping makes listen_after_bind() return, so the join can finish. The join has to come
        // before the members go, since destroying a thread that is still joinable ends the
        // process.
        server_.stop();
        thread_.join();
    }
    // A plain-HTTP stand-in for the https API: the developer setting lets the game reach it.
    std::string Host() const {
        engine::Settings::Set("dev_allow_plain_http", "true");
        return "http://127.0.0.1:" + std::to_string(port_);
    }
    // Replaces whatever was left of the path's earlier script. The requests seen are kept, so a
    // test that scripts a path repeatedly compares counts against a number taken beforehand.
    void Script(const std::string& path, std::vector<Answer> answers) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::deque<Answer>(answers.begin(), answers.end());
    }
    // Returns a copy made under the lock, so the caller can walk it while the server goes on
    // appending.
    std::vector<std::string> Seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }
    size_t Count(const std::string& path) const {
        size_t n = 0;
        // Looking backwards from position 0 can match only at the start, so
        // "/sns/userinfo?access_token=..." counts for "/sns/userinfo". The comparison adds 1 or 0.
        for (const auto& target : Seen()) n += target.rfind(path, 0) == 0;
        return n;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Mutable because the const Seen() has to lock it.
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Answer>> answers_;
    std::vector<std::string> seen_;
};

std::string Png(int width, int height) {
    // Four bytes per pixel, all 200: a 4 by 3 picture takes 48 bytes. The cast comes first so that
    // the product is computed in size_t.
    return MakePng(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200));
}

// The ids handed to the MessageLog objects below. A test that expects exactly one message in its
// log relies on this list, since an id left out of it is not asked for.
const std::vector<std::string> kWechatMessages = {
    MessageDefine::Msg_WechatLogInSuccess,     MessageDefine::Msg_WechatLogInFail,
    MessageDefine::Msg_WechatGetTokenSuccess,  MessageDefine::Msg_WechatGetTokenFail,
    MessageDefine::Msg_WechatRefreshTokenFail, MessageDefine::Msg_WechatGetUserSuccess,
    MessageDefine::Msg_WechatGetUserFail,      MessageDefine::Msg_HeadDownloaded,
};

// Sent in the token request and later searched for, as a whole, in the captured log text.
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";
constexpr const char* kToken =
    R"({"access_token":"ACCESS-TOKEN-1","refresh_token":"REFRESH-TOKEN-1","openid":"oid_1","scope":"snsapi_userinfo","expires_in":7200})";

}  // namespace

class WechatManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::WebRequest::SetLoopbackOnly(true);
        // The server is a member of the fixture, so it is already listening when its address is
        // read here.
        engine::Settings::Set("wechat_api_host", server.Host());
        engine::Settings::Set("wechat_app_id", "wxapp1");
        engine::Settings::Set("wechat_app_secret", kSecret);
    }
    void TearDown() override {
        // The restriction is set through a static call and is not tied to this fixture, so it is
        // lifted here instead of reaching into later tests.
        engine::WebRequest::SetLoopbackOnly(false);
        PlatformTest::TearDown();
    }
    // Frames of `dt` until `done` holds, waiting on the loopback sockets rather than a timer.
    template <class F>
    static bool RunUntil(F done, float seconds = 5.0f, float dt = 0.05f) {
        // The limit counts simulated frame time, not clock time: 5 seconds at 0.05 is about 100
        // frames. The condition is tested before each frame and once more after the last, so a
        // result from the final frame still counts.
        for (float t = 0; t < seconds; t += dt) {
            if (done()) return true;
            engine::WebRequest::WaitForActivity(5);
            Frame(dt);
        }
        return done();
    }
    static WechatManager* Manager() { return WechatManager::GetInstance(); }
    // A new run: the manager is made again and reads its record.
    static WechatManager* Restart() {
        // Destroyed at once, so that the next line gets a new manager instead of the old one.
        // Pointers and references taken from the old manager should not be used after this.
        engine::Object::DestroyImmediate(Manager()->gameObject());
        return Manager();
    }
    static bool Logged(const MessageLog& log, const char* id) { return log.Count(id) > 0; }

    FakeWechat server;
};

TEST_F(WechatManagerTest, TheTokenCallIsTriedThreeTimesHalfASecondApartThenFails) {
    // One scripted answer is enough for all the tries, since the last one repeats.
    server.Script("/sns/oauth2/access_token", {{500, "busy"}});
    MessageLog log(kWechatMessages);
    Manager()->WechatLoginSuccess("code-1");
    Manager()->GetAccessToken();
    std::vector<float> starts;
    size_t seen = 0;
    RunUntil([&] {
        size_t now = server.Count("/sns/oauth2/access_token");
        // Adds one entry for each request that is new since the last check, stamped with engine
        // time. Should two arrive between checks, both get the same time and the list still
        // matches the count.
        for (; seen < now; ++seen) starts.push_back(engine::Time::time());
        return Logged(log, MessageDefine::Msg_WechatGetTokenFail);
    });
    EXPECT_EQ(log.Count(MessageDefine::Msg_WechatGetTokenFail), 1u);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_GE(starts[1] - starts[0], 0.5f);
    // The upper bound leaves 0.3 seconds, or six frames of 0.05, for the request and its answer on
    // top of the half-second wait.
    EXPECT_LT(starts[1] - starts[0], 0.8f);
    EXPECT_GE(starts[2] - starts[1], 0.5f);
    EXPECT_EQ(Manager()->retryCount, 0);
    // 40 frames of 0.05 are 2 seconds, four times the wait between tries, so a fourth try would
    // show up in the count.
    Frames(40, 0.05f);
    EXPECT_EQ(server.Count("/sns/oauth2/access_token"), 3u);
    EXPECT_TRUE(Manager()->IsLoggedIn());  // a transport failure does not log out
}

TEST_F(WechatManagerTest, ARefusedTokenFailsAtOnceAndLogsOut) {
    struct Case {
        const char* name;
        std::string body;
        const char* logged;
    };
    // An error code from the server is logged as it came. A body without a token, even with
    // errcode 0, and a body that is not JSON are both logged as -1.
    const Case cases[] = {
        {"error code", R"({"errcode":40029,"errmsg":"invalid code"})", "微信拿token错误码：40029"},
        {"no token", R"({"errcode":0})", "微信拿token错误码：-1"},
        {"not JSON", "<html>", "微信拿token错误码：-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("/sns/oauth2/access_token", {{200, c.body}});
        // Requests add up over the loop, so each case counts from here.
        size_t before = server.Count("/sns/oauth2/access_token");
        MessageLog log(kWechatMessages);
        engine::LogCapture cap;
        // The login is repeated for each case because the refusal before it logged the manager
        // out.
        Manager()->WechatLoginSuccess("code-1");
        Manager()->GetAccessToken();
        ASSERT_TRUE(RunUntil([&] { return Logged(log, MessageDefine::Msg_WechatGetTokenFail); }));
        // One more second, twice the wait between tries, in which a repeated call would appear.
        Frames(20, 0.05f);
        EXPECT_EQ(server.Count("/sns/oauth2/access_token") - before, 1u);
        EXPECT_FALSE(Manager()->IsLoggedIn());
        EXPECT_TRUE(cap.Contains(c.logged));
    }
}

TEST_F(WechatManagerTest, TheOAuthChainStoresTheAccountAndNeverLogsItsSecrets) {
    server.Script("/sns/oauth2/access_token", {{200, kToken}});
    server.Script("/sns/userinfo", {{200, R"({"openid":"oid_1","nickname":"Ann","headimgurl":""})"}});
    MessageLog log(kWechatMessages);
    engine::LogCapture cap;
    // Goes through the lookup by name, where the other tests call the method directly.
    Manager()->CallByName("WechatLoginSuccess", "code-1");
    Manager()->GetAccessToken();
    ASSERT_TRUE(RunUntil([&] { return Logged(log, MessageDefine::Msg_WechatGetTokenSuccess); }));
    // The id is taken from the token answer, before the user information is asked for.
    EXPECT_EQ(User()->facebook_id, "oid_1");
    Manager()->GetUserInfo();
    ASSERT_TRUE(RunUntil([&] { return Logged(log, MessageDefine::Msg_WechatGetUserSuccess); }));

    const WechatData& d = Manager()->MyWechatData();
    EXPECT_EQ(d.access_token, "ACCESS-TOKEN-1");
    EXPECT_EQ(d.refresh_token, "REFRESH-TOKEN-1");
    EXPECT_EQ(d.nickname, "Ann");
    EXPECT_EQ(User()->facebook_name, "Ann");
    EXPECT_TRUE(Manager()->HasUserInfoGot());
    EXPECT_EQ(d.headimgurl, "");
    // The empty picture address in the answer must not lead to a request.
    EXPECT_EQ(server.Count("/head.png"), 0u);

    std::vector<std::string> seen = server.Seen();
    // Exactly two requests: a fresh token goes straight to the user information, without a refresh
    // call in between.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::string("/sns/oauth2/access_token?appid=wxapp1&secret=") + kSecret +
                           "&code=code-1&grant_type=authorization_code");
    EXPECT_EQ(seen[1], "/sns/userinfo?access_token=ACCESS-TOKEN-1&openid=oid_1");

    for (const char* secret : {"ACCESS-TOKEN-1", "REFRESH-TOKEN-1", kSecret, "code-1", "127.0.0.1"})
        EXPECT_FALSE(cap.Contains(secret)) << secret;
    // Nor the user information.
    for (const char* who : {"oid_1", "Ann", "nickname"}) EXPECT_FALSE(cap.Contains(who)) << who;
    std::string file = Read(WechatManager::kRecordFile);
    EXPECT_EQ(file.find("ACCESS-TOKEN-1"), std::string::npos);
    // The record is Base64, which may hold the letters "Ann" by chance but never a quote.
    EXPECT_EQ(file.find("\"Ann\""), std::string::npos);

    // The next run restores the link.
    User()->facebook_name.clear();
    // The name was cleared just above, so finding "Ann" again shows that it came from the record.
    WechatManager* again = Restart();
    EXPECT_TRUE(again->IsLoggedIn());
    EXPECT_TRUE(again->HasAccessTokenGot());
    EXPECT_EQ(User()->facebook_name, "Ann");
}

TEST_F(WechatManagerTest, TheRecordIsSealedWithThisInstallsOwnKey) {
    Manager()->WechatLoginSuccess("code-1");
    Manager()->MyWechatData().access_token = "tok-77";
    // Setting the field changes only the memory, so the record is written explicitly before the
    // file is examined.
    ASSERT_TRUE(Manager()->Write2Disk());
    const std::string file = Read(WechatManager::kRecordFile);
    EXPECT_TRUE(engine::InstallCipher::IsSealed(file));
    EXPECT_EQ(file.find("tok-77"), std::string::npos);
    EXPECT_FALSE(StringEncrypt::GetDecryptString(file, "").has_value()) << "the shipped key reads nothing";
    const std::string key = Read(engine::InstallCipher::kKeyFile);
    EXPECT_EQ(key.size(), 64u);
    // The mask keeps the nine read, write and execute bits; what remains must be read and write
    // for the owner and nothing for group or others.
    EXPECT_EQ(std::filesystem::status(Path(engine::InstallCipher::kKeyFile)).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(Restart()->IsLoggedIn());
    EXPECT_EQ(Manager()->MyWechatData().access_token, "tok-77");

    // The record of another install (another key) reads nothing here: simply no WeChat login.
    Write(engine::InstallCipher::kKeyFile, std::string(64, 'a'));
    // The key file has just been replaced on disk, so the reset comes before the restart, which
    // has to open the record with the new key.
    engine::InstallCipher::ResetForTests();
    EXPECT_FALSE(Restart()->IsLoggedIn());
}

TEST_F(WechatManagerTest, ARecordInTheShippedKeysCipherIsReadOnceAndSealedAtOnce) {
    WechatData old;
    old.access_token = "tok-old";
    old.openid = "oid_9";
    Write(WechatManager::kRecordFile, StringEncrypt::GetEncryptString(engine::JsonUtility::ToJson(old), ""));
    WechatManager* manager = Restart();
    EXPECT_TRUE(manager->IsLoggedIn());
    EXPECT_EQ(manager->MyWechatData().openid, "oid_9");
    // The test does not call Write2Disk(), so the sealed form has to come from loading the record.
    EXPECT_TRUE(engine::InstallCipher::IsSealed(Read(WechatManager::kRecordFile)));
    EXPECT_FALSE(Exists(std::string(WechatManager::kRecordFile) + ".bak"))
        << "no copy in the old cipher stays";
    // This restart reads the record in its sealed form.
    EXPECT_TRUE(Restart()->IsLoggedIn());
}

TEST_F(WechatManagerTest, AFailingPictureIsTriedAFewTimesWithGrowingWaitsThenGivenUp) {
    server.Script("/head.png", {{404, ""}});
    MessageLog log(kWechatMessages);
    WechatData& d = Manager()->MyWechatData();
    // The fields are filled by hand, so the download runs without the token and user information
    // calls.
    d.openid = "oid_1";
    d.headimgurl = server.Host() + "/head.png";
    Manager()->DownloadHead();
    // Tries at about 0, 1, 3 and 7 seconds.
    RunUntil([] { return false; }, 2.0f);
    EXPECT_EQ(server.Count("/head.png"), 2u);
    RunUntil([] { return false; }, 3.0f);
    EXPECT_EQ(server.Count("/head.png"), 3u);
    RunUntil([] { return false; }, 60.0f);
    EXPECT_EQ(server.Count("/head.png"), static_cast<size_t>(WechatManager::kPictureTries));
    EXPECT_EQ(log.Count(MessageDefine::Msg_HeadDownloaded), 0u);

    // New user information starts a fresh round of tries.
    Manager()->DownloadHead();
    // Half a second is shorter than the first wait of about one, so just one new try fits in.
    RunUntil([] { return false; }, 0.5f);
    EXPECT_EQ(server.Count("/head.png"), static_cast<size_t>(WechatManager::kPictureTries) + 1);
}

TEST_F(WechatManagerTest, AFailedAuthorisationLeavesAnEmptyRecordForTheNextRun) {
    // A real login comes first, so that the record has a token to lose.
    server.Script("/sns/oauth2/access_token", {{200, kToken}});
    MessageLog log(kWechatMessages);
    Manager()->WechatLoginSuccess("code-1");
    Manager()->GetAccessToken();
    ASSERT_TRUE(RunUntil([&] { return Logged(log, MessageDefine::Msg_WechatGetTokenSuccess); }));
    // The lookup tells a known callback name from an unknown one.
    EXPECT_TRUE(WechatManager::HasCallback("WechatLoginFail"));
    EXPECT_FALSE(WechatManager::HasCallback("OnPaySuccess"));
    Manager()->CallByName("WechatLoginFail", "no callback");
    EXPECT_EQ(Manager()->WechatErr(), "no callback");
    EXPECT_EQ(log.Count(MessageDefine::Msg_WechatLogInFail), 1u);
    WechatManager* again = Restart();
    EXPECT_FALSE(again->IsLoggedIn());
    EXPECT_EQ(again->MyWechatData().access_token, "");
    // The record file stays in place after the failure; it is its content that no longer holds a
    // login.
    EXPECT_TRUE(engine::File::Exists(Path(WechatManager::kRecordFile)));
}

TEST_F(WechatManagerTest, AUserInformationRefusalIsNotRepeatedButATransportFailureIs) {
    struct Case {
        const char* name;
        std::vector<FakeWechat::Answer> answers;
        size_t calls;
        const char* message;
    };
    // A refusal arrives with status 200 and ends after 1 call. A 502 that repeats uses up all 3
    // tries, and a 502 followed by a good answer needs 2.
    const Case cases[] = {
        {"refused", {{200, R"({"errcode":40001})"}}, 1, MessageDefine::Msg_WechatGetUserFail},
        {"failing", {{502, ""}}, 3, MessageDefine::Msg_WechatGetUserFail},
        {"second try",
         {{502, ""}, {200, R"({"openid":"oid_1","nickname":"Bo"})"}},
         2,
         MessageDefine::Msg_WechatGetUserSuccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Script("/sns/userinfo", c.answers);
        size_t before = server.Count("/sns/userinfo");
        MessageLog log(kWechatMessages);
        Manager()->GetUserInfo();
        ASSERT_TRUE(RunUntil([&] { return Logged(log, c.message); }));
        Frames(40, 0.05f);
        EXPECT_EQ(server.Count("/sns/userinfo") - before, c.calls);
        // One message in total, so the tries in between are silent and a success is not followed
        // by a failure.
        EXPECT_EQ(log.seen.size(), 1u);
    }
}

TEST_F(WechatManagerTest, PictureAddressesTakeTheSecureSchemeAndThe132Form) {
    struct Case {
        const char* given;
        const char* kept;
    };
    const Case cases[] = {
        {"http://pic.example/mmopen/abc/0", "https://pic.example/mmopen/abc/132"},
        {"https://pic.example/mmopen/abc/0", "https://pic.example/mmopen/abc/132"},
        {"https://pic.example/mmopen/abc/46", "https://pic.example/mmopen/abc/132"},
        {"http://pic.example/http://x/0", "https://pic.example/http://x/132"},
    };
    for (const Case& c : cases) EXPECT_EQ(WechatManager::HeadUrl132(c.given), c.kept) << c.given;
}

TEST_F(WechatManagerTest, ADownloadedPictureIsCachedSavedAndLoadedInTheNextRun) {
    // Width and height differ, so the checks for 4 and 3 below would notice if they were swapped.
    server.Script("/head.png", {{404, ""}, {200, Png(4, 3), "image/png"}});
    MessageLog log(kWechatMessages);
    WechatData& d = Manager()->MyWechatData();
    d.openid = "oid_1";
    d.headimgurl = server.Host() + "/head.png";
    Manager()->DownloadHead();
    ASSERT_TRUE(RunUntil([&] { return Logged(log, MessageDefine::Msg_HeadDownloaded); }));
    EXPECT_EQ(server.Count("/head.png"), 2u);  // the failure was retried
    EXPECT_EQ(log.Payloads<std::string>(MessageDefine::Msg_HeadDownloaded),
              std::vector<std::string>{"oid_1"});
    ASSERT_NE(User()->GetTexture("oid_1"), nullptr);
    EXPECT_EQ(User()->GetTexture("oid_1")->width(), 4);
    EXPECT_EQ(User()->GetTexture("oid_1")->wrapMode(), engine::TextureWrapMode::Clamp);
    EXPECT_EQ(d.headimgpath, Path("wechat_oid_1.png"));
    EXPECT_TRUE(Exists("wechat_oid_1.png"));

    // With the cache emptied, the texture found below has to come from the saved file.
    User()->ClearTextureCacha();
    Restart()->LoadHeadFromLocal();
    ASSERT_NE(User()->GetTexture("oid_1"), nullptr);
    EXPECT_EQ(User()->GetTexture("oid_1")->height(), 3);
}

TEST_F(WechatManagerTest, AnOpenIdThatCannotNameAFileKeepsThePictureInMemoryOnly) {
    server.Script("/head.png", {{200, Png(2, 2), "image/png"}});
    MessageLog log(kWechatMessages);
    WechatData& d = Manager()->MyWechatData();
    // The slash and the dots would lead out of the folder if used in a file name, so HeadPath()
    // gives an empty path. The texture is still kept under the unchanged id.
    d.openid = "../oid";
    d.headimgurl = server.Host() + "/head.png";
    Manager()->DownloadHead();
    ASSERT_TRUE(RunUntil([&] { return Logged(log, MessageDefine::Msg_HeadDownloaded); }));
    EXPECT_NE(User()->GetTexture("../oid"), nullptr);
    EXPECT_EQ(d.headimgpath, "");
    EXPECT_EQ(WechatManager::HeadPath("../oid"), "");
}

TEST_F(WechatManagerTest, GuestLoginsKeepTheirNicknameInTheRecord) {
    // Called for its effect: with the manager in place, the nickname hook checked next is set.
    Manager();
    ASSERT_TRUE(UserData::SocialNickName.IsSet());
    // The hook answers with an empty name, which is not the same as no value at all.
    EXPECT_EQ(UserData::SocialNickName(), std::optional<std::string>(""));
    // No login happens in this test; the name alone goes into the record and comes back after the
    // restart.
    UserData::SaveSocialNickName("Guest 7");
    EXPECT_EQ(Restart()->MyWechatData().nickname, "Guest 7");
    EXPECT_EQ(User()->facebook_name, "Guest 7");
}
