#pragma once
// Levels played end to end: a fresh player with the shipped configuration (levels and equipment), the window
// manager and a scene root, and helpers that enter a campaign level or the tutorial and shoot arrows with
// injected touches.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "campaign/CampaignVideo.h"
#include "campaign/GuideGame.h"
#include "campaign/GuideWindow.h"
#include "campaign/MapWindow.h"
#include "campaign/SingleGame.h"
#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "data/PlayerDataTestSupport.h"
#include "data/UserData.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "gameplay/GameShare.h"
#include "gameplay/SingleHeroContrl.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/WindowQueries.h"

class LevelPlayTest : public PlayerDataTest, protected WindowQueries {
protected:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr engine::Vector2 kPlayPoint{540.0f, 960.0f};

    void SetUp() override {
        PlayerDataTest::SetUp();
        engine::WebRequest::SetLoopbackOnly(true);
        ResetCampaign();
        GameData::GetInstance()->GetData();
        UIManager::BuildUIRoot();
        ManagerScene::SetCurScene(engine::GameObject::Create("Scene")->transform());
        Record(MessageDefine::Msg_Ready);
        Record(MessageDefine::Msg_UploadLevel);
        Record(MessageDefine::Msg_TaskComplte);
    }
    void TearDown() override {
        ResetCampaign();
        engine::WebRequest::SetLoopbackOnly(false);
        PlayerDataTest::TearDown();
    }
    static void ResetCampaign() {
        SDKManager::ResetForTests();
        HttpNetWork::ResetForTests();
        ManagerScene::ResetForTests();
        SingleGameConfig::ResetForTests();
        SingleGame::inVideo = false;
        GuideWindow::step = 0;
        MapWindow::GotoLevel = 0;
        GameShare::CurMode = 1;
        engine::LocalizationManager::ResetForTests();
        engine::Screen::SetSize(1080, 1920);
        engine::Time::SetTimeScale(1.0f);
    }

    // Counts the messages of an id.
    void Record(const std::string& id) {
        counts_[id] = 0;
        UnsafeMsgCenter::Instance().Register(id,
                                             funmsg(this, id, [this, id](const MsgData&) { ++counts_[id]; }));
    }
    int Count(const std::string& id) { return counts_[id]; }

    static bool StepUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            engine::Engine::Step(kStep);
        }
        return done();
    }
    // Frames until `done`, waiting on sockets while requests are in flight (never on a timer).
    static bool RunUntilNet(const std::function<bool()>& done, float seconds = 10.0f) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            engine::WebRequest::WaitForActivity(engine::WebRequest::InFlightCount() ? 5 : 0);
            engine::Engine::Step(kStep);
        }
        return done();
    }
    static void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine::Engine::Step(kStep);
    }

    // What the level info window's Play does.
    static void EnterLevel(int level) {
        SingleGameConfig::config = GameData::GetInstance()->LevelDic[level];
        ManagerScene::EnterGameMode(ManagerScene::SingleTemplate, false);
    }
    static SingleGame* Level() {
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go ? go->GetComponent<SingleGame>() : nullptr;
    }
    static GuideGame* Guide() {
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go ? go->GetComponent<GuideGame>() : nullptr;
    }
    static SingleGameConfig& Rules() { return *SingleGameConfig::GetInstance(); }

    // Enters the level and runs until its HUD has fully entered.
    static void PlayLevel(int level) {
        EnterLevel(level);
        ASSERT_TRUE(StepUntil([] { return Entered(UIWindowName::SingleGame); })) << "the HUD never entered";
    }

    // One arrow: press on the play area, hold until the view is on the sight, move the finger by `drag`,
    // release, and run until the camera is back ("Msg_Ready"). The shooter is that of the running mode.
    bool Shoot(SingleHeroContrl* shooter, engine::Vector2 drag = {}) {
        const int before = Count(MessageDefine::Msg_Ready);
        engine::Input::InjectTouch(0, engine::TouchPhase::Began, kPlayPoint);
        if (!StepUntil([shooter] { return shooter->cameraFollowPos; }, 10.0f)) return false;
        engine::Vector2 at = kPlayPoint + drag;
        if (drag != engine::Vector2::zero()) {
            engine::Input::InjectTouch(0, engine::TouchPhase::Moved, at);
            RunFor(0.5f);
        }
        engine::Input::InjectTouch(0, engine::TouchPhase::Ended, at);
        return StepUntil([&] { return Count(MessageDefine::Msg_Ready) > before; }, 15.0f);
    }
    bool ShootLevel(engine::Vector2 drag = {}) {
        SingleGame* game = Level();
        return game && game->contrl.Get() && Shoot(game->contrl.Get(), drag);
    }

    // A drag far to the side: the arrow misses the target.
    static constexpr engine::Vector2 kMissDrag{1000.0f, 0.0f};

    std::map<std::string, int> counts_;
};
