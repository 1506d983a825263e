/*
 * Fills one campaign map button from the saved progress and answers its tap. Init does the main
 * work: it takes the images, sets number and picture, then either hands over to ShowLockCover or
 * lights the marker and stars itself. Both branches set the same six state objects, so nothing
 * stays lit from an earlier fill. The tap depends on that, because for a locked level it reads
 * whether the video cover is active.
 */
#include "campaign/SingleLevel.h"

#include <string>

#include "campaign/CampaignVideo.h"
#include "campaign/LevelInfoWindow.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Log.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "shell/UIManager.h"

void SingleLevel::Start() {
    TakeImages();
    Init();
}

void SingleLevel::TakeImages() {
    if (!self) self = GetComponent<engine::Image>();
    if (!lockImg && locked) lockImg = locked->GetComponent<engine::Image>();
    if (!videoImg && videoLocked) videoImg = videoLocked->GetComponent<engine::Image>();
}

void SingleLevel::Init() {
    TakeImages();
    if (levelTxt) levelTxt->SetText(std::to_string(Level));
    // Levels 5, 10, 15 and so on. An image stays null when its object was not set, so each one is
    // checked.
    if (Level % 5 == 0 && special) {
        for (engine::Image* image : {self, lockImg, videoImg})
            if (image) image->SetSprite(special);
    }
    GameData* game = GameData::GetInstance();
    if (!game->IsLevelUnlock(Level)) {
        ShowLockCover(UserData::GetInstance()->map_ad);
        return;
    }
    locked->SetActive(false);
    videoLocked->SetActive(false);
    const bool newest = Level == GameData::GetNewstLevel() && Level != MaxLevel;
    current->SetActive(newest);
    // The newest level counts as not finished yet, so its record is not read and no star is lit.
    // The level equal to MaxLevel is never marked newest and shows its stars. A Star value outside
    // 1 to 3 lights none; 2 lights star1 and star2.
    const int stars = newest ? 0 : game->GetLevelData(Level).Star;
    star1->SetActive(stars >= 1 && stars <= 3);
    star2->SetActive(stars >= 2 && stars <= 3);
    star3->SetActive(stars == 3);
}

void SingleLevel::InitVideo() {
    ShowLockCover(true);
}

void SingleLevel::ShowLockCover(bool videoAllowed) {
    const int newest = GameData::GetNewstLevel();
    const bool available = CampaignVideo::IsAvailable();
    // The video can open just the level after the newest: with newest 12, level 13 may show the
    // video cover while 14 keeps the plain lock.
    const bool video = HttpNetWork::isLogin && Level == newest + 1 && available && videoAllowed;
    videoLocked->SetActive(video);
    locked->SetActive(!video);
    current->SetActive(false);
    for (engine::GameObject* star : {star1, star2, star3}) star->SetActive(false);
    engine::Debug::Log("SingleLevel: level " + std::to_string(Level) + " newest " + std::to_string(newest) +
                       " video " + (available ? "available" : "unavailable"));
}

void SingleLevel::OnClickSelf() {
    if (GameData::GetInstance()->IsLevelUnlock(Level)) {
        UIManager* ui = UIManager::Instance();
        if (!ui) return;
        const int level = Level;
        ui->Show(UIWindowName::LevelInfo, false, [level](BaseWindow* w) {
            if (auto* info = dynamic_cast<LevelInfoWindow*>(w)) info->Level = level;
        });
        return;
    }
    if (videoLocked->activeSelf()) {
        Statistics::GA_DesignEvent("single_video");
        SDKManager::videoPos = "unlockLevel";
        CampaignVideo::Show();
    }
}
