/*
 * Runs a two-phone duel by alternating between reporting the own arrow and polling for the
 * opponent's. A report accepted by the host switches polling on through
 * Msg_BeginRequestPlayerData, Update sends the polls, and the reply carrying the awaited arrow
 * switches polling off and announces it with Msg_PlayerDataGot. The state lives in the static
 * Config: LogicRound and LogicTurnCount name the shot in the next request, while round and
 * turnCount drive the scene. Replies overwrite these from the host's numbers, so the host's view
 * wins over the local one.
 */
#include "lan/WifiGame.h"

#include "data/GameData.h"
#include "duel/DuelRules.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneHeroContrl.h"
#include "duel/RealPVPGameData.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/GameShare.h"
#include "gameplay/SingleHeroContrl.h"
#include "lan/GameController.h"
#include "lan/HomeSearchWindow.h"
#include "lan/LanReplyCheck.h"
#include "net/HttpNetWork.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;

namespace {

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

int KnownOr(int id, int fallback) {
    // The ids come from the other phone's card, so one that is not in this phone's item table
    // falls back to a default item.
    return GameData::GetInstance()->ItemData.count(id) ? id : fallback;
}

// The reply to a /game call, when it reads whole and its counters and shots are ones a match can have.
std::optional<PlayerDataWrapper> ReadPlayerData(const NetResponse& r) {
    PlayerDataWrapper answer;
    // Both callers treat none as no answer: a report is sent again, a poll simply waits for the
    // next one.
    if (!engine::JsonMapper::TryToObject(r.Data, answer)) return std::nullopt;
    if (!LanReplyCheck::PlayerDataOk(answer.data)) {
        engine::Debug::LogWarning("LAN: a reply of the host does not read as the match; it is dropped");
        return std::nullopt;
    }
    return answer;
}

// The host's view of the own arrows and of both set points.
void TakeHostsOwnView(const PlayerData& d) {
    // Called for the codes where the two phones may disagree about what has been shot, so the own
    // score is replaced as well as the opponent's.
    Config::Player1Grades = LanReplyCheck::ToGrades(d.self.score);
    Config::Player1WonSet = d.self.bigScore;
    Config::Player2WonSet = d.otherPlayer.bigScore;
}

}  // namespace

void WifiGame::Awake() {
    OneVsOneGame::Awake();
    Listen(MessageDefine::Msg_ContinueGame, &WifiGame::CalWind);
    Listen(MessageDefine::Msg_BeginRequestPlayerData, &WifiGame::OnBeginRequest);
    Listen(MessageDefine::Msg_QuitRoom, &WifiGame::OnQuitRoom);
}

void WifiGame::Start() {
    // The seats, the opening seat and the conditions are the room's.
    RecordCameraPos();
    ResetCameraPos();
    Config::Init();
    // Called by name to go past OneVsOneGame's own Start, and after Config::Init so that it starts
    // on reset values.
    ShotModeController::Start();
}

OneVsOneGame::Gear WifiGame::OpponentGear() {
    Gear g;
    if (const auto& opp = RealPVPGameData::oppData) {
        g.bow = KnownOr(opp->bow, 101);
        g.arrow = KnownOr(opp->arrow, 201);
        g.sight = KnownOr(opp->sight, 301);
    }
    return g;
}

std::string WifiGame::TargetName() {
    const auto& target = RealPVPGameData::targetData;
    if (!target || !LanReplyCheck::TargetNameOk(target->name)) return "Target_Basic";
    // Besides returning the name this sets the target's speed. With the fallback target moveSpeed
    // keeps its former value.
    GameShare::moveSpeed = target->speed;
    return target->name;
}

void WifiGame::BeginPlay() {
    engine::Debug::Log("Mode: " + gameObject()->name() + " begins");
    UnsafeMsgCenter::Send(MessageDefine::PLAY_IngameBGM, MicData("BG" + std::to_string(Config::curEntry.id), true));
    const bool mine = Config::IsMyTurn();
    FlyIn(mine ? ReadyPos1 : ReadyPos2, mine ? engine::Vector3::zero() : ReadyEuler2, [] {
        // Without the opponent's card there is nobody to show: the match never begins.
        if (!RealPVPGameData::oppData) return;
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::WifiGame, true);
    });
}

void WifiGame::OnGameUIEnter(const MsgData& data) {
    // When the opponent opens the match there is no own report to start the polling, so it is
    // started here.
    if (!Config::IsMyTurn()) UnsafeMsgCenter::Send(MessageDefine::Msg_BeginRequestPlayerData, true);
    SendGameReady();
    OneVsOneGame::OnGameUIEnter(data);
}

void WifiGame::Update() {
    OneVsOneGame::Update();
    if (!beginRequest) return;
    askCounter += engine::Time::unscaledDeltaTime();
    // Unscaled time keeps the rhythm when game time is slowed or halted. Starting from zero, a
    // frame of 3.2 seconds sends two polls and keeps 0.2. The flag is tested on each pass so that
    // no poll follows once asking is switched off.
    while (askCounter >= kAskSeconds && beginRequest) {
        askCounter -= kAskSeconds;
        SendRequestPlayerData();
    }
}

