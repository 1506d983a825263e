// The phone's side of a LAN room and duel: the heartbeat's answers turned into messages, what a phone
// accepts from its host, the balance a settled result may set, and the result window's texts.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/UserData.h"
#include "duel/EmojiEnum.h"
#include "duel/RealPVPGameData.h"
#include "engine/Json.h"
#include "lan/HeartBeat.h"
#include "lan/LanReplyCheck.h"
#include "lan/WifiGameWindow.h"
#include "lan/WifiOverWindow.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"

namespace {

// Builds an answer the way the host sends it: code and success are quoted text, while emoji, seat
// and count are bare numbers.
NetResponse Beat(int emoji, int seat, int count) {
    NetResponse r;
    r.Data = R"({"code":"200","success":"true","data":{"emoji":)" + std::to_string(emoji) + R"(,"playerIndex":)" +
             std::to_string(seat) + R"(,"playerCount":)" + std::to_string(count) + R"(,"bet":0}})";
    return r;
}

// A lost beat carries nothing but the error flag.
NetResponse Lost() {
    NetResponse r;
    r.IsError = true;
    return r;
}

// What the listeners noted in order of arrival, so a test can count messages by id and look at the
// emoji passed on.
struct Heard {
    std::vector<std::string> ids;
    std::vector<int> emoji;
    int Count(const std::string& id) const {
        int n = 0;
        for (const auto& i : ids) n += i == id;
        return n;
    }
};

class HeartBeatTest : public EngineTest {
protected:
    // The order matters: the static match data is reset before the heartbeat is used, and the
    // listeners are registered before the start message, so nothing sent from then on is missed.
    void SetUp() override {
        EngineTest::SetUp();
        RealPVPGameData::ResetForTests();
        beat = HeartBeat::GetInstance();
        Frame();
        for (const char* id : {MessageDefine::Msg_QuitRoom, MessageDefine::Msg_UpdateRoomPlayer,
                               MessageDefine::Msg_SendEmojiOpp}) {
            // Copied into a string because the listener runs long after the loop and needs an id
            // of its own.
            std::string name = id;
            UnsafeMsgCenter::Instance().Register(id, funmsg(this, name, [this, name](const MsgData& d) {
                heard.ids.push_back(name);
                // The pointer form of any_cast gives null for a payload of another type, so a
                // message without an emoji adds just its id.
                if (const auto* e = std::any_cast<EmojiEnum>(&d)) heard.emoji.push_back(static_cast<int>(*e));
            }));
        }
        // A heartbeat that is not started ignores answers, so the start has to come before a test
        // hands it any.
        UnsafeMsgCenter::Send(MessageDefine::Msg_StartHeartBeat);
    }
    HeartBeat* beat = nullptr;
    Heard heard;
};

TEST_F(HeartBeatTest, ThreeFailedBeatsInARowEndTheRoomAndAGoodOneForgivesTwo) {
    beat->OnHeartBeat(Lost());
    beat->OnHeartBeat(Lost());
    // The good beat sets the run of failures back to zero: four beats are lost by the check below,
    // but never more than two in a row.
    beat->OnHeartBeat(Beat(-1, 1, 2));
    beat->OnHeartBeat(Lost());
    beat->OnHeartBeat(Lost());
    EXPECT_EQ(heard.Count(MessageDefine::Msg_QuitRoom), 0);
    EXPECT_TRUE(beat->started);
    // The error flag stays unset here; it is the cut-off JSON text that makes this the third
    // failure in the run.
    NetResponse garbled;
    garbled.Data = "{\"code\":";
    beat->OnHeartBeat(garbled);
    EXPECT_EQ(heard.Count(MessageDefine::Msg_QuitRoom), 1) << "an answer that does not read counts as lost";
    EXPECT_FALSE(beat->started);
    beat->OnHeartBeat(Beat(-1, 1, 2));
    // The one message counted here came from the good beat between the failures; the answer after
    // the stop adds none.
    EXPECT_EQ(heard.Count(MessageDefine::Msg_UpdateRoomPlayer), 1) << "a stopped heartbeat ignores answers";
}

TEST_F(HeartBeatTest, WhoIsLeftAloneLeavesAndEmojiOfThePickerArePassedOn) {
    struct Case {
        int seat;
        bool started;
        int count;
        bool quits;
    };
    // Seat 1 alone before the match is a host waiting for a joiner and stays. Seat 2 alone has
    // lost its host, and seat 1 alone in a running match has lost its opponent, so both leave.
    const Case cases[] = {{1, false, 1, false}, {2, false, 1, true}, {1, true, 1, true}, {2, true, 2, false}};
    for (const Case& c : cases) {
        heard = {};
        RealPVPGameData::gameStarted = c.started;
        // Started anew for each case, so that a quit in the case before cannot silence this one.
        UnsafeMsgCenter::Send(MessageDefine::Msg_StartHeartBeat);
        beat->OnHeartBeat(Beat(-1, c.seat, c.count));
        EXPECT_EQ(heard.Count(MessageDefine::Msg_QuitRoom), c.quits ? 1 : 0) << "seat " << c.seat;
        EXPECT_EQ(heard.Count(MessageDefine::Msg_UpdateRoomPlayer), 1) << "the count goes out also after a quit";
    }
    heard = {};
    RealPVPGameData::gameStarted = false;
    UnsafeMsgCenter::Send(MessageDefine::Msg_StartHeartBeat);
    // Two players are present, so nobody quits and the emoji alone decides what is sent. Of these
    // values 3 is passed on; -1, 8 and 1000 lie outside the accepted range and are dropped without
    // a message.
    for (int emoji : {-1, 3, 8, 1000}) beat->OnHeartBeat(Beat(emoji, 1, 2));
    EXPECT_EQ(heard.emoji, std::vector<int>{3});
}

TEST(LanReplyCheckTest, AHostileHostCannotNameAPathOrStepOutsideTheMatch) {
    // A good name followed by a folder step is refused too, and so is the bare prefix with nothing
    // after it.
    for (const char* bad : {"../../json/login", "Target_Basic/../x", "prefab/Target/Target_Basic", "Target_", ""})
        EXPECT_FALSE(LanReplyCheck::TargetNameOk(bad)) << bad;
    EXPECT_TRUE(LanReplyCheck::TargetNameOk("Target_Basic"));

    PlayerData ok;
    // Untouched data has to pass first; otherwise the refusals below would not show that the bend
    // caused them.
    EXPECT_TRUE(LanReplyCheck::PlayerDataOk(ok));
    struct Bend {
        const char* what;
        void (*bend)(PlayerData&);
    };
    // Each entry breaks one rule: the range of a counter, the number of sets or arrows, a grade or
    // the set points. Some bend self and some otherPlayer, because both halves are checked.
    const Bend bends[] = {
        {"set 0", [](PlayerData& d) { d.currentRound = 0; }},
        {"set 9", [](PlayerData& d) { d.currentRound = 9; }},
        {"shot 5", [](PlayerData& d) { d.currentShoot = 5; }},
        {"three sets", [](PlayerData& d) { d.otherPlayer.score.pop_back(); }},
        {"three arrows", [](PlayerData& d) { d.self.score[1].emplace_back(); }},
        {"grade 99", [](PlayerData& d) { d.otherPlayer.score[0][0] = OneShotData{true, 99, 0.1f, 0.0f}; }},
        {"set points 7", [](PlayerData& d) { d.self.bigScore = 7; }},
    };
    for (const Bend& b : bends) {
        // Fresh data for each bend, so one broken field cannot hide behind another.
        PlayerData d;
        b.bend(d);
        EXPECT_FALSE(LanReplyCheck::PlayerDataOk(d)) << b.what;
    }

    RoomStatus start;
    // A start message has to bring the target, the states of four sets and the opponent's card;
    // the copies below each spoil one of these.
    start.isStart = true;
    start.targetData = TargetData{"Target_Basic", 0.0f};
    start.oneRoundStates = std::vector<OneRoundState>(4, OneRoundState{18.0f, 1.0f});
    SinglePlayerData card;
    card.player_index = 2;
    card.bow = 101;
    card.arrow = 201;
    card.sight = 301;
    start.other_player = card;
    EXPECT_TRUE(LanReplyCheck::RoomStatusOk(start));
    RoomStatus noCard = start;
    noCard.other_player.reset();
    EXPECT_FALSE(LanReplyCheck::RoomStatusOk(noCard));
    RoomStatus shortSets = start;
    shortSets.oneRoundStates.resize(2);
    EXPECT_FALSE(LanReplyCheck::RoomStatusOk(shortSets));
    RoomStatus wrongGear = start;
    // 301 passes as the sight of this same card but not as its bow, so an id is checked against
    // the slot it is given for.
    wrongGear.other_player->bow = 301;
    EXPECT_FALSE(LanReplyCheck::RoomStatusOk(wrongGear));
}

class SettledBalanceTest : public EngineTest {};

TEST_F(SettledBalanceTest, OnlyTheStakeMovesTheBalanceAndOnlyAsTheMatchWent) {
    UserData::GetInstance()->user_id = "me";
    // Builds a finished result whose card belongs to the local user unless another id is given.
    auto result = [](int64_t coins, bool settled, const char* id = "me") {
        GameOverData d;
        d.isFinished = true;
        d.settled = settled;
        SinglePlayerData card;
        card.user_id = id;
        card.total_coin = coins;
        d.player = card;
        return d;
    };
    struct Case {
        GameOverData answer;
        int own, opp;
        // Empty means the answer is not believed and gives no balance to set.
        std::optional<int64_t> balance;
    };
    // With 10000 coins and a stake of 3000, a win must give 10000 + 3000 = 13000, a loss 10000 -
    // 3000 = 7000 and a draw 10000. Other amounts are refused, not corrected.
    const Case cases[] = {
        {result(13000, true), 2, 0, 13000},      // won the stake
        {result(7000, true), 0, 2, 7000},        // lost it
        {result(13000, true), 0, 2, std::nullopt},  // a loss that pays
        {result(999999, true), 2, 0, std::nullopt}, // more than the stake
        {result(13000, false), 2, 0, std::nullopt}, // not settled by the game server
        {result(13000, true, "other"), 2, 0, std::nullopt},
        {result(10000, true), 1, 1, 10000},      // a draw moves nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(WifiGameWindow::SettledBalance(c.answer, 10000, 3000, c.own, c.opp), c.balance)
            << c.own << ":" << c.opp << " " << c.answer.player->total_coin;
}

TEST(WifiOverTextTest, ShootOffDistancesAndSetTotals) {
    // The distance is shown times 100 with two decimals: 0.1234 becomes 12.34 cm.
    OneShotData valid{true, 9, 0.1234f, 10.0f};
    OneShotData timedOut{false, -1, -1.0f, -1.0f};
    EXPECT_EQ(WifiOverWindow::ShootOffText(&valid), "12.34 cm");
    EXPECT_EQ(WifiOverWindow::ShootOffText(&timedOut), "-- cm");
    // A missing shot reads the same as a timed-out one, so callers may pass null.
    EXPECT_EQ(WifiOverWindow::ShootOffText(nullptr), "-- cm");
    // A negative total stands for no score and is shown as 0, not as -1.
    EXPECT_EQ(WifiOverWindow::TotalText(-1), "0");
    EXPECT_EQ(WifiOverWindow::TotalText(19), "19");
}

}  // namespace
