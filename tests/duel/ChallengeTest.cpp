// The friend challenge: the challenger's record made playable on arrival, the player's result and shared
// record, whole challenges through the real scene, HUD and shooters to the result upload and the result
// window, sharing from it, and the career's rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "duel/ChallengeCareerCell.h"
#include "duel/ChallengeGameWindow.h"
#include "duel/ChallengeOverWindow.h"
#include "duel/ChallengeRecordWindow.h"
#include "duel/DataPvpGame.h"
#include "duel/DuelCache.h"
#include "duel/DuelScreensTestSupport.h"
#include "engine/Json.h"
#include "engine/Trace.h"
#include "net/BackgroundDownload.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/WindowRegistry.h"
#include "shell/TipsSingleButtonWindow.h"
#include "support/TraceCapture.h"

using Arrow = DuelBot::Arrow;
using Config = OneVsOneGameConfig;
using Shots = std::vector<std::vector<std::shared_ptr<OneShotData>>>;

namespace {

// A shot that was really made. The grade is stored unchecked, so a test can pass 40 or -7 to see
// it corrected, and a grade of -1 here is a valid miss, unlike TimeOut().
std::shared_ptr<OneShotData> Hit(int grade, float distance = 0.3f) {
    auto s = std::make_shared<OneShotData>();
    s->valid = true;
    s->result = grade;
    s->distance = distance;
    s->angle = 40.0f;
    return s;
}

// An arrow that was due but never shot: the object exists, with valid false and -1 everywhere. A
// null pointer means something else, namely that the slot holds no arrow at all.
std::shared_ptr<OneShotData> TimeOut() {
    auto s = std::make_shared<OneShotData>();
    s->valid = false;
    s->result = -1;
    s->distance = -1.0f;
    s->angle = -1.0f;
    return s;
}

// A challenger's record: the arrows by set as given, three sets of conditions, arena 2.
DataPvpData ChallengerRecord(Shots grades) {
    DataPvpData r;
    r.opp_info.user_name = "Mira";
    r.opp_info.head = 4;
    r.opp_info.bow = 103;
    r.opp_info.arrow = 205;
    r.opp_info.sight = 302;
    r.grades = std::move(grades);
    r.target.name = "Target_Basic";
    // Each pair is distance, then speed. There are three pairs for four possible sets;
    // CheckChallengeData supplies the fourth.
    r.status = {{18.0f, 0.0f}, {25.0f, -1.5f}, {30.0f, 1.0f}};
    r.enrty.id = 2;
    r.enrty.fee = 100;
    r.enrty.price = 200;
    return r;
}

}  // namespace

// Runs challenges as a logged-in player named Robin, the name that must turn up in uploads and
// shared records. Tests that talk to the fake server pass NetStep as their frame step so that its
// answers can arrive during play.
class ChallengeTest : public DuelScreensTest {
protected:
    void SetUp() override {
        DuelScreensTest::SetUp();
        GameShare::CurMode = 5;
        HttpNetWork::isLogin = true;
        UserData::GetInstance()->user_name = "Robin";
    }
    // Frames that also wait for the game server's answers.
    static void NetStep(float dt) {
        // A wait is requested only while a request is in flight; otherwise the argument is zero,
        // so long stretches of play are not slowed down.
        engine::WebRequest::WaitForActivity(engine::WebRequest::InFlightCount() ? 5 : 0);
        engine::Engine::Step(dt);
    }
};

