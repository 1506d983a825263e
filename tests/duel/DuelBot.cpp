/*
 * Drives a whole duel frame by frame. An entry step writes the setup into static state and opens
 * the scene, then Run steps the engine and lets an archer shoot whenever a turn's clock starts on
 * the player's side. PlayEntered joins the two and gathers score messages into an Outcome. Since
 * the setup and the set counts are static, only one duel can be played at a time.
 */
#include "duel/DuelBot.h"

#include <memory>

#include "support/ArcherBot.h"
#include "data/DataCache.h"
#include "data/GameData.h"
#include "duel/OneVsOneGame.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/PvpCondom.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "gameplay/GameShare.h"
#include "gameplay/SingleHeroContrl.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;

namespace {

// Null means either no scene controller or one without a duel on it, so the same check tells a
// failed entry and a closed duel.
OneVsOneGame* Running() {
    engine::GameObject* go = ManagerScene::CurSceneController();
    return go ? go->GetComponent<OneVsOneGame>() : nullptr;
}

}  // namespace

// Two sets to one might read "ended 2:1 in set 3, own 9 8, opponent 7"; the frame count is left
// out.
std::string DuelBot::Outcome::Describe() const {
    std::string line = (ended ? "ended " : "unfinished ") + std::to_string(ownSets) + ":" +
                       std::to_string(oppSets) + " in set " + std::to_string(round) + ", own";
    for (int g : ownGrades) line += " " + std::to_string(g);
    line += ", opponent";
    for (int g : oppGrades) line += " " + std::to_string(g);
    return line;
}

bool DuelBot::Enter(int arena, int recording, int openingSeat) {
    auto it = GameData::GetInstance()->MatchDic.find(arena);
    LoadResJason* loader = LoadResJason::_instance.Get();
    // Both lookups are checked before any static is written, so a missing arena or loader leaves
    // the previous setup untouched.
    if (it == GameData::GetInstance()->MatchDic.end() || !loader) return false;
    PvpCondom answer;
    if (!engine::JsonUtility::TryFromJson(loader->LoadResourceTextfile("matchplayer" + std::to_string(recording)),
                                          answer))
        return false;
    Config::curEntry = it->second.entry;
    Config::pvpEntry = arena;
    Config::CheckData(answer);
    GameShare::CurMode = 3;
    OneVsOneGame::openingSeat = openingSeat;
    ManagerScene::EnterGameMode(OneVsOneGame::TemplatePath, false);
    return Running() != nullptr;
}

bool DuelBot::EnterChallenge(DataPvpData record) {
    if (!Config::CheckChallengeData(record)) return false;
    Config::oppRecordData = std::move(record);
    Config::challenge_id = "c-test";
    // Read from the stored copy, because record has been moved from by now.
    Config::curEntry = Config::oppRecordData.enrty;
    GameShare::CurMode = 5;
    ManagerScene::EnterGameMode(ManagerScene::DataPvpTemplate, false);
    return Running() != nullptr;
}

// With the plan {Aimed, TimeOut}, the third and later turns also time out; an empty plan never
// shoots.
DuelBot::Arrow DuelBot::Next() const {
    if (plan_.empty()) return Arrow::TimeOut;
    return shot_ < plan_.size() ? plan_[shot_] : plan_.back();
}

bool DuelBot::Run(const std::function<bool()>& done, float seconds, int& frames, const Stepper& step, float dt) {
    std::unique_ptr<ArcherBot> archer;
    // Each "Msg_StartCount" starts a turn's clock; on the player's turn the next arrow of the plan goes.
    bool clockStarted = false;
    // The handler only raises a flag; the loop acts on it at the start of the next frame, outside
    // message delivery.
    const funmsg started(this, "started", [&clockStarted](const MsgData&) { clockStarted = true; });
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_StartCount, started);
    const int maxFrames = static_cast<int>(seconds / dt);
    bool result = false;
    // The extra pass at maxFrames only checks and never steps: 2 seconds at 0.5 give four steps
    // and a fifth look at done.
    for (int i = 0; i <= maxFrames; ++i) {
        if (done && done()) {
            result = true;
            break;
        }
        OneVsOneGame* game = Running();
        if (!game || i == maxFrames) {
            // Without a predicate, the scene closing is the success; with one, closing before it
            // holds is a failure.
            result = !done && !game;
            break;
        }
        if (clockStarted) {
            clockStarted = false;
            // The last turn's archer goes even when the opponent is up, so it can't act during
            // their turn.
            archer.reset();
            if (Config::IsMyTurn()) {
                const Arrow arrow = Next();
                // Timed-out turns use up an entry of the plan too.
                ++shot_;
                if (arrow != Arrow::TimeOut)
                    archer = std::make_unique<ArcherBot>(arrow == Arrow::Aimed ? ArcherBot::Style::Aiming
                                                                               : ArcherBot::Style::Straight);
            }
        }
        if (archer && game->contrl1.Get()) {
            OneVsOneGameConfig* wind = Config::GetInstance();
            archer->Act(game->contrl1.Get(), Config::CurTarget1.Get(), {wind->Wind, wind->WindDir}, dt);
        }
        if (step)
            step(dt);
        else
            engine::Engine::Step(dt);
        ++frames;
    }
    if (archer) archer->Lift();
    // The handler refers to a local flag, so every way out of the loop breaks to here instead of
    // returning.
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_StartCount, started);
    return result;
}

DuelBot::Outcome DuelBot::Play(int arena, int recording, int openingSeat, const Stepper& step, float dt) {
    return PlayEntered([=] { return Enter(arena, recording, openingSeat); }, step, dt);
}

DuelBot::Outcome DuelBot::PlayChallenge(DataPvpData record, const Stepper& step, float dt) {
    return PlayEntered([record] { return EnterChallenge(record); }, step, dt);
}

DuelBot::Outcome DuelBot::PlayEntered(const std::function<bool()>& enter, const Stepper& step, float dt) {
    Outcome out;
    shot_ = 0;
    // Registered before entering, so a score reported during entry is counted as well. Whose turn
    // it is decides the list, and a missing grade adds nothing.
    const funmsg own(this, "own", [&out](const MsgData&) {
        // Every arrow reports its score once it has landed or been missed.
        const auto mine = Config::GetSelfCurrentGrade();
        const auto theirs = Config::GetOppCurrentGradeLocal();
        if (Config::IsMyTurn() && mine) out.ownGrades.push_back(mine->result);
        if (!Config::IsMyTurn() && theirs) out.oppGrades.push_back(theirs->result);
    });
    UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_ScoreChange, own);
    if (enter()) {
        out.ended = Run(nullptr, kDuelSeconds, out.frames, step, dt);
        out.ended = out.ended && Running() == nullptr;
    }
    UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_ScoreChange, own);
    // These statics can still be read after the scene and its game object are gone.
    out.ownSets = Config::Player1WonSet;
    out.oppSets = Config::Player2WonSet;
    out.round = Config::round;
    return out;
}
