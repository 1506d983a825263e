/*
 * Keeps the books of one campaign run. InitCurData zeroes the counters and loads the arrow count,
 * each grade then passes through OneShootResult, which counts it and judges the tasks, and
 * CalResult turns the finished tasks into stars and saved progress. The gift level takes the
 * separate Sp pair for booking and result. Run values live in the single instance, while the level
 * records and scene handles are static, so `config` has to be set before InitCurData runs. The
 * shot rules at the end forward the shooting core's questions and bookings to that same instance.
 */
#include "campaign/SingleGameConfig.h"

#include <algorithm>
#include <optional>

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "gameplay/Breath.h"
#include "gameplay/GameShare.h"
#include "gameplay/Target.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

// The initialiser runs for its side effect of registering the reset hook; the bool itself is not
// read.
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook(&SingleGameConfig::ResetForTests);
    return true;
}();


}  // namespace

// Assigning a fresh object over the instance keeps pointers from GetInstance valid. The statics
// are not part of that object, so each is cleared by hand.
void SingleGameConfig::ResetForTests() {
    *GetInstance() = SingleGameConfig();
    CurTarget.Reset();
    CurGift.Reset();
    Hand.Reset();
    HandBreath.Reset();
    config.reset();
    nextConfig.reset();
}

void SingleGameConfig::InstallShotRules() {
    ShotRules::Use(std::make_shared<SingleGameShotRules>());
}

// Without a level record this returns at once and the old counters stay. A level with no saved
// entry is compared against zero stars, so the first star earned already counts as better.
void SingleGameConfig::InitCurData() {
    if (!config) return;
    GameData* game = GameData::GetInstance();
    const int id = config->levelId;
    auto saved = game->UnlockLevelDic.find(id);
    data = saved != game->UnlockLevelDic.end() ? saved->second : LevelData(id, 0, 0);

    nextConfig.reset();
    // The last level has no successor, so nextConfig stays null, and that keeps CalResult from
    // unlocking anything.
    if (id < GameData::kLevelCount) {
        auto next = game->LevelDic.find(id + 1);
        if (next != game->LevelDic.end()) nextConfig = next->second;
    }

    CurData = LevelData(id, 0, 0);
    red = yellow = blue = 0;
    CurBull = TotalBull = Coin = 0;
    MissNum = MoreThan9 = MoreThan10 = BullEye = 0;
    // Set directly, without Msg_HitNum, so a HUD already on screen shows the new count only once
    // it refreshes.
    HitNum = config->hitChance;
    GameShare::moveSpeed = config->targetMoveSpeed;
    DefWind = UserData::GetInstance()->GetEquipArrowData();
}

void SingleGameConfig::AddHit(int n) {
    HitNum += n;
    UnsafeMsgCenter::Send(MessageDefine::Msg_HitNum);
}

// Counters overlap: grades 11, 9 and 0 give TotalBull 20, MoreThan9 2, MoreThan10 1, BullEye 1 and
// MissNum 1. They must be updated before the three judges run, because those read them.
void SingleGameConfig::OneShootResult(int grade) {
    CurBull = grade;
    if (grade >= 0) TotalBull += grade;
    if (grade <= 0) {
        ++MissNum;
    } else {
        if (grade >= 9) ++MoreThan9;
        if (grade >= 10) ++MoreThan10;
        if (grade == 11) ++BullEye;
    }
    UnsafeMsgCenter::Send(MessageDefine::Msg_BullNum);
    TaskOneJudge();
    TaskTwoJudge();
    TaskThreeJudge();
}

// The counters start at 0, so a task whose number is 0 is met by the first arrow, even a miss.
bool SingleGameConfig::TaskMet(int type, int number) const {
    switch (type) {
        case 1:
            return TotalBull >= number;
        case 2:
            return MoreThan9 >= number;
        case 3:
            return MoreThan10 >= number;
        case 4:
            return BullEye >= number;
        default:
            return false;
    }
}

// Compares the score directly instead of going through TaskMet. The flag is set before the
// message, so listeners already see it, and later arrows return early.
void SingleGameConfig::TaskOneJudge() {
    if (!config || CurData.OneComplete) return;
    engine::Debug::Log("TaskOneJudge: " + std::string(CurData.OneComplete ? "True" : "False") + " " +
                       std::to_string(TotalBull) + " " + std::to_string(config->taskOneScore));
    if (TotalBull < config->taskOneScore) return;
    CurData.OneComplete = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_TaskComplte, 1);
}

void SingleGameConfig::TaskTwoJudge() {
    if (!config || CurData.TwoComplete || !TaskMet(config->taskTwoType, config->taskTwoNum)) return;
    CurData.TwoComplete = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_TaskComplte, 2);
}

void SingleGameConfig::TaskThreeJudge() {
    if (!config || CurData.ThreeComplete || !TaskMet(config->taskThreeType, config->taskThreeNum)) return;
    CurData.ThreeComplete = true;
    UnsafeMsgCenter::Send(MessageDefine::Msg_TaskComplte, 3);
}

// Three finished tasks stop the shooting even with arrows left.
bool SingleGameConfig::CanShoot() const {
    if (CurData.OneComplete && CurData.TwoComplete && CurData.ThreeComplete) return false;
    return HitNum > 0;
}

bool SingleGameConfig::AllComplete() const {
    return CurData.OneComplete || CurData.TwoComplete || CurData.ThreeComplete;
}

