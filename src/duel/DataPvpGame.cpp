/*
 * Runs a duel against a recorded match, taking the target, the opponent's gear and the arena from
 * OneVsOneGameConfig. Start assigns the seats and sets up that shared state before the common mode
 * start. LoadMan puts two figures on the scene, which are hidden again when the game UI enters. If
 * the opponent's clock runs out, OppClockOut clears the unfinished shot and stores an empty one in
 * its place.
 */
#include "duel/DataPvpGame.h"

#include <memory>
#include <string>

#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneHeroContrl.h"
#include "duel/RealPVPGameData.h"
#include "engine/Log.h"
#include "gameplay/FollowTarget.h"
#include "gameplay/SingleHeroContrl.h"
#include "shell/ManagerScene.h"

using Config = OneVsOneGameConfig;
using engine::Vector3;

void DataPvpGame::Awake() {
    AwakeCommon();
}

void DataPvpGame::Start() {
    RecordCameraPos();
    ResetCameraPos();
    // The local player has seat 1, which is also the first to shoot; the challenger has seat 2.
    RealPVPGameData::first_index = 1;
    RealPVPGameData::my_index = 1;
    RealPVPGameData::other_index = 2;
    Config::Init();
    ShotModeController::Start();
}

// Points into the shared record rather than at a copy, so changes made through it reach the
// record.
TargetData* DataPvpGame::MatchTarget() {
    return &Config::oppRecordData.target;
}

OneVsOneGame::Gear DataPvpGame::OpponentGear() {
    const PlayerInfoData& info = Config::oppRecordData.opp_info;
    return {info.bow, info.arrow, info.sight};
}

// Without the figure's asset it logs an error and ends with both hero handles unset, which
// OnGameUIEnter allows for.
engine::Routine DataPvpGame::LoadMan() {
    auto asset = std::make_shared<std::shared_ptr<engine::Asset>>();
    co_await LoadInto(HeroTemplate, asset);
    if (!std::dynamic_pointer_cast<engine::GameObjectTemplate>(*asset)) {
        engine::Debug::LogError(std::string("DataPvpGame: no archer figure ") + HeroTemplate);
        co_return;
    }
    for (int seat : {1, 2}) {
        engine::GameObject* hero = engine::Instantiate(*asset, transform(), true);
        if (!hero) continue;
        hero->SetActive(true);
        engine::Transform* t = hero->transform();
        // The figures stand 7 units to the left and right of the template's position, 14 apart.
        t->SetPosition(t->position() + Vector3(seat == 1 ? -7.0f : 7.0f, 0.0f, 0.0f));
        (seat == 1 ? hero1_ : hero2_) = hero;
    }
}

std::string DataPvpGame::MusicName() const {
    return "BG" + std::to_string(Config::curEntry.id);
}

UIWindowName DataPvpGame::HudWindow() const {
    return UIWindowName::ChallengeGame;
}

void DataPvpGame::OnGameUIEnter(const MsgData& data) {
    for (engine::GameObject* hero : {hero1_.Get(), hero2_.Get()})
        if (hero) hero->SetActive(false);
    OneVsOneGame::OnGameUIEnter(data);
}

// Both controllers are made unready first, so neither side can shoot while the turn is being
// closed.
void DataPvpGame::OppClockOut() {
    engine::Debug::Log("DataPvpGame: the challenger's shot clock ran out");
    if (SingleHeroContrl* mine = contrl1.Get()) mine->UnReady();
    if (OneVsOneHeroContrl* theirs = contrl2.Get()) {
        theirs->UnReady();
        theirs->TimeOut();
    }
    // The entry is removed even if its arrow object is already gone.
    if (!arrows2.empty()) {
        if (engine::GameObject* arrow = arrows2.back().Get()) engine::Object::Destroy(arrow);
        arrows2.pop_back();
    }
    // Stored as an invalid shot with -1 values, so it can't be mistaken for a real arrow that
    // scored 0.
    auto none = std::make_shared<OneShotData>();
    none->valid = false;
    none->result = -1;
    none->distance = -1.0f;
    none->angle = -1.0f;
    Config::SetCurrentGradeOpp(none);
    if (FollowTarget* follow = ShotCamera()) follow->TimeOutMove();
}

namespace {

REGISTER_MODE(DataPvpGame, ManagerScene::DataPvpTemplate, "DataPvpGame");

}  // namespace
