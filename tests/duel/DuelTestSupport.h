/*
 * Sets up a complete duel environment for each test and supplies the helpers that drive it frame
 * by frame. SetUp first resets the static duel state, then loads the data and creates the
 * managers, the window root and the scene, and last registers the message counters. Tests enter a
 * match through EnterAndStart, move it on with StepUntil, RunFor or Away, and look at it through
 * Game, Hud and Count. The clocks and the managers are shared by the whole process, which is why
 * TearDown resets them again.
 */
#pragma once
// Duels played end to end: a fresh player with the shipped configuration, the window manager with the
// game's window table, a scene root, the resource answers and the clocks of the time manager; helpers that
// enter a duel, step frames and count messages.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "data/GameData.h"
#include "data/PlayerDataTestSupport.h"
#include "data/UserData.h"
#include "duel/OneVsOneGame.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/OneVsOneGameWindow.h"
#include "duel/RealPVPGameData.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "gameplay/GameShare.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/LoadResJason.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "duel/DuelBot.h"
#include "support/WindowQueries.h"

class DuelPlayTest : public PlayerDataTest, protected WindowQueries {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        PlayerDataTest::SetUp();
        // Keeps web requests on the local machine, so a test cannot reach a real server. TearDown
        // lifts the limit.
        engine::WebRequest::SetLoopbackOnly(true);
        // Runs here as well as in TearDown, so that a test starts clean even after one from
        // another fixture changed the same statics.
        ResetDuel();
        GameData::GetInstance()->GetData();
        UserData::GetInstance()->user_id = "7007";
        engine::GameObject::Create("LoadResJason")->AddComponent<LoadResJason>();
        engine::GameObject::Create("TimeManager")->AddComponent<TimeManager>();
        UIManager::BuildUIRoot();
        ManagerScene::SetCurScene(engine::GameObject::Create("Scene")->transform());
        for (const char* id :
             {MessageDefine::Msg_ShowTurnAnim, MessageDefine::Msg_SetChange, MessageDefine::Msg_ScreenBlink,
              MessageDefine::Msg_StopCount, MessageDefine::Msg_ShowScoreAnim, MessageDefine::Msg_BreakConnect,
              MessageDefine::Msg_ShowShootOffAnim, MessageDefine::CLOSE_ONEVSONE})
            Record(id);
    }
    void TearDown() override {
        ResetDuel();
        engine::WebRequest::SetLoopbackOnly(false);
        PlayerDataTest::TearDown();
    }
    static void ResetDuel() {
        SDKManager::ResetForTests();
        HttpNetWork::ResetForTests();
        ManagerScene::ResetForTests();
        RealPVPGameData::ResetForTests();
        TimeManager::ResetForTests();
        // Leaves no opening seat chosen from an earlier test.
        OneVsOneGame::openingSeat.reset();
        GameShare::CurMode = 1;
        engine::LocalizationManager::ResetForTests();
        engine::Screen::SetSize(1080, 1920);
        // A test may leave slow motion on, as the emoji bubble's test does with 0.1, and every
        // later test would then run at that speed.
        engine::Time::SetTimeScale(1.0f);
    }

    // Counts the messages of an id, and keeps the last bool payload.
    void Record(const std::string& id) {
        // Starts the count at zero, so recording an id also discards what was counted for it
        // before.
        counts_[id] = 0;
        UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [this, id](const MsgData& d) {
                                                 ++counts_[id];
                                                 // The pointer form of any_cast gives null for
                                                 // another payload type instead of throwing, so
                                                 // messages without a bool are counted and leave
                                                 // lastBool_ alone.
                                                 if (const bool* b = std::any_cast<bool>(&d)) lastBool_[id] = *b;
                                             }));
    }
    // An id that was not passed to Record reads as 0, so a forgotten Record looks the same as a
    // message that was not sent.
    int Count(const std::string& id) { return counts_[id]; }

    // Null while there is no scene controller or it carries no duel, which lets wait conditions
    // call this before the match exists.
    static OneVsOneGame* Game() {
        engine::GameObject* go = ManagerScene::CurSceneController();
        return go ? go->GetComponent<OneVsOneGame>() : nullptr;
    }
    static OneVsOneGameWindow* Hud() { return Win<OneVsOneGameWindow>(UIWindowName::OneVsOneGame); }

    // The condition is tested before each step, so one that already holds costs no frame. The
    // limit is counted in steps of 1/60 s, not on the wall clock.
    static bool StepUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            engine::Engine::Step(kStep);
        }
        // Tested once more, because the last step may have been the one that fulfilled it.
        return done();
    }
    static void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += kStep) engine::Engine::Step(kStep);
    }
    // Enters the duel and runs until the first turn's clock runs.
    static void EnterAndStart(int arena, int recording, int seat) {
        // ASSERT leaves this helper but not the calling test, which goes on unless it checks
        // HasFatalFailure itself.
        ASSERT_TRUE(DuelBot::Enter(arena, recording, seat));
        ASSERT_TRUE(StepUntil([] { return Game() && Game()->startCount; }, 30.0f)) << "the first turn never began";
    }
    // The app in the background for that many seconds: the clocks move on, no frames run.
    static void Away(int seconds) {
        // Focus is lost before the pause and comes back after it, so the two pairs are nested.
        engine::Engine::SendApplicationFocus(false);
        engine::Engine::SendApplicationPause(true);
        engine::Time::PassRealtime(seconds);
        // This clock counts milliseconds while the one above takes seconds: 20 becomes 20000. The
        // cast comes before the multiplication so that it is done in 64 bits.
        engine::Clock::Advance(static_cast<int64_t>(seconds) * 1000);
        engine::Engine::SendApplicationPause(false);
        engine::Engine::SendApplicationFocus(true);
    }

    std::map<std::string, int> counts_;
    std::map<std::string, bool> lastBool_;
};