TEST_F(ChallengeTest, AChallengersRecordIsMadePlayableOrRefusedWhenItArrives) {
    struct Case {
        const char* why;
        Shots grades;
        bool playable;
        int sets;
    };
    // The first arrow decides whether a set was played. {Hit(9), nullptr} counts as a set and its
    // second arrow becomes a time-out, while {nullptr, Hit(9)} counts as no set and, being the
    // first, makes the whole record unplayable.
    const Case cases[] = {
        {"a whole three-set record", {{Hit(9), Hit(8)}, {Hit(7), Hit(10)}, {Hit(6), Hit(6)}, {nullptr, nullptr}}, true, 3},
        {"short arrays are padded", {{Hit(9), Hit(8)}, {Hit(7)}}, true, 2},
        {"a missing arrow inside a played set is a time-out", {{Hit(9), nullptr}, {Hit(7), Hit(7)}}, true, 2},
        {"sets after a gap are dropped", {{Hit(9), Hit(8)}, {nullptr, nullptr}, {Hit(5), Hit(5)}}, true, 1},
        {"a shoot-off record keeps one arrow", {{Hit(9), Hit(8)}, {Hit(7), Hit(7)}, {Hit(6), Hit(6)}, {Hit(10, 0.03f), Hit(9)}}, true, 4},
        {"no set at all is refused", {{nullptr, Hit(9)}}, false, 0},
        {"an empty record is refused", {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        DataPvpData r = ChallengerRecord(c.grades);
        ASSERT_EQ(Config::CheckChallengeData(r), c.playable);
        if (!c.playable) continue;
        // An accepted record has a fixed shape whatever its input size: four sets of two slots and
        // four conditions. Unplayed slots are null, so the number of sets has to come from the
        // contents and not from the vector sizes.
        ASSERT_EQ(r.grades.size(), 4u);
        for (const auto& set : r.grades) ASSERT_EQ(set.size(), 2u);
        ASSERT_EQ(r.status.size(), 4u);
        // GetTotalRoundsChallenge reads the stored record, so the corrected copy must be put there
        // first.
        Config::oppRecordData = r;
        EXPECT_EQ(Config::GetTotalRoundsChallenge(), c.sets);
        for (int set = 1; set <= 4; ++set) {
            const bool played = set <= c.sets;
            EXPECT_EQ(r.grades[set - 1][0] != nullptr, played) << "set " << set;
            // The fourth set is the shoot-off with one arrow a side, so its second slot is null
            // even when it was played; the Hit(9) given there is dropped.
            EXPECT_EQ(r.grades[set - 1][1] != nullptr, played && set < 4) << "set " << set;
        }
    }
    DataPvpData gap = ChallengerRecord({{Hit(9), nullptr}});
    ASSERT_TRUE(Config::CheckChallengeData(gap));
    // The filled-in arrow is a real object marked invalid, so replay code can read its result of
    // -1 without a null check.
    EXPECT_FALSE(gap.grades[0][1]->valid);
    EXPECT_EQ(gap.grades[0][1]->result, -1);

    // Unknown gear, a target without a template and a grade out of range are put right.
    DataPvpData odd = ChallengerRecord({{Hit(40), Hit(-7)}});
    odd.opp_info.bow = 999;
    odd.opp_info.arrow = 0;
    odd.opp_info.sight = 77;
    odd.target.name = "Target_Nowhere";
    odd.status.clear();
    ASSERT_TRUE(Config::CheckChallengeData(odd));
    EXPECT_EQ(odd.opp_info.bow, 101);
    EXPECT_EQ(odd.opp_info.arrow, 201);
    EXPECT_EQ(odd.opp_info.sight, 301);
    EXPECT_EQ(odd.target.name, "Target_Basic");
    // Grades are held to the range -1 to 11: 40 comes down to 11 and -7 comes up to -1.
    EXPECT_EQ(odd.grades[0][0]->result, 11);
    EXPECT_EQ(odd.grades[0][1]->result, -1);
    EXPECT_EQ(odd.status.size(), 4u);
    // All conditions were cleared above, so the four found here were made up by the check, and
    // each set needs a target at a usable distance.
    EXPECT_GT(odd.status[0].distance, 0.0f);
}

TEST_F(ChallengeTest, TheUploadedResultAndTheSharedRecordCarryThePlayersRun) {
    struct Case {
        int own, opp;
        int result;
        const char* score;
    };
    // The result codes are seen from the player's side: 1 is a win, 0 a loss and 2 a draw. The
    // score text always puts the player's sets first.
    for (const Case& c : {Case{2, 1, 1, "2:1"}, Case{3, 3, 2, "3:3"}, Case{4, 3, 1, "4:3"}, Case{0, 2, 0, "0:2"}}) {
        Config::Player1WonSet = c.own;
        Config::Player2WonSet = c.opp;
        const ChallengeUploadData up = Config::GetSelfUploadData();
        EXPECT_EQ(up.result, c.result) << c.score;
        EXPECT_EQ(up.score, c.score);
    }
    // Starts from fresh grades, so the single arrow set next is the only one in the upload and the
    // other sets appear as pairs of nulls.
    Config::Init();
    Config::Player1Grades[0][0] = Hit(10);
    const ChallengeUploadData up = Config::GetSelfUploadData();
    EXPECT_EQ(up.my_info.user_name, "Robin");
    // Comparing shared pointers compares identity: the upload refers to the same shot object as
    // the running game and is not a deep copy.
    EXPECT_EQ(up.grades[0][0], Config::Player1Grades[0][0]);
    const std::string json = engine::JsonUtility::ToJson(up);
    // Position 0 also fixes the field order: my_info has to be the first key of the JSON object.
    EXPECT_EQ(json.find("{\"my_info\":"), 0u) << json;
    EXPECT_NE(json.find("[null,null]"), std::string::npos) << json;

    // The shared record keeps the challenge's target and conditions, so the next player shoots the same.
    DataPvpData source = ChallengerRecord({{Hit(9), Hit(8)}});
    const DataPvpData& mine = Config::ConvertToDataPvpData(source);
    EXPECT_EQ(mine.target.name, source.target.name);
    ASSERT_EQ(mine.status.size(), source.status.size());
    EXPECT_EQ(mine.status[1].speed, -1.5f);
    // The roles turn round in a shared record. The player who just shot is stored as opp_info,
    // since whoever accepts the challenge will face that player.
    EXPECT_EQ(mine.opp_info.user_name, "Robin");
    EXPECT_EQ(mine.grades[0][0], Config::Player1Grades[0][0]);
    // Besides returning the record, the conversion leaves it in selfRecordData.
    ASSERT_TRUE(Config::selfRecordData);
}

TEST_F(ChallengeTest, ThePreviousOpponentArrowIsTheSlotOneShotEarlier) {
    // The grades number the slots in shooting order, so the result tells which one was picked.
    // Round 2 with turnCount 3 gives set 2, slot 1, which is grade 4; round 2 with turnCount 0
    // goes back to the last arrow of set 1, grade 2. Round 5 goes back to the shoot-off, whose
    // only arrow is slot 0, so it gives 7 and not the null beside it.
    Shots shots = {{Hit(1), Hit(2)}, {Hit(3), Hit(4)}, {Hit(5), Hit(6)}, {Hit(7), nullptr}};
    struct Case {
        int round, turnCount, expected;
    };
    // Shot 2 of a set looks at its slot 0, shot 4 at slot 1, the first shot of a set at the set before.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 3, 4}, Case{2, 0, 2}, Case{4, 0, 6}, Case{5, 0, 7}}) {
        Config::round = c.round;
        Config::turnCount = c.turnCount;
        auto shot = Config::GetOppPreGrade(shots);
        ASSERT_TRUE(shot) << c.round << "/" << c.turnCount;
        EXPECT_EQ(shot->result, c.expected) << c.round << "/" << c.turnCount;
    }
    // The first shot of the whole duel has no earlier arrow, and the answer is null rather than an
    // index before the start.
    Config::round = 1;
    Config::turnCount = 0;
    EXPECT_FALSE(Config::GetOppPreGrade(shots));
}

TEST_F(ChallengeTest, AWholeChallengeReplaysTheRecordAndEndsInTheResultWindow) {
    server_.SetReply("upload/challenge/result", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    struct Case {
        const char* why;
        Shots record;
        std::vector<Arrow> plan;
        int own, opp, lastRound;
        bool shootOff;
        int result;
    };
    // A won set gives its winner one point and a drawn set gives both sides one. In the second
    // case the total of 2:1 after two sets therefore means one draw and one win: 1:1 against the
    // perfect 11 + 11, then 2:1 against 1 + 1. The first case is described from the challenger's
    // side, the third from the player's.
    const Case cases[] = {
        {"low arrows lose 0:2 after set 2", {{Hit(3), Hit(2)}, {Hit(1), TimeOut()}, {Hit(9), Hit(9)}}, {Arrow::Aimed}, 2, 0, 3, false, 1},
        {"a two-set record ends after set 2 even at 2:1", {{Hit(11), Hit(11)}, {Hit(1), Hit(1)}}, {Arrow::Aimed}, 2, 1, 3, false, 1},
        {"an idle player loses 0:2 after set 2", {{Hit(1), Hit(1)}, {Hit(1), Hit(1)}, {Hit(1), Hit(1)}}, {Arrow::TimeOut}, 0, 2, 3, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Discards requests left from the case before, so the upload found further down belongs to
        // this run.
        server_.TakeReceived();
        DuelBot bot(c.plan);
        const DuelBot::Outcome out = bot.PlayChallenge(ChallengerRecord(c.record), NetStep);
        ASSERT_TRUE(out.ended) << out.Describe();
        EXPECT_EQ(out.ownSets, c.own) << out.Describe();
        EXPECT_EQ(out.oppSets, c.opp) << out.Describe();
        EXPECT_EQ(Count(MessageDefine::Msg_ShowShootOffAnim) > 0, c.shootOff);
        // The challenger's arrows are the recorded ones, time-outs included.
        for (size_t i = 0; i < out.oppGrades.size(); ++i) {
            // The outcome lists arrows in one row while the record groups them by set: arrow 3 is
            // set index 1, slot 1, which is the time-out in the first case and must come back as
            // -1.
            const auto& recorded = c.record[i / 2][i % 2];
            EXPECT_EQ(out.oppGrades[i], recorded->result) << "arrow " << i;
        }
        auto upload = server_.Last("upload/challenge/result");
        ASSERT_TRUE(upload);
        // The closing brace is part of the search, which pins result and score as the last two
        // fields of the object.
        EXPECT_NE(upload->json.find("\"result\":" + std::to_string(c.result) + ",\"score\":\"" +
                                    std::to_string(c.own) + ":" + std::to_string(c.opp) + "\"}"),
                  std::string::npos)
            << upload->json;
        // The window is waited for rather than expected at once, because it opens only after the
        // server has accepted the upload.
        ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::ChallengeOver); }, 5.0f));
        EXPECT_FALSE(Showing(UIWindowName::ChallengeGame));
        UI()->CloseAllWindow(false, true);
        RunFor(0.2f);
        // The counter adds up across cases, so it is cleared before the next one reads it.
        counts_[MessageDefine::Msg_ShowShootOffAnim] = 0;
    }
}

