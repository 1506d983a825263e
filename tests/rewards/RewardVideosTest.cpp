// The rewarded videos of the bonus and daily reward panels, paid through the advertising wrapper.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "platform/AdsManagerTestSupport.h"
#include "platform/SDKManager.h"
#include "rewards/BonusWindow.h"
#include "rewards/DailyWindow.h"

TEST_F(AdsManagerTest, AFinishedVideoPaysTheOpenPanelThatAskedOnce) {
    struct Case {
        const char* name;
        RewardType type;
        ShowResult result;
        bool panelOpen;
        std::string videoPosAfter;
        RewardType typeAfter;
    };
    // Each row starts with videoPos at "coin", so "coin" afterwards means that nothing was paid. A
    // skipped or failed video keeps the requested type, while a finished one resets it to None
    // even if the panel is closed and nobody is paid.
    const Case cases[] = {
        {"bonus coins", RewardType::OnClickVideoCoin, ShowResult::Finished, true, "bonus1", RewardType::None},
        {"bonus cash", RewardType::OnClickVideoCash, ShowResult::Finished, true, "bonus2", RewardType::None},
        {"daily double", RewardType::OnClickVideo, ShowResult::Finished, true, "7day_double_video",
         RewardType::None},
        {"skipped", RewardType::OnClickVideo, ShowResult::Skipped, true, "coin", RewardType::OnClickVideo},
        {"failed", RewardType::OnClickVideoCoin, ShowResult::Failed, true, "coin",
         RewardType::OnClickVideoCoin},
        {"panel closed", RewardType::OnClickVideoCoin, ShowResult::Finished, false, "coin", RewardType::None},
        {"nobody asked", RewardType::None, ShowResult::Finished, true, "coin", RewardType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDKManager::videoPos = "coin";
        // Both panels sit on one object, so the requested type has to decide which of them is
        // paid.
        engine::GameObject* window = engine::GameObject::Create("AllBonusWindow");
        auto* bonus = window->AddComponent<BonusWindow>();
        auto* daily = window->AddComponent<DailyWindow>();
        window->SetActive(c.panelOpen);
        PlayVideo(c.type, c.result);
        EXPECT_EQ(SDKManager::videoPos, c.videoPosAfter);
        EXPECT_EQ(Type(), c.typeAfter);
        EXPECT_EQ(daily->claimType, c.videoPosAfter == "7day_double_video" ? 1 : 0);

        // A second finished video pays nothing more.
        SDKManager::videoPos = "coin";
        // Rows whose type is still set are left out, because for them a request is still open.
        if (c.typeAfter == RewardType::None) {
            PlayVideo(RewardType::None, ShowResult::Finished);
            EXPECT_EQ(SDKManager::videoPos, "coin");
        }
        (void)bonus;
        // No frame runs between rows, so the object has to go at once or the next row would find
        // two sets of panels.
        engine::Object::DestroyImmediate(window);
    }
}