void WifiGame::OnBeginRequest(bool on) {
    beginRequest = on;
}

// ---------------------------------------------------------------- /game/ready

void WifiGame::SendGameReady() {
    serverGameReady = false;
    HttpNetWork::GetInstance()->PvpGameReady(NetCallback(this, [this](NetResponse r) { OnGameReady(std::move(r)); }));
}

void WifiGame::OnGameReady(NetResponse r) {
    if (r.IsError) {
        // The retry fires later, when this object may be gone, so it holds a handle and looks the
        // object up again instead of using the raw pointer.
        engine::Handle<WifiGame> self(this);
        Invoke("SendGameReady", kReadyRetry, [self] {
            if (WifiGame* g = self.Get()) g->SendGameReady();
        });
        return;
    }
    serverGameReady = true;
}

// ---------------------------------------------------------------- own arrows

OneRoundShotDataPvP WifiGame::ShotRecord() {
    OneRoundShotDataPvP record;
    record.playerIndex = RealPVPGameData::my_index;
    record.round = Config::LogicRound;
    // LogicTurnCount counts from 0 and the record's shoot from 1: a count of 0 in set 1 becomes
    // round 1, shoot 1. A set has four shots, two for each archer.
    record.shoot = Config::LogicTurnCount + 1;
    if (auto shot = Config::GetSelfCurrentGrade()) record.shootData = *shot;
    return record;
}

void WifiGame::OnShoot(const MsgData& data) {
    OneVsOneGame::OnShoot(data);
    // Only an arrow shot in the own turn is reported; the opponent's arrow, replayed here, came
    // from the host.
    if (Config::IsMyTurn()) SendGameGrade();
}

void WifiGame::SelfTimeOut() {
    OneVsOneGame::SelfTimeOut();
    SendGameGrade();
}

void WifiGame::SendGameGrade() {
    // The body is built anew on every retry, from the counters and the grade as they stand at that
    // moment.
    const std::string body = engine::JsonMapper::ToJson(ShotRecord());
    HttpNetWork::GetInstance()->UploadOneShotGrade(
        body, NetCallback(this, [this](NetResponse r) { OnUploadOneShootGrade(std::move(r)); }));
}

void WifiGame::OnUploadOneShootGrade(NetResponse r) {
    engine::Handle<WifiGame> self(this);
    auto again = [this, self] {
        Invoke("SendGameGrade", kReportRetry, [self] {
            if (WifiGame* g = self.Get()) g->SendGameGrade();
        });
    };
    std::optional<PlayerDataWrapper> answer = r.IsError ? std::nullopt : ReadPlayerData(r);
    if (!answer) {
        again();
        return;
    }
    const PlayerData& d = answer->data;
    // A shared copy, because the answer itself ends with this method.
    Config::battleData = std::make_shared<PlayerData>(d);
    Config::Player2Grades = LanReplyCheck::ToGrades(d.otherPlayer.score);
    Config::LogicTurnCount = d.currentShoot;
    Config::pvpover = d.self.isGameOver;
    Config::totalRounds = Config::LogicRound;
    // After shot 4 of set 1 the next record must name round 2, shoot 1, so LogicRound becomes 2
    // and the count 0. totalRounds follows to 2 only while the match goes on; at its end it stays
    // at the last set played.
    if (Config::LogicTurnCount > 3) {
        ++Config::LogicRound;
        Config::LogicTurnCount = 0;
        if (!Config::pvpover) Config::totalRounds = Config::LogicRound;
    }
    const std::string& code = answer->code;
    if (code == "1003") {
        TakeHostsOwnView(d);
        // SelfTimeOut sends a report itself, so no retry is scheduled here.
        SelfTimeOut();
        return;
    }
    if (code == "1004") {
        TakeHostsOwnView(d);
        Config::turnCount = d.currentShoot - 1;
        Config::round = d.currentRound;
        // The host has the arrow already (an answer that was lost): the opponent's comes next.
        if (!Config::pvpover) UnsafeMsgCenter::Send(MessageDefine::Msg_BeginRequestPlayerData, true);
        return;
    }
    if (code != "200") {
        engine::Debug::LogWarning("LAN: the host refused the shot report (" + code + ")");
        again();
        return;
    }
    if (!Config::pvpover) UnsafeMsgCenter::Send(MessageDefine::Msg_BeginRequestPlayerData, true);
}

// ---------------------------------------------------------------- the opponent's arrows

void WifiGame::SendRequestPlayerData() {
    const std::string body = engine::JsonMapper::ToJson(ShotRecord());
    HttpNetWork::GetInstance()->GetOtherPlayerData(
        body, NetCallback(this, [this](NetResponse r) { OnGetPlayerData(std::move(r)); }));
}

