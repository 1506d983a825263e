/*
 * Checks the star boxes on the map: which three are shown, how they look, and what a tap on one
 * does. A test puts a star record into answer, and the fixture hands it to RewardCache when the
 * map asks for it, so the record has to be set before OpenMap. The claim tests add a local game
 * server, set its reply before the press, and then follow the tap through the request to the
 * granted coins, cash and cards, the mark in the cached record and the chest window. Failed claims
 * must leave all of these as they were.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CampaignTestSupport.h"
#include "campaign/MapWindow.h"
#include "campaign/StarRecords.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "rewards/OpenBoxWindow.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "support/FakeGameServer.h"
#include "support/HostileAnswers.h"

using M = MessageDefine;

namespace {

// The star answer: `count` boxes, the first `claimed` of them claimed, `star` stars earned.
std::shared_ptr<StarInfoData> Stars(int star, int claimed, int count = 40) {
    auto data = std::make_shared<StarInfoData>();
    data->star = star;
    // Box numbers start at 1, so box n sits at levels[n - 1]. With count 0 the list stays empty,
    // whatever claimed says.
    for (int n = 1; n <= count; ++n) data->levels.push_back({n, n <= claimed});
    return data;
}

class StarBoxTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        Build();
        HttpNetWork::isLogin = true;
        // The star refresh, answered from the star record the test sets.
        UnsafeMsgCenter::Instance().Register(M::Msg_RequestStarInfo,
                                             funmsg(this, "stars", [this](const MsgData&) {
                                                 // The cache gets the test's own record, not a copy,
                                                 // so a claim that marks a box changes answer too.
                                                 // Without an answer the refresh reports failure.
                                                 RewardCache::Instance()->starData = answer;
                                                 Send(M::Msg_RequestStarInfoComplete, answer != nullptr);
                                             }));
    }

    MapWindow* OpenMap() {
        auto* map = OpenWindow<MapWindow>(UIWindowName::Map);
        // The window can be open before its contents are built; the box fields are used only after
        // createComplete.
        EXPECT_TRUE(RunUntil([&] { return map && map->createComplete; }));
        engine::Engine::RunFor(0.6f);  // the bar's fill
        return map;
    }

    std::shared_ptr<StarInfoData> answer;
};

// What one slot should look like. When shown is false the other fields are not compared, so hidden
// slots leave them empty.
struct BoxView {
    bool shown;
    bool claimable;
    bool open;  // the open chest picture
    std::string num;
};

// One star record and the page it should give. Thresholds rise by 18 stars a box and a page of
// three spans 54. With 100 stars and 3 boxes claimed, box 4 is the first unclaimed one, so the
// page holds 4 to 6, runs from 54 to 108, and the bar is filled to (100 - 54) / 54, about 0.85.
struct PageCase {
    const char* name;
    int star;
    int claimed;
    int count;
    int boxes[3];  // box numbers of the three slots
    BoxView views[3];
    std::string starNum;
    float fill;
};

// The cases also cover the ends of the list. From box 37 on, a page has a single box in the third
// slot, all three numbers are the same and the bar is full. When every box is claimed the last one
// stays on show, opened. An empty list still gives the first page, with nothing to claim.
TEST_F(StarBoxTest, ThePageShowsTheBoxesAroundTheFirstUnclaimedOneWithWhatCanBeClaimed) {
    const PageCase cases[] = {
        {"nothing reached",
         0,
         0,
         40,
         {1, 2, 3},
         {{true, false, false, "18"}, {true, false, false, "36"}, {true, false, false, "54"}},
         "0/54",
         0.0f},
        {"exactly the second threshold",
         36,
         0,
         40,
         {1, 2, 3},
         {{true, true, false, "18"}, {true, true, false, "36"}, {true, false, false, "54"}},
         "36/54",
         36 / 54.0f},
        {"first claimed",
         40,
         1,
         40,
         {1, 2, 3},
         {{true, false, true, "18"}, {true, true, false, "36"}, {true, false, false, "54"}},
         "40/54",
         40 / 54.0f},
        {"second page",
         100,
         3,
         40,
         {4, 5, 6},
         {{true, true, false, "72"}, {true, true, false, "90"}, {true, false, false, "108"}},
         "100/108",
         (100 - 54) / 54.0f},
        {"36 claimed: box 37 alone",
         700,
         36,
         40,
         {37, 37, 37},
         {{false, false, false, ""}, {false, false, false, ""}, {true, true, false, "666"}},
         "700/666",
         1.0f},
        {"37 claimed: box 38 alone",
         700,
         37,
         40,
         {38, 38, 38},
         {{false, false, false, ""}, {false, false, false, ""}, {true, true, false, "684"}},
         "700/684",
         1.0f},
        {"all claimed",
         720,
         40,
         40,
         {40, 40, 40},
         {{false, false, false, ""}, {false, false, false, ""}, {true, false, true, "720"}},
         "720/720",
         1.0f},
        {"no boxes",
         10,
         0,
         0,
         {1, 2, 3},
         {{true, false, false, "18"}, {true, false, false, "36"}, {true, false, false, "54"}},
         "10/54",
         10 / 54.0f},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the map is opened, since the refresh hands over whatever answer holds at that
        // moment.
        answer = Stars(c.star, c.claimed, c.count);
        MapWindow* map = OpenMap();
        EXPECT_TRUE(map->getStarInfo);
        EXPECT_EQ(map->box1Level, c.boxes[0]);
        EXPECT_EQ(map->box2Level, c.boxes[1]);
        EXPECT_EQ(map->box3Level, c.boxes[2]);
        engine::Button* buttons[3] = {map->box1, map->box2, map->box3};
        engine::Image* imgs[3] = {map->img1, map->img2, map->img3};
        engine::Text* nums[3] = {map->num1, map->num2, map->num3};
        const int boxNumbers[3] = {c.boxes[0], c.boxes[1], c.boxes[2]};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i + 1));
            const BoxView& v = c.views[i];
            EXPECT_EQ(buttons[i]->gameObject()->activeSelf(), v.shown);
            // A hidden slot has no expected picture or number, so the rest is skipped.
            if (!v.shown) continue;
            EXPECT_EQ(buttons[i]->interactable(), v.claimable);
            ASSERT_TRUE(imgs[i]->material());
            EXPECT_EQ(imgs[i]->material()->shader()->name(), "UI/Gray");
            // Grey means that the box cannot be claimed now, for either reason: not reached or
            // already claimed. The open chest picture tells the two apart.
            EXPECT_EQ(imgs[i]->material()->GetFloat("_UseUIGrayScale"), v.claimable ? 0.0f : 1.0f);
            // Qualities count from 1 while the picture lists count from 0, hence q - 1 below; at()
            // throws on a quality outside the list.
            const int q = GameData::GetInstance()->StarDataDic[boxNumbers[i]].quality;
            EXPECT_EQ(imgs[i]->sprite(), (v.open ? map->spsOpen : map->sps).at(q - 1));
            EXPECT_EQ(nums[i]->text(), v.num);
        }
        EXPECT_EQ(map->starNum->text(), c.starNum);
        EXPECT_NEAR(map->progressBar->fillAmount(), c.fill, 1e-4f);
        ui()->Close(UIWindowName::Map, false, false);
        // The map must be gone before the next round, so that OpenMap builds a page from the new
        // record.
        ASSERT_TRUE(Gone(UIWindowName::Map));
    }
}

TEST_F(StarBoxTest, BoxesSitAlongTheBarByTheirThresholds) {
    answer = Stars(100, 3);
    MapWindow* map = OpenMap();
    // Places are measured from the start of the page, 54 stars here: box 4 at 72 sits at a third
    // of the bar's width, box 5 at 90 at two thirds, and box 6 at 108 at its end.
    const float w = map->progressBar->rectTransform()->rect().width;
    EXPECT_NEAR(map->box1->rectTransform()->anchoredPosition().x, (72 - 54) / 54.0f * w, 1e-3f);
    EXPECT_NEAR(map->box2->rectTransform()->anchoredPosition().x, (90 - 54) / 54.0f * w, 1e-3f);
    EXPECT_NEAR(map->box3->rectTransform()->anchoredPosition().x, w, 1e-3f);
}

TEST_F(StarBoxTest, ChestKindsOfTheBoxQualities) {
    // Qualities 1 to 4 give kinds 3 to 6, that is quality + 2. The values just outside, 0 and 5,
    // fall back to kind 3.
    const int kinds[][2] = {{0, 3}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 3}};
    for (const auto& k : kinds) EXPECT_EQ(GetLevelByQuality(k[0]), k[1]) << k[0];
}

TEST_F(StarBoxTest, LoggedOutBoxTapAsksToLogInAndLoginSendsTheRelogin) {
    answer = Stars(40, 0);
    MapWindow* map = OpenMap();
    // Logged out only after the map is open, so the page still holds a box that can be tapped.
    HttpNetWork::isLogin = false;
    Heard& relogin = Listen(M::Msg_ReLogin);
    Press(map, "box1");
    ASSERT_TRUE(Entered(UIWindowName::TipsDoubleButton));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    using engine::LocalizationManager;
    EXPECT_EQ(tip->contentTxt->text(), LocalizationManager::GetTranslation("Lose connection,please login!"));
    EXPECT_EQ(tip->leftButtonTxt->text(), LocalizationManager::GetTranslation("Login"));
    EXPECT_EQ(tip->rightButtonTxt->text(), LocalizationManager::GetTranslation("Cancel"));
    // No waiting window: the tap stops at the question and does not start a claim.
    EXPECT_FALSE(Showing(UIWindowName::Waiting));
    // The left button is Login here. The message may come some frames later, so the test runs
    // until it has arrived.
    tip->OnClickLeft();
    ASSERT_TRUE(RunUntil([&] { return relogin.count == 1; }));
}

// ---------------------------------------------------------------- claims against the server

class StarClaimTest : public StarBoxTest {
protected:
    void SetUp() override {
        StarBoxTest::SetUp();
        // The server is a member and so already exists here; its address has to be in the settings
        // before a test makes its first request.
        engine::Settings::Set("server_base_url", server.baseUrl());
        // Keeps requests on this machine even if some code uses another address. The switch is
        // global, so TearDown turns it off for the tests that follow.
        engine::WebRequest::SetLoopbackOnly(true);
    }
    void TearDown() override {
        StarBoxTest::TearDown();
        engine::WebRequest::SetLoopbackOnly(false);
    }
    // Runs the game until done() holds or maxFrames turns have passed. Each turn first gives the
    // network a chance to move and then runs a frame, in which the game can act on what came in.
    // The result is a fresh call of done(), so done() must be free of side effects.
    template <class P>
    bool Await(P done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::WebRequest::WaitForActivity(5);
            Frame();
        }
        return done();
    }

    // New for each test, as the fixture object is, so request counts start at 0.
    FakeGameServer server;
};

TEST_F(StarClaimTest, AClaimedBoxGrantsItsContentThenShowsTheChest) {
    answer = Stars(40, 0);
    MapWindow* map = OpenMap();
    UserData* user = UserData::GetInstance();
    user->SetCoin(500, true);
    user->SetCash(20, true);
    GameData* game = GameData::GetInstance();
    // Asks count() first, because operator[] would add card 202 to the player's items and spoil
    // the comparison.
    const int expBefore = game->OwnItemDic.count(202) ? game->OwnItemDic[202].exp : 0;
    // The info part carries an empty levels list. The cached record must nevertheless keep its
    // boxes and have box 2 marked, which is read from levels[1] below.
    server.SetReply(
        "star/receive",
        FakeGameServer::Reply::Json(
            R"({"code":"200","success":"true","data":{"info":{"star":40,"levels":[]},)"
            R"("reward":{"coin":300,"cash":7,"cards":[{"id":202,"count":3,"first_get":true}]}}})"));

    Press(map, "box2");
    EXPECT_EQ(map->getBoxIndex, 2);
    EXPECT_TRUE(Showing(UIWindowName::Waiting));
    // The checks below run as soon as the chest shows, so the reward must have been granted and
    // the box marked before that.
    ASSERT_TRUE(Await([&] { return Showing(UIWindowName::OpenBox); }));
    auto request = server.Last("star/receive");
    ASSERT_TRUE(request.has_value());
    engine::JsonValue form = engine::JsonMapper::ToData(request->json);
    // The form's values are compared as strings; level carries the number of the box, counted from
    // 1.
    EXPECT_EQ(form["type"], "0");
    EXPECT_EQ(form["level"], "2");

    // 500 + 300 coins and 20 + 7 cash; the card's count of 3 is added to its exp.
    EXPECT_EQ(user->GetCoin(), 800);
    EXPECT_EQ(user->GetCash(), 27);
    ASSERT_TRUE(game->OwnItemDic.count(202));
    EXPECT_EQ(game->OwnItemDic[202].exp, expBefore + 3);
    EXPECT_TRUE(RewardCache::Instance()->starData->levels[1].claimed);
    EXPECT_FALSE(map->box2->interactable());
    // 40 stars reach the thresholds 18 and 36, so only the claimed box 2 is locked and box 1 can
    // still be taken.
    EXPECT_TRUE(map->box1->interactable());

    ASSERT_TRUE(Entered(UIWindowName::OpenBox));
    auto* chest = Win<OpenBoxWindow>(UIWindowName::OpenBox);
    // The chest kind comes from the quality of the claimed box, not from the server's reply.
    EXPECT_EQ(chest->box, GetLevelByQuality(game->StarDataDic[2].quality));
    EXPECT_EQ(chest->rewardData.coin, 300);
    ASSERT_EQ(chest->rewardData.cards.size(), 1u);
    EXPECT_EQ(chest->rewardData.cards[0].id, 202);
    EXPECT_TRUE(Gone(UIWindowName::Waiting));
}

TEST_F(StarClaimTest, AFailedClaimGrantsNothingAndRetryAsksAgain) {
    answer = Stars(40, 0);
    MapWindow* map = OpenMap();
    UserData* user = UserData::GetInstance();
    user->SetCoin(500, true);
    server.SetReply("star/receive", FakeGameServer::Reply::Json(R"({"code":"1002","success":"false"})"));
    Press(map, "box1");
    ASSERT_TRUE(Await([&] { return Showing(UIWindowName::TipsDoubleButton); }));
    ASSERT_TRUE(Entered(UIWindowName::TipsDoubleButton));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    // The tip's left button is Retry here, the one pressed further down.
    EXPECT_EQ(tip->leftButtonTxt->text(), engine::LocalizationManager::GetTranslation("Retry"));
    EXPECT_EQ(user->GetCoin(), 500);
    EXPECT_FALSE(RewardCache::Instance()->starData->levels[0].claimed);
    EXPECT_TRUE(map->box1->interactable());
    EXPECT_FALSE(Showing(UIWindowName::OpenBox));

    // The good reply has to be in place before Retry, because the press sends the request again.
    server.SetReply("star/receive", FakeGameServer::Reply::Json(
                                        R"({"code":"200","success":"true","data":{"reward":{"coin":50}}})"));
    tip->OnClickLeft();
    ASSERT_TRUE(Await([&] { return Showing(UIWindowName::OpenBox); }));
    // The failed claim and the retry, one request each. The coins rise once, from 500 to 550.
    EXPECT_EQ(server.RequestCount(), 2u);
    EXPECT_EQ(user->GetCoin(), 550);
    EXPECT_TRUE(RewardCache::Instance()->starData->levels[0].claimed);
}

TEST_F(StarClaimTest, NoHostileAnswerToABoxClaimGrantsOrMarksAnything) {
    answer = Stars(40, 0);
    MapWindow* map = OpenMap();
    UserData* user = UserData::GetInstance();
    GameData* game = GameData::GetInstance();
    std::vector<HostileAnswer> answers =
        HostileAnswers(R"({"reward":{"coin":300,"cash":7,"cards":[{"id":202,"count":3}]}})");
    // Adds an answer whose envelope is a success but whose coin is a word instead of a number; it
    // must be refused like the others.
    answers.push_back(
        {"mistyped reward", FakeGameServer::Reply::Json(
                                R"({"code":"200","success":"true","data":{"reward":{"coin":"lots"}}})")});
    // The map and the star record are shared by all rounds, so an answer that marks box 1 would
    // also spoil the rounds after it.
    for (const HostileAnswer& h : answers) {
        SCOPED_TRACE(h.name);
        user->SetCoin(500, true);
        user->SetCash(20, true);
        const int expBefore = game->OwnItemDic.count(202) ? game->OwnItemDic[202].exp : 0;
        server.SetReply("star/receive", h.reply);
        const size_t before = server.RequestCount();
        Press(map, "box1");
        ASSERT_TRUE(Await([&] { return Showing(UIWindowName::TipsDoubleButton); }));
        // Exactly one request per press: a bad answer leads to the tip and not to a silent second
        // try.
        EXPECT_EQ(server.RequestCount(), before + 1);
        EXPECT_EQ(user->GetCoin(), 500);
        EXPECT_EQ(user->GetCash(), 20);
        EXPECT_EQ(game->OwnItemDic.count(202) ? game->OwnItemDic[202].exp : 0, expBefore);
        EXPECT_FALSE(RewardCache::Instance()->starData->levels[0].claimed);
        EXPECT_TRUE(map->box1->interactable());
        EXPECT_FALSE(Showing(UIWindowName::OpenBox));
        // Closed without pressing Retry, which would send another request. The tip must be gone,
        // or the next round's Await would take the old one for its own.
        ui()->Close(UIWindowName::TipsDoubleButton, false, true);
        ASSERT_TRUE(Gone(UIWindowName::TipsDoubleButton));
    }
}

}  // namespace
