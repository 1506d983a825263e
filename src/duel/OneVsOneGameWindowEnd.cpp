// The end of a decided duel, from the HUD: the result is written as pending before it is handled (a result
// the app did not finish handling is re-sent at the next login), then handled at once from the reward
// answer "result": the pending mark cleared, the pop-up settings, the result counted, the balances kept as
// they are, and the result screen over the background. A lost duel also reads the offer answer "fail".
//
// What a won duel grants (the arena's prize, the win count of the master chest, the won chest in its slot
// of the chest record) is saved in one grant with the cleared pending mark, before the result screen shows
// it: a kill either leaves the result pending (re-sent at the next login) or all of it granted.
#include <string>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "duel/DuelResultCounter.h"
#include "duel/FinalResWindow.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneGameWindow.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "rewards/ChestBoxes.h"
#include "shell/LoadResJason.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;

namespace {

// Stands for the result upload that a server would verify.
constexpr const char* kLocalCode = "200";

template <class Answer>
Answer ReadAnswer(const char* name) {
    Answer answer;
    LoadResJason* loader = LoadResJason::_instance.Get();
    const std::string text = loader ? loader->LoadResourceTextfile(name) : std::string();
    std::string error;
    if (!engine::JsonUtility::TryFromJson(text, answer, &error))
        engine::Debug::LogError(std::string("OneVsOneGameWindow: the answer ") + name + " is unreadable: " + error);
    return answer;
}

LocalPvpResultRecord& PendingRecord() {
    UserData* user = UserData::GetInstance();
    if (!user->pvpRecord) user->pvpRecord = std::make_shared<LocalPvpResultRecord>();
    return *user->pvpRecord;
}

}  // namespace

void OneVsOneGameWindow::GrantResult(bool won, const PvpRewardData& reward) {
    UserData* user = UserData::GetInstance();
    Grant grant("duel end");
    [&] {
        if (auto path = user->PvpRecordPath()) grant.SettlesContentOf(*path);
        PendingRecord().field = 0;
        user->WritePvpRecord();
        if (!won) return;
        // The prize of the arena that was played, whatever arena card was touched last.
        engine::PlayerPrefs::SetInt("ONEVSONEPRIZE", Config::curEntry.price);
        user->SetCoin(user->GetCoin() + Config::curEntry.price, false);
        engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT",
                                    engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0) + 1);
        // A fourth chest finds no free slot.
        if (reward.box_count > 3) return;
        DataCache::Instance()->newBoxes.push_back(RewardBox{reward.box_position, reward.box_quality});
        if (!ChestBoxes::Cached()) {
            BoxData local;
            if (!ChestBoxes::LoadLocal(local)) return;  // the chest info refresh adds it when it comes
            ChestBoxes::Store(std::move(local));
        }
        if (auto path = ChestBoxes::RecordPath()) grant.SettlesContentOf(*path);
        ChestBoxes::AddWonChests();
        ChestBoxes::SaveLocal();
    }();
    // The frame that ends the duel does not wait for the disk; until the commit lands, a kill leaves the
    // result pending, re-sent at the next login.
    grant.CommitInBackground();
}

namespace {

// The scene, the windows and the music give way to the result screen, which reads the match state.
void ShowResultScreen() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_ONEVSONE);
    if (SoundManager* sound = SoundManager::GetInstance()) sound->PauseBGM();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->CloseAllWindow(false, true);
    ui->Show(UIWindowName::Bg, true);
    const int videoCoin = OneVsOneGameConfig::rewardData ? OneVsOneGameConfig::rewardData->video_coin : 0;
    ui->Show(UIWindowName::FinalRes, true, [videoCoin](BaseWindow* w) {
        if (auto* result = dynamic_cast<FinalResWindow*>(w)) result->videoCoin = videoCoin;
    });
}

}  // namespace

void OneVsOneGameWindow::OnSHowFinalRes() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    // Level set points are no win: only strictly more set points are.
    const bool won = Config::IsWin();
    PlayEffect(won ? "win" : "fail");
    UserData* user = UserData::GetInstance();
    LocalPvpResultRecord& record = PendingRecord();
    record.field = Config::curEntry.id;
    record.round = Config::round - 1;
    record.user_id = user->user_id;
    record.win = won;
    user->WritePvpRecord();
    HttpNetWork::vertificationCode = kLocalCode;
    record.vertificationCode = kLocalCode;
    user->WritePvpRecord();
    OnUploadRes();
}

void OneVsOneGameWindow::OnUploadRes() {
    UserData* user = UserData::GetInstance();
    PvpRewardData reward = ReadAnswer<PvpRewardCondom>("result").data;
    // The balances are the device's; the answer's are not taken over.
    reward.current_coin = user->GetCoin();
    reward.current_cash = user->GetCash();
    DataCache* cache = DataCache::Instance();
    cache->popup = reward.popup;
    cache->special_time = reward.special_time;
    TimeManager::ServerSetPopSpecialAgainMoment = engine::Time::realtimeSinceStartup();
    DuelResultCounter::Count();
    Config::rewardData = reward;
    GrantResult(Config::IsWin(), reward);
    user->SetCoin(user->GetCoin(), true);
    user->SetCash(user->GetCash(), true);

    if (!Config::IsWin()) {
        OnUploadFail();
        return;
    }
    if (cache->ladder_level == -1) UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestRankInfo);
    Statistics::GA_DesignEvent("get_chest_" + std::to_string(reward.box_quality));
    waiting_.End();
    ShowResultScreen();
}

void OneVsOneGameWindow::OnUploadFail() {
    LoseGiftData offer = ReadAnswer<LoseGiftCondom>("fail").data;
    if (GameData::GetInstance()->ItemData.count(offer.item_id)) Config::loseGift = offer;
    waiting_.End();
    ShowResultScreen();
}
