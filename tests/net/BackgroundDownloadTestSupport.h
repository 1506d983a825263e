#pragma once
// A logged-in player with the background agent in the scene, the completion messages of every refresh
// recorded, and the player's fields in the server's forms.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "net/IPManager.h"
#include "net/NetCache.h"
#include "net/NetTestSupport.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

class BackgroundDownloadTest : public NetTest {
protected:
    using M = MessageDefine;
    using Reply = FakeGameServer::Reply;

    void SetUp() override {
        NetTest::SetUp();
        user = UserData::GetInstance();
        user->user_id = "100042";
        cache = DataCache::Instance();
        GameData::GetInstance()->GetData();
        // The fields the forms take from the player and the address lookup.
        playerSource.emplace(HttpNetWork::PlayerInfoSource, [] {
            NetPlayerInfo p;
            p.user_id = UserData::GetInstance()->user_id;
            const auto& ip = NetCache::Instance()->IPData;
            p.country = ip ? ip->country : std::string();
            p.ip_address = IPManager::GetIP();
            return p;
        });
        HttpNetWork::isLogin = true;
        agent = engine::GameObject::Create("background")->AddComponent<BackgroundDownload>();
        for (const char* id :
             {M::Msg_RequestBoxInfo, M::Msg_RequestStarInfo, M::Msg_RequestLevelInfo, M::Msg_RequestCashInfo,
              M::Msg_RequestCardInfo, M::Msg_RequestGlobalInfo, M::Msg_RequestNationalInfo,
              M::Msg_RequestRandomInfo, M::Msg_ChallengeCareer, M::Msg_RequestHalloweenBoxInfo,
              M::Msg_RequestRankInfo, M::Msg_RequestLadderInfo})
            messages.Watch(Done(id));
        messages.Watch(M::Msg_UploadLevel);
    }
    static std::string Done(const char* request) { return std::string(request) + "Complete"; }
    static void Send(const char* id, const MsgData& data = MsgData()) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }
    // The shipped resource answer, read without going through the resources.
    static std::string Shipped(const std::string& name) {
        std::string text;
        engine::File::ReadAllText(engine::Application::assetsPath() + "/Resources/json/" + name + ".json",
                                  text);
        return text;
    }
    // Runs past the random gift's throttle, which counts from the start of the run.
    static void PassThrottle() { Frame(BackgroundDownload::kRandomGiftThrottle + 1.0f); }

    // A refresh of this table answers its completion message with true and has filled its part of the cache.
    struct Filled {
        const char* request;
        std::function<bool()> stored;
    };
    void ExpectEachAnswersWithTheCacheFilled(const std::vector<Filled>& cases) {
        for (const Filled& c : cases) {
            SCOPED_TRACE(c.request);
            Send(c.request);
            ASSERT_TRUE(RunUntil([&] { return messages.Count(Done(c.request)) == 1u; }));
            EXPECT_EQ(messages.Bools(Done(c.request)), std::vector<bool>{true});
            EXPECT_TRUE(c.stored());
        }
    }
    // Logged out, each request answers false inside the send without reading its resource answer ("": none).
    void ExpectLoggedOutAnswersFalseWithoutReading(
        const std::vector<std::pair<const char*, const char*>>& cases) {
        HttpNetWork::isLogin = false;
        for (const auto& [request, doc] : cases) {
            SCOPED_TRACE(request);
            const std::string path = std::string("json/") + doc;
            const int reads = *doc ? engine::Resources::LoadCount(path) : 0;
            Send(request);
            EXPECT_EQ(messages.Bools(Done(request)), std::vector<bool>{false}) << "answered inside the send";
            if (*doc) {
                EXPECT_EQ(engine::Resources::LoadCount(path), reads);
            }
        }
        HttpNetWork::isLogin = true;
    }
    // Each refused or damaged answer answers false.
    struct Refused {
        const char* request;
        const char* doc;
        const char* text;
    };
    void ExpectRefusedAnswersFalse(const std::vector<Refused>& cases) {
        for (const Refused& c : cases) {
            SCOPED_TRACE(c.request);
            Answer(c.doc, c.text);
            Send(c.request);
            EXPECT_EQ(messages.Bools(Done(c.request)), std::vector<bool>{false});
        }
    }

    UserData* user = nullptr;
    DataCache* cache = nullptr;
    BackgroundDownload* agent = nullptr;
    std::optional<decltype(HttpNetWork::PlayerInfoSource)::Override> playerSource;
};
