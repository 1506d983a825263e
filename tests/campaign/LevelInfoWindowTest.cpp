/*
 * Follows the level info window from its texts to the start of a level. The tests open it with a
 * level number, press a button or the back key, and then look at state that outlives the window:
 * MapWindow::GotoLevel, the saved crtlvlname, SingleGameConfig::config and the current scene
 * controller. A probe component registered at the campaign's template, together with a scene root
 * made in SetUp, lets a started level be recognised by the controller it creates.
 */
#include <memory>
#include <string>

#include "CampaignTestSupport.h"
#include "campaign/LevelInfoWindow.h"
#include "campaign/MapWindow.h"
#include "campaign/SingleGameConfig.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"

using M = MessageDefine;

namespace {

// Stands in for the campaign controller's template.
class ControllerProbe : public engine::MonoBehaviour {};

class LevelInfoWindowTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        engine::Resources::RegisterTemplate(
            ManagerScene::SingleTemplate, "SingleGame",
            [](engine::GameObject* go) { go->AddComponent<ControllerProbe>(); });
        Build();
        sceneRoot = engine::GameObject::Create("SceneRoot");
        ManagerScene::SetCurScene(sceneRoot->transform());
    }
    void TearDown() override {
        // The template and the current scene are shared by the whole process, so both are undone
        // here; otherwise a later test could still create the probe or refer to this test's scene
        // root.
        engine::Resources::Unregister(ManagerScene::SingleTemplate);
        ManagerScene::ResetForTests();
        CampaignTest::TearDown();
    }

    LevelInfoWindow* OpenInfo(int level) {
        // Level is handed over in the callback so that the window has it by the time its texts are
        // checked.
        return OpenWindow<LevelInfoWindow>(UIWindowName::LevelInfo,
                                           [level](LevelInfoWindow* w) { w->Level = level; });
    }

    engine::GameObject* sceneRoot = nullptr;
};

struct InfoCase {
    int level;
    const char* next;
};

TEST_F(LevelInfoWindowTest, ShowsTheLevelsTasksAndRemembersTheFollowingLevel) {
    // Level 240 is the last on the map, yet "241" is expected: the remembered name is simply level
    // + 1, without a cap.
    for (const InfoCase& c : {InfoCase{12, "13"}, InfoCase{240, "241"}}) {
        SCOPED_TRACE(c.level);
        // Set to a non-zero value first, so that the later check for 0 proves the window cleared
        // the request.
        MapWindow::GotoLevel = c.level;
        LevelInfoWindow* w = OpenInfo(c.level);
        std::shared_ptr<LevelInfo> info = GameData::GetInstance()->LevelDic.at(c.level);
        EXPECT_EQ(TextOf(w, "level"),
                  engine::LocalizationManager::GetTranslation("LEVEL") + " " + std::to_string(c.level));
        EXPECT_EQ(TextOf(w, "task1"), "Get points");
        EXPECT_EQ(TextOf(w, "task1Num"), std::to_string(info->taskOneScore));
        EXPECT_EQ(TextOf(w, "task2"), GameData::GetInstance()->GetTaskDesc(info->taskTwoType));
        EXPECT_EQ(TextOf(w, "task2Num"), std::to_string(info->taskTwoNum));
        EXPECT_EQ(TextOf(w, "task3"), GameData::GetInstance()->GetTaskDesc(info->taskThreeType));
        EXPECT_EQ(TextOf(w, "task3Num"), std::to_string(info->taskThreeNum));
        EXPECT_EQ(engine::PlayerPrefs::GetString("crtlvlname"), c.next);
        EXPECT_EQ(MapWindow::GotoLevel, 0);
        Press(w, "btnClose");
        ASSERT_TRUE(Gone(UIWindowName::LevelInfo));
        EXPECT_EQ(Win<LevelInfoWindow>(UIWindowName::LevelInfo), w);  // kept in the cache
    }
}

TEST_F(LevelInfoWindowTest, PlayLeavesTheLobbyAndStartsTheLevelBehindTheLoadingWindow) {
    Heard& closeMenu = Listen(M::CLOSE_MENU);
    OpenWindow<BaseWindow>(UIWindowName::SingleLose);  // another window open above the map
    LevelInfoWindow* w = OpenInfo(12);
    Press(w, "btnPlay");

    EXPECT_EQ(closeMenu.count, 1);
    ASSERT_TRUE(SingleGameConfig::config);
    // This compares pointers: the level being played must be the very LevelInfo object held in
    // LevelDic, not an equal copy.
    EXPECT_EQ(SingleGameConfig::config, GameData::GetInstance()->LevelDic.at(12));
    EXPECT_FALSE(Showing(UIWindowName::LevelInfo));
    EXPECT_FALSE(Showing(UIWindowName::SingleLose));
    engine::GameObject* controller = ManagerScene::CurSceneController();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->GetComponent<ControllerProbe>(), nullptr);
    EXPECT_EQ(controller->transform()->parent(), sceneRoot->transform());
    EXPECT_TRUE(Entered(UIWindowName::Loading));
    // The window is already hidden, but its destruction is only checked after a further frame.
    Frame();
    EXPECT_EQ(Win<LevelInfoWindow>(UIWindowName::LevelInfo), nullptr);  // destroyed with the others
}

TEST_F(LevelInfoWindowTest, TheBackKeyClosesOnlyOnceTheWindowHasEntered) {
    ui()->Show(UIWindowName::LevelInfo, true,
               [](BaseWindow* w) { static_cast<LevelInfoWindow*>(w)->Level = 3; });
    ASSERT_TRUE(RunUntil([&] {
        auto* w = Win<LevelInfoWindow>(UIWindowName::LevelInfo);
        // Stops while the window is still coming in, which is the state in which the back key must
        // be ignored.
        return w && w->CurState() == UIWindowState::Enter;
    }));
    ui()->OnBackPress();
    // Two frames let a wrongly accepted close become visible before the check.
    Frames(2);
    EXPECT_TRUE(Showing(UIWindowName::LevelInfo));
    ASSERT_TRUE(Entered(UIWindowName::LevelInfo));
    engine::Engine::RunFor(0.6f);  // past the back key's half-second guard
    ui()->OnBackPress();
    EXPECT_TRUE(Gone(UIWindowName::LevelInfo));
}

}  // namespace