// Only the star count decides what is better: with 2 stars saved, another 2-star run leaves the
// saved record alone, whatever its score.
void SingleGameConfig::CalResult() {
    if (!config) return;
    GameData* game = GameData::GetInstance();
    CurData.Star =
        (CurData.OneComplete ? 1 : 0) + (CurData.TwoComplete ? 1 : 0) + (CurData.ThreeComplete ? 1 : 0);
    CurData.Score = TotalBull;
    // The better result and the next level's unlock go to disk in one write: a save cut short keeps both
    // or neither.
    std::optional<LevelData> better;
    if (CurData.Star > data.Star) better = CurData;
    const int next = config->levelId + 1;
    // A next level of 0 means nothing to unlock, either because there is no next record or because
    // it is open already.
    const bool written = game->SaveWin(better, nextConfig && !game->IsLevelUnlock(next) ? next : 0);
    // The level synchronisation reads this text as the player's progress, so it follows what was saved.
    engine::PlayerPrefs::SetString("CURRENT_LEVEL_", LevelStarText());
    if (written && HttpNetWork::isLogin) UnsafeMsgCenter::Send(MessageDefine::Msg_UploadLevel);
}

// With levels 1, 2 and 3 saved at 3, 1 and 0 stars and 3 the newest, the text is "3!1,3;2,1;3,0".
// With no usable entry, the newest level is listed with 0 stars.
std::string SingleGameConfig::LevelStarText() {
    GameData* game = GameData::GetInstance();
    int newest = std::clamp(GameData::GetNewstLevel(), 1, GameData::kLevelCount);
    std::string entries;
    for (const auto& [level, saved] : game->UnlockLevelDic) {
        if (level < 1 || level > GameData::kLevelCount) continue;
        if (!entries.empty()) entries += ";";
        entries += std::to_string(level) + "," + std::to_string(std::clamp(saved.Star, 0, 3));
    }
    if (entries.empty()) entries = std::to_string(newest) + ",0";
    return std::to_string(newest) + "!" + entries;
}

std::string SingleGameConfig::JianBa() const {
    return "prefab/Target/Target_" + (config ? config->TargetType : std::string());
}

// Without a level record scene 1 is used; the old variant exists for scene 1 alone.
std::string SingleGameConfig::SelectCJ() const {
    const int scene = config ? config->sceneId : 1;
    if (UserData::GetInstance()->useOldScene && scene == 1) return "prefab/cj/scene-1-old";
    return "prefab/cj/scene-" + std::to_string(scene);
}

// A negative grade lowers the score, for example 20 and -5 give 15, but a task already done stays
// done.
void SingleGameConfig::OneShootResultSp(int grade) {
    CurBull = grade;
    TotalBull += grade;
    UnsafeMsgCenter::Send(MessageDefine::Msg_BullNum);
    TaskOneJudge();
    TaskTwoJudge();
    TaskThreeJudge();
}

// Task one is the gate: without it the run gets no stars, whatever the other two flags say.
void SingleGameConfig::CalResultSp() {
    if (!config) return;
    CurData.Score = TotalBull;
    if (CurData.OneComplete) {
        if (config->taskTwoType == 4) CurData.TwoComplete = MissNum < config->taskTwoNum;
        if (config->taskThreeType == 4) CurData.ThreeComplete = MissNum < config->taskThreeNum;
        CurData.Star += 1 + (CurData.TwoComplete ? 1 : 0) + (CurData.ThreeComplete ? 1 : 0);
    } else {
        CurData.Star = 0;
    }
    GameData* game = GameData::GetInstance();
    const int next = config->levelId + 1;
    if (!game->IsLevelUnlock(next) && nextConfig &&
        UserData::GetInstance()->GetAllStar() >= nextConfig->unlockStar)
        game->UnlockLevel(next);
}

// Falls back to 10 while no level record is set.
float SingleGameShotRules::TargetDistance() {
    auto& config = SingleGameConfig::config;
    return config ? config->TargetDistance : 10.0f;
}

float SingleGameShotRules::Wind() {
    return SingleGameConfig::GetInstance()->Wind;
}

int SingleGameShotRules::WindDir() {
    return SingleGameConfig::GetInstance()->WindDir;
}

int SingleGameShotRules::ColorTime() {
    return SingleGameConfig::GetInstance()->ColorTime;
}

void SingleGameShotRules::Shoot() {
    SingleGameConfig::GetInstance()->Shoot();
}

// The gift level is told apart here, so callers book each grade the same way.
void SingleGameShotRules::OneShootResult(int grade) {
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    if (rules->IsSpLevel())
        rules->OneShootResultSp(grade);
    else
        rules->OneShootResult(grade);
}

int SingleGameShotRules::CurBull() {
    return SingleGameConfig::GetInstance()->CurBull;
}

void SingleGameShotRules::SetCurBull(int grade) {
    SingleGameConfig::GetInstance()->CurBull = grade;
}

bool SingleGameShotRules::HaveAim() {
    return SingleGameConfig::GetInstance()->HaveAim;
}

void SingleGameShotRules::SetHaveAim(bool armed) {
    SingleGameConfig::GetInstance()->HaveAim = armed;
}

bool SingleGameShotRules::IsSpLevel() {
    return SingleGameConfig::GetInstance()->IsSpLevel();
}

Target* SingleGameShotRules::CurTarget() {
    return SingleGameConfig::CurTarget.Get();
}