TEST_F(ChallengeTest, ATiedThreeSetRecordEndsAsADrawWithoutAShootOff) {
    server_.SetReply("upload/challenge/result", FakeGameServer::Reply::Json(R"({"code":"200","success":"true"})"));
    // Against an idle player: the challenger wins set 1, set 2 is two time-outs each (0:0, drawn), set 3
    // the challenger misses twice (0:0, drawn): 1:3 is no tie; so the tie comes from draws only.
    Shots record = {{TimeOut(), TimeOut()}, {TimeOut(), TimeOut()}, {TimeOut(), TimeOut()}};
    // The idle player and the recorded time-outs both score 0 in each set, so all three sets are
    // drawn.
    DuelBot bot({Arrow::TimeOut});
    const DuelBot::Outcome out = bot.PlayChallenge(ChallengerRecord(record), NetStep);
    ASSERT_TRUE(out.ended) << out.Describe();
    // Every drawn set gives each side a point, so the score runs 1:1, 2:2, 3:3. The record has no
    // shoot-off arrow to replay, and the duel has to stop at the tie.
    EXPECT_EQ(out.ownSets, 3);
    EXPECT_EQ(out.oppSets, 3);
    EXPECT_EQ(Count(MessageDefine::Msg_ShowShootOffAnim), 0);
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::ChallengeOver); }, 5.0f));
    auto* w = Win<ChallengeOverWindow>(UIWindowName::ChallengeOver);
    ASSERT_NE(w, nullptr);
    // Gives the window time to settle before its final texts and marks are read.
    RunFor(3.0f);
    EXPECT_EQ(w->selfScore->text(), "3");
    EXPECT_EQ(w->oppScore->text(), "3");
    // A draw marks neither side as winner; only the draw sign may be on.
    EXPECT_FALSE(w->selfWin->activeSelf());
    EXPECT_FALSE(w->oppWin->activeSelf());
    EXPECT_TRUE(w->draw->gameObject()->activeSelf());
    EXPECT_TRUE(w->bubble->gameObject()->activeSelf());
}

