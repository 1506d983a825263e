/*
 * Drives ManagerScene through creating, replacing and closing the lobby and game mode controllers,
 * and checks what becomes visible from outside: messages, windows, loaded resources and whether
 * objects are alive. Each test starts with a UI root and a new scene object, then advances time
 * itself with Frame, Frames or RunUntil. Closing and the end of loading travel as messages through
 * the shared UnsafeMsgCenter. The current scene, its controller and flags such as
 * HomeWindow::willGoto are static, so a test sets what it depends on before creating a controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "flow/Menu.h"
#include "flow/StartupTestSupport.h"
#include "home/HomeWindow.h"
#include "gameplay/GameModeController.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/ResourcesManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

class SceneControllerTest : public StartupTest {
protected:
    // The base set-up goes first, then the UI root, then the scene, so that all three are in place
    // before a test creates a controller; controllers are placed under the current scene.
    void SetUp() override {
        StartupTest::SetUp();
        UIManager::BuildUIRoot();
        ManagerScene::SetCurScene(engine::GameObject::Create("Scene")->transform());
    }
    // Gives null both when no controller exists and when the current one has no Menu component, as
    // with a game mode.
    static Menu* Lobby() {
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go ? go->GetComponent<Menu>() : nullptr;
    }
};

TEST_F(SceneControllerTest, ALobbyWithoutAViewReportsItsLoadAtOnceAndOpensNoWindow) {
    // Set up before the controller exists, so messages sent during its creation are counted too.
    MessageLog log({MessageDefine::Msg_SingleGameLoadOver, MessageDefine::PLAY_LobbyBGM});
    // An unusual scale is set first, so that finding 1.0 afterwards shows that creating the lobby
    // restored it.
    engine::Time::SetTimeScale(0.2f);
    ASSERT_NE(ManagerScene::CreateSceneController(ManagerScene::MenuTemplate, true), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Frame();
    EXPECT_EQ(log.Count(MessageDefine::Msg_SingleGameLoadOver), 1u);
    // The test sends the loading screen's exit message itself, then leaves three frames in which a
    // window would have had time to appear.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_LoadingUIExitOver);
    Frames(3);
    for (auto layer : {UIWindowLayer::Normal, UIWindowLayer::Fix, UIWindowLayer::Pop, UIWindowLayer::Top})
        EXPECT_TRUE(UI()->LayerWindows(layer).empty());
    auto music = log.Payloads<MicData>(MessageDefine::PLAY_LobbyBGM);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "lobby_bgm");
    EXPECT_TRUE(music[0].loop);
}

TEST_F(SceneControllerTest, ALobbyForTheMapPreloadsHomeThenMapBeforeReportingItsLoad) {
    std::vector<std::string> order;
    bool loadOverAfterBoth = false;
    // Looks at the loaded resources at the moment the message arrives. Checking after the run
    // would not show whether both windows were loaded before it was sent.
    UnsafeMsgCenter::Instance().Register(
        MessageDefine::Msg_SingleGameLoadOver, funmsg(this, "over", [&](const MsgData&) {
            loadOverAfterBoth = ResourcesManager::loadedRes.count("UIWindow/HomeWindow") &&
                                ResourcesManager::loadedRes.count("UIWindow/MapWindow");
        }));
    ManagerScene::ReturnToLobby(UIWindowName::Map);
    // Looks before each frame and notes a path the first time it is seen. The limit of 120 frames
    // ends the wait if a preload never happens, and the order check then fails.
    for (int i = 0; i < 120 && order.size() < 2; ++i) {
        for (const char* path : {"UIWindow/HomeWindow", "UIWindow/MapWindow"})
            if (ResourcesManager::loadedRes.count(path) &&
                std::find(order.begin(), order.end(), path) == order.end())
                order.push_back(path);
        Frame();
    }
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_EQ(Lobby()->GoToView, UIWindowName::Map);
    EXPECT_EQ(order, (std::vector<std::string>{"UIWindow/HomeWindow", "UIWindow/MapWindow"}));
    ASSERT_TRUE(RunUntil([] { return !Showing(UIWindowName::Loading) && Showing(UIWindowName::Top); }, 6));
    EXPECT_TRUE(loadOverAfterBoth);
}

TEST_F(SceneControllerTest, ALobbyForHomeOpensTheTopBarAndHomeOnTheRememberedPage) {
    HttpNetWork::isLogin = true;
    // The page is stored before returning to the lobby, because HomeWindow is expected to open on
    // it.
    HomeWindow::willGoto = HomePageEnum::Shop;
    ManagerScene::ReturnToLobby(UIWindowName::Home);
    ASSERT_TRUE(RunUntil([] { return Entered(UIWindowName::Home); }, 6));
    EXPECT_TRUE(Showing(UIWindowName::Top));
    EXPECT_EQ(Win<HomeWindow>(UIWindowName::Home)->CurrentPage(), HomePageEnum::Shop);
}

TEST_F(SceneControllerTest, CloseMenuEndsTheLobbyAndItsListenersAndIsHarmlessWithoutOne) {
    // Sent with no lobby present, which covers the harmless case in the test's name.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_MENU);
    engine::GameObject* lobby = ManagerScene::CreateSceneController(ManagerScene::MenuTemplate, true);
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::CLOSE_MENU), 1u);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_MENU);
    EXPECT_EQ(ManagerScene::CurSceneController(), nullptr);
    // Ending the controller must also remove its listeners; one left behind could be called for an
    // object that is gone.
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::CLOSE_MENU), 0u);
    EXPECT_EQ(UnsafeMsgCenter::Instance().ListenerCount(MessageDefine::Msg_LoadingUIExitOver), 0u);
}

TEST_F(SceneControllerTest, AModeControllerLoadsUnderLoadingPlaysAfterItAndEndsOnItsCloseMessage) {
    MessageLog log({MessageDefine::Msg_SingleGameLoadOver});
    // A lobby is running first, so the mode is entered from it as its replacement.
    ManagerScene::CreateSceneController(ManagerScene::MenuTemplate, true);
    Frame();
    engine::GameObject* go = ManagerScene::EnterGameMode(ManagerScene::OneVsOneTemplate);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->parent(), ManagerScene::CurScene()->gameObject());
    auto* mode = go->GetComponent<GameModeController>();
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->Loaded());
    ASSERT_TRUE(RunUntil([&] { return mode->Loaded(); }, 2));
    // Loaded and Playing are separate stages: at this point the content is ready but the loading
    // window still covers it, and play starts once that has gone.
    EXPECT_TRUE(Entered(UIWindowName::Loading));
    ASSERT_TRUE(RunUntil([&] { return mode->Playing(); }, 6));
    EXPECT_FALSE(Showing(UIWindowName::Loading));

    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_SINGLE);
    EXPECT_TRUE(go->IsAlive()) << "a duel ends only on its own close message";
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::CLOSE_ONEVSONE);
    EXPECT_FALSE(go->IsAlive());
    EXPECT_EQ(ManagerScene::CurSceneController(), nullptr);
}

TEST_F(SceneControllerTest, MakingAControllerWhileAnotherStillRunsEndsTheOtherOne) {
    engine::GameObject* first = ManagerScene::CreateSceneController(ManagerScene::WifiTemplate, true);
    ASSERT_NE(first, nullptr);
    // Capturing starts after the first controller is made, so the message found belongs to the
    // second creation.
    engine::LogCapture cap;
    engine::GameObject* second = ManagerScene::CreateSceneController(ManagerScene::MenuTemplate, false);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_TRUE(cap.Contains("was still running"));
    EXPECT_EQ(ManagerScene::CurSceneController(), second);
}

TEST_F(SceneControllerTest, AMissingTemplateGivesNoController) {
    // A template that cannot be found must give null and a log entry, not a half-made controller.
    engine::LogCapture cap;
    EXPECT_EQ(ManagerScene::CreateSceneController("prefab/gamelogic/Nothing", true), nullptr);
    EXPECT_TRUE(cap.Contains("Null ref"));
}

}  // namespace
