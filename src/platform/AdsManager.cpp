#include "platform/AdsManager.h"

#include <map>

#include "campaign/SingleWinWindow.h"
#include "data/UserData.h"
#include "duel/SingleEntry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "rewards/BonusWindow.h"
#include "rewards/DailyWindow.h"
#include "shell/TipsDoubleButtonWindow.h"

namespace {

// The first active component of type T in the scene: only an open window's panel is found.
template <class T>
T* FindInScene() {
    for (engine::GameObject* root : engine::Engine::Roots())
        if (T* found = root->GetComponentInChildren<T>()) return found;
    return nullptr;
}

template <class T, void (T::*Handler)()>
bool PayOpen() {
    T* owner = FindInScene<T>();
    if (!owner) return false;
    (owner->*Handler)();
    return true;
}

template <void (SingleEntry::*Handler)()>
bool PayEntryCard() {
    SingleEntry* card = SingleEntry::me.Get();
    if (!card) return false;
    (card->*Handler)();
    return true;
}

const std::map<RewardType, bool (*)()>& Handlers() {
    static const std::map<RewardType, bool (*)()> table = {
        {RewardType::OnClickSingleVideo,
         &PayOpen<SingleWinWindow, &SingleWinWindow::OnRewardSuccessOnClickSingleVideo>},
        {RewardType::OnClickVideo, &PayOpen<DailyWindow, &DailyWindow::OnVideoSuccessOnClickVideo>},
        {RewardType::OnClickVideoCoin, &PayOpen<BonusWindow, &BonusWindow::OnVideoSuccessOnClickVideoCoin>},
        {RewardType::OnClickVideoCash, &PayOpen<BonusWindow, &BonusWindow::OnVideoSuccessOnClickVideoCash>},
        {RewardType::SingleEntryOnClickVideo1,
         &PayEntryCard<&SingleEntry::OnVideoSuccessSingleEntryOnClickVideo1>},
        {RewardType::SingleEntryOnClickVideo2,
         &PayEntryCard<&SingleEntry::OnVideoSuccessSingleEntryOnClickVideo2>},
    };
    return table;
}

}  // namespace

AdsManager* AdsManager::Build() {
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    auto* handler = go->AddComponent<VideoRewardHandler>();
    auto* ads = go->AddComponent<AdsManager>();
    ads->vrh = handler;
    return ads;
}

void AdsManager::Start() {
    if (instance.Get()) return;
    instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    if (gameId.empty()) gameId = engine::Settings::GetString("ads_game_id", kPlaceholderGameId);
    testMode = engine::Settings::GetBool("ads_test_mode", testMode);
    AdsService::AddListener(this);
    AdsService::Initialize(gameId, testMode);
    // The tip windows sit below the advertising service and reach it through this hook.
    TipsDoubleButtonWindow::ShowInterstitial = &AdsManager::ShowInterstitial;
    wired_ = true;
}

void AdsManager::OnDestroy() {
    AdsService::RemoveListener(this);
    if (instance.Get() == this) instance = {};
    if (wired_) TipsDoubleButtonWindow::ShowInterstitial = nullptr;
}

void AdsManager::ShowReweardedVideo() {
    AdsService::Show(RewardedPlacementId);
}

bool AdsManager::videoStatus() {
    return AdsService::IsReady(RewardedPlacementId);
}

void AdsManager::ShowInterstitial() {
    if (UserData::GetInstance()->PayUser) {
        engine::Debug::Log("AdsManager: no interstitial for a paying player");
        return;
    }
    AdsService::Show();
}

engine::Routine AdsManager::ShowBannerWhenReady() {
    while (!AdsService::IsReady(bannerPlacementId)) co_await engine::WaitForSeconds(0.5f);
    AdsService::ShowBanner(bannerPlacementId);
}

void AdsManager::OnAdsDidFinish(const std::string& placementId, ShowResult result) {
    if (placementId == RewardedPlacementId) {
        engine::Debug::Log("placement id is :-----" + placementId);
        if (result == ShowResult::Finished) PayRewardedVideo();
        return;
    }
    if (result == ShowResult::Failed) engine::Debug::LogWarning("The ad did not finish due to an error.");
}

void AdsManager::PayRewardedVideo() {
    VideoRewardHandler* handler = vrh.Get();
    if (!handler) return;
    RewardType type = handler->rewardType;
    const auto& table = Handlers();
    if (auto it = table.find(type); it != table.end()) it->second();
    handler->rewardType = RewardType::None;
}