TEST_F(ChallengeTest, ARefusedOrFailedResultUploadLeadsHomeWithoutTheResultWindow) {
    struct Case {
        const char* why;
        FakeGameServer::Reply reply;
        UIWindowName tip;
    };
    // The two failures end in different tips. An answer with an error code leaves only a single
    // button, while a lost connection brings up the tip with two buttons.
    const Case cases[] = {
        {"refused", FakeGameServer::Reply::Json(R"({"code":"1001","success":"false"})"), UIWindowName::TipsSingleButton},
        {"dropped", FakeGameServer::Reply::Drop(), UIWindowName::TipsDoubleButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        server_.SetReply("upload/challenge/result", c.reply);
        // A single weak set keeps the game short, as only the upload that follows it matters here.
        ASSERT_TRUE(DuelBot::EnterChallenge(ChallengerRecord({{Hit(1), Hit(1)}})));
        DuelBot bot({Arrow::Aimed});
        int frames = 0;
        ASSERT_TRUE(bot.Run([&c] { return Showing(c.tip); }, 200.0f, frames, NetStep));
        // The waiting window must be gone by the time the tip is up, or both would be showing
        // together.
        EXPECT_FALSE(Showing(UIWindowName::Waiting));
        if (c.tip == UIWindowName::TipsSingleButton) {
            auto* tip = Win<TipsSingleButtonWindow>(c.tip);
            ASSERT_NE(tip, nullptr);
            tip->OnClickButton();
        } else {
            auto* tip = Win<TipsDoubleButtonWindow>(c.tip);
            ASSERT_NE(tip, nullptr);
            // Here the right button leads home. In the share test below, the same button of the
            // same kind of tip asks the server again.
            tip->OnClickRightButton();
        }
        // The game object disappears when the scene is left, so this is the sign that the way home
        // has begun.
        ASSERT_TRUE(StepUntil([] { return Game() == nullptr; }, 10.0f));
        RunFor(1.0f);
        // The result window may not appear on the way home either, so both windows are checked
        // after another second of frames.
        EXPECT_TRUE(Showing(UIWindowName::Loading));
        EXPECT_FALSE(Showing(UIWindowName::ChallengeOver));
        UI()->CloseAllWindow(false, true);
        RunFor(0.2f);
    }
}

TEST_F(ChallengeTest, ShareSharesALinkOnlyForANonEmptyChallengeId) {
    // Sharing is observed through the trace, so tracing has to be on before the button is pressed.
    engine::Trace::SetEnabled(true);
    TraceCapture trace;
    UserData::GetInstance()->challenge_deeplink = "https://play.example/c?x=1";
    Config::oppRecordData = ChallengerRecord({{Hit(9), Hit(8)}});
    Config::Player1WonSet = 2;
    // The queued reply is used once and comes first; the standing reply set after it answers later
    // requests. The first attempt thus gets no usable id and the second gets c-5.
    server_.QueueReply("upload/challenge/info",
                       FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"challenge_id":""}})"));
    server_.SetReply("upload/challenge/info",
                     FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"challenge_id":"c-5"}})"));
    UI()->Show(UIWindowName::ChallengeOver);
    ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::ChallengeOver); }, 5.0f));
    auto* w = Win<ChallengeOverWindow>(UIWindowName::ChallengeOver);
    w->OnClickShare();
    ASSERT_TRUE(RunUntilNet([] { return Showing(UIWindowName::TipsDoubleButton); }));
    // Showing the tip is not enough: nothing may have been handed to the share function before a
    // usable id exists.
    EXPECT_TRUE(trace.Starting("share ").empty());
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    ASSERT_NE(tip, nullptr);
    // Confirms the tip, which repeats the upload and this time receives c-5.
    tip->OnClickRightButton();
    ASSERT_TRUE(RunUntilNet([&trace] { return !trace.Starting("share ").empty(); }));
    // The player's link already carries a query, so race_id and user_id are joined with an
    // ampersand and not with a second question mark.
    EXPECT_NE(trace.Starting("share ")[0].find("https://play.example/c?x=1&race_id=c-5&user_id=7007"), std::string::npos);
    const std::string upload = server_.Last("upload/challenge/info")->json;
    // The upload describes the challenge that was played, including its target, so the next player
    // gets the same one.
    EXPECT_NE(upload.find("Target_Basic"), std::string::npos) << upload;
    // Leaving the window also clears the stored challenger's record, so it cannot leak into a
    // later game.
    w->OnClickBack();
    EXPECT_EQ(Config::oppRecordData.opp_info.user_name, "");
    engine::Trace::SetEnabled(false);
}