void WifiGame::OnGetPlayerData(NetResponse r) {
    // Polls do not wait for each other's replies, so a late one can arrive after the arrow was
    // taken. Dropping it keeps the same arrow from being handled twice.
    if (r.IsError || !beginRequest) return;
    std::optional<PlayerDataWrapper> answer = ReadPlayerData(r);
    if (!answer) return;
    const PlayerData& d = answer->data;
    Config::battleData = std::make_shared<PlayerData>(d);
    Config::Player2Grades = LanReplyCheck::ToGrades(d.otherPlayer.score);
    Config::LogicTurnCount = d.currentShoot - 1;
    Config::LogicRound = d.currentRound;
    Config::pvpover = d.otherPlayer.isGameOver;
    const std::string& code = answer->code;
    // Only the counters are brought in line here; beginRequest stays on, so the polling continues.
    if (code == "1004") {
        TakeHostsOwnView(d);
        Config::turnCount = d.currentShoot - 1;
        Config::round = d.currentRound;
        return;
    }
    if (code == "1006") {
        beginRequest = false;
        OppTimeOut();
        return;
    }
    if (code != "200") return;
    // The host's counters name the shot due next, and k is the zero-based number of the one before
    // it over the whole match. Round 1, shoot 2 gives k = 0: set 0, arrow 0. Round 2, shoot 1
    // gives k = 3: still set 0, arrow 1, with totalRounds 1. The remainder is halved because the
    // archers alternate and each has two arrows a set.
    const int k = d.currentShoot + 4 * d.currentRound - 6;
    // Round 1, shoot 1 gives -1, as no shot has been made yet. The test must come before the score
    // table is indexed.
    if (k < 0 || k >= 4 * WifiPvp::GameController::RoundNo) return;
    Config::totalRounds = k / 4 + 1;
    const auto& shot = d.otherPlayer.score[static_cast<size_t>(k / 4)][static_cast<size_t>((k % 4) / 2)];
    beginRequest = false;
    // An absent or invalid entry is played as a time-out, and the message still goes out so that
    // the listeners move on.
    if (!shot || !shot->valid) OppTimeOut();
    UnsafeMsgCenter::Send(MessageDefine::Msg_PlayerDataGot);
}

void WifiGame::OppTimeOut() {
    engine::Debug::Log("LAN: the opponent's shot clock ran out");
    if (OneVsOneHeroContrl* theirs = contrl2.Get()) {
        theirs->UnReady();
        theirs->TimeOut();
    }
    if (SingleHeroContrl* mine = contrl1.Get()) mine->UnReady();
    // The list must not be empty for back(). The entry is removed even when its handle no longer
    // finds an arrow.
    if (!arrows2.empty()) {
        if (engine::GameObject* arrow = arrows2.back().Get()) engine::Object::Destroy(arrow);
        arrows2.pop_back();
    }
    if (FollowTarget* follow = ShotCamera()) follow->TimeOutMove();
}

// ---------------------------------------------------------------- the turn step

void WifiGame::NextTurn() {
    const bool moved = Config::AdvanceTurn();
    // Sent before the pvpover return, so a change of set is announced even when the match has just
    // ended. Beyond the shoot-off there is neither a set change nor new targets.
    if (moved && Config::round <= Config::kShootOff) UnsafeMsgCenter::Send(MessageDefine::Msg_SetChange);
    if (Config::pvpover) return;
    if (moved) {
        Config::roundIncreaed = false;
        SendGameReady();
    }
    UnsafeMsgCenter::Send(MessageDefine::Msg_ShowTurnAnim, Config::turn);
    if (Config::round <= Config::kShootOff) PlaceTargets();
}

// ---------------------------------------------------------------- the room breaks up

void WifiGame::OnQuitRoom(const MsgData&) {
    // After the end of the match the room is expected to break up, so the result stays on screen.
    if (Config::pvpover) return;
    engine::Debug::Log("LAN: the room broke up during the duel");
    StopAllCoroutines();
    // Drops the pending retries of the ready call and the shot report, which would otherwise go on
    // calling a room that no longer exists.
    CancelInvoke();
    beginRequest = false;
    // Sent before the heartbeat and the server are told to stop, and without a callback because
    // nothing here waits for the answer.
    HttpNetWork::GetInstance()->QuitRoom(nullptr);
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopHeartBeat);
    UnsafeMsgCenter::Send(MessageDefine::Msg_StopServer);
    Config::battleData.reset();
    RealPVPGameData::oppData.reset();
    // Seat 1 is the host, whose phone is to open a room again once it is back in the room browser.
    if (RealPVPGameData::my_index == 1) HomeSearchWindow::AutoCreateRoom = true;
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    if (UIManager* ui = UIManager::Instance()) {
        ui->CloseAllWindow(false, true);
        ui->Show(UIWindowName::Bg, true);
    }
    // Shown after CloseAllWindow, which would otherwise close it too. The scene is left only when
    // the player confirms.
    TipsSingleButtonWindow::Tell(T("room_dismiss"), T("OK"),
                                 [] { ManagerScene::ReturnToLobby(UIWindowName::HomeSearch); });
}

namespace {

REGISTER_MODE(WifiGame, ManagerScene::WifiTemplate, "WifiGame");

}  // namespace