TEST_F(ChallengeTest, ACareerRowPlacesTheScoresByTheResultAndShowsTheShootOffWheneverItWasShot) {
    struct Case {
        const char* why;
        const char* score;
        int result;
        const char *self, *opp;
        bool shootOff;
    };
    const Case cases[] = {
        {"a win shows the larger total as the player's", "1:3", 1, "3", "1", false},
        {"a loss shows the smaller total as the player's", "3:1", 0, "1", "3", false},
        {"a draw keeps the given order", "2:2", 2, "2", "2", false},
        {"a 3:2 after a shoot-off still shows its distances", "3:2", 1, "3", "2", true},
    };
    engine::RectTransform* parent = WindowFactory::AddStretched("rows", UI()->LayerRoot(UIWindowLayer::Normal));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* go = engine::GameObject::Create("row", parent);
        auto* cell = go->AddComponent<ChallengeCareerCell>();
        // The placeholder text "tpl" shows which labels Init wrote and which it left alone. There
        // are four score labels but three sets of cups, because the fourth entry is the shoot-off,
        // which shows a distance and awards no cup.
        for (int i = 0; i < 4; ++i) {
            cell->selfScores[i] = WindowFactory::Label("s", go->transform(), {10, 10}, 10, "tpl");
            cell->oppScores[i] = WindowFactory::Label("o", go->transform(), {10, 10}, 10, "tpl");
        }
        for (int i = 0; i < 3; ++i) {
            cell->selfCups[i] = engine::GameObject::Create("c", go->transform());
            cell->oppCups[i] = engine::GameObject::Create("c", go->transform());
            cell->selfNoCups[i] = engine::GameObject::Create("c", go->transform());
            cell->oppNoCups[i] = engine::GameObject::Create("c", go->transform());
        }
        cell->selfScore = WindowFactory::Label("selfScore", go->transform(), {10, 10}, 10, "");
        cell->oppScore = WindowFactory::Label("oppScore", go->transform(), {10, 10}, 10, "");
        cell->record.score = c.score;
        cell->record.result = c.result;
        // Set 1: the player's 10 and a valid miss (-1 counts 0) against 9 + 2; set 2 not shot.
        cell->record.self_grades = {{Hit(10), Hit(-1)}, {nullptr, nullptr}, {nullptr, nullptr},
                                    {c.shootOff ? Hit(9, 0.0523f) : nullptr, nullptr}};
        // The opponent's shoot-off arrow exists but is invalid, so it has no distance to show and
        // its label must keep the placeholder.
        cell->record.opp_grades = {{Hit(9), Hit(2)}, {nullptr, nullptr}, {nullptr, nullptr},
                                   {c.shootOff ? TimeOut() : nullptr, nullptr}};
        cell->Init();
        EXPECT_EQ(cell->selfScore->text(), c.self);
        EXPECT_EQ(cell->oppScore->text(), c.opp);
        EXPECT_EQ(cell->selfScores[0]->text(), "10");
        // The opponent's 9 + 2 makes 11 against the player's 10 + 0, so the cup of set 1 goes to
        // the opponent. A miss counted as -1 would have made the player's total 9.
        EXPECT_EQ(cell->oppScores[0]->text(), "11");
        EXPECT_FALSE(cell->selfCups[0]->activeSelf());
        EXPECT_TRUE(cell->oppCups[0]->activeSelf());
        // A set that was never shot shows neither the cup nor the sign for a missing cup, and its
        // score label stays untouched.
        EXPECT_FALSE(cell->selfCups[1]->activeSelf());
        EXPECT_FALSE(cell->oppNoCups[1]->activeSelf());
        EXPECT_EQ(cell->selfScores[1]->text(), "tpl");
        // The stored distance is multiplied by 100 and shown with two decimals: 0.0523 becomes
        // 5.23cm.
        EXPECT_EQ(cell->selfScores[3]->text(), c.shootOff ? "5.23cm" : "tpl");
        EXPECT_EQ(cell->oppScores[3]->text(), "tpl");
        engine::Object::Destroy(go);
    }
}

TEST_F(ChallengeTest, TheCareerRetriesUntilItsAnswerAndBuildsFourRowsAFrame) {
    engine::GameObject::Create("background")->AddComponent<BackgroundDownload>();
    // The first request is dropped, so rows can only come from a second one.
    server_.QueueReply("challenge/career", FakeGameServer::Reply::Drop());
    std::string info;
    // Nine rows do not divide evenly by the batch of four, which makes the way they are spread
    // over frames visible. The comma goes before every row but the first, to keep the list valid
    // JSON.
    for (int i = 0; i < 9; ++i)
        info += std::string(i ? "," : "") + R"({"opp_info":{"user_name":"P)" + std::to_string(i) +
                R"("},"opp_grades":[],"self_grades":[],"score":"2:0","result":1,"created_at":"d"})";
    server_.SetReply("challenge/career", FakeGameServer::Reply::Json(R"({"code":"200","success":"true","data":{"info":[)" + info +
                                                                      R"(],"total":"9","win":"100%","lose":"0%","drawn":"0%"}})"));
    ChallengeRecordWindow::Open();
    ASSERT_TRUE(RunUntilNet([] { return Showing(UIWindowName::ChallengeRecord); }));
    auto* w = Win<ChallengeRecordWindow>(UIWindowName::ChallengeRecord);
    ASSERT_NE(w, nullptr);
    // The dropped answer keeps the busy mark and asks again a second later.
    ASSERT_TRUE(RunUntilNet([w] { return w->rowsBuilt > 0; }, 5.0f));
    int asked = 0;
    for (const auto& r : server_.TakeReceived()) asked += r.path.find("challenge/career") != std::string::npos;
    // One dropped request and one repeat: more would mean that asking goes on after the answer has
    // come.
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(w->waiting->activeSelf());
    EXPECT_EQ(w->total->text(), "Total games: 9");
    // The wait above stops at the first frame with any row, so the list starts with that frame's
    // count.
    std::vector<int> perFrame = {w->rowsBuilt};
    // The limit on recorded frames ends the loop if building stalls, so the comparison fails
    // instead of the test hanging.
    while (w->rowsBuilt < 9 && perFrame.size() < 10) {
        // Exactly one frame a time, since a longer run would merge several batches into one count.
        engine::Engine::Step(kStep);
        perFrame.push_back(w->rowsBuilt);
    }
    // The first frame builds one row and later frames four each: 1, 1 + 4 = 5, 5 + 4 = 9.
    EXPECT_EQ(perFrame, (std::vector<int>{1, 5, 9}));
    EXPECT_FALSE(w->empty->activeSelf());
    w->OnClickClose();
    RunFor(1.0f);
    EXPECT_FALSE(Showing(UIWindowName::ChallengeRecord));

    // Logged out, the profile's button opens nothing.
    HttpNetWork::isLogin = false;
    ChallengeRecordWindow::Open();
    RunFor(0.5f);
    EXPECT_FALSE(Showing(UIWindowName::ChallengeRecord));
}
