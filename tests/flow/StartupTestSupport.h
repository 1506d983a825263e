#pragma once
// A fresh player and a fresh start-up scene per test: the start-up object with `starter`, the real window
// templates and table, and the state the login flow leaves behind reset.
#include <gtest/gtest.h>

#include <string>

#include "data/PlayerDataTestSupport.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "flow/LoginWindow.h"
#include "flow/starter.h"
#include "gameplay/GameShare.h"
#include "home/HomeWindow.h"
#include "home/LobbyWindow.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/ManagerScene.h"
#include "flow/StartupScene.h"
#include "shell/UIManager.h"
#include "support/WindowQueries.h"

class StartupTest : public PlayerDataTest, protected WindowQueries {
protected:
    static constexpr const char* kUser = "10001";

    void SetUp() override {
        PlayerDataTest::SetUp();
        ResetShell();
        engine::WebRequest::SetLoopbackOnly(true);
        // A login answer without a country, as a local login gives: the nation is the player's choice.
        engine::Resources::Register(
            "json/login",
            std::make_shared<engine::TextAsset>(
                "login", LoginAnswer({{"user_id", kUser}, {"country", nullptr}, {"ladder_current", -1}})));
    }
    void TearDown() override {
        engine::Resources::Unregister("json/login");
        ResetShell();
        engine::WebRequest::SetLoopbackOnly(false);
        PlayerDataTest::TearDown();
    }
    static void ResetShell() {
        SDKManager::ResetForTests();
        HttpNetWork::ResetForTests();
        ManagerScene::ResetForTests();
        LoginWindow::firstLogin = true;
        LobbyWindow::canTouch = true;
        HomeWindow::willGoto = HomePageEnum::Match;
        OneVsOneGameConfig::challenge_id.clear();
        OneVsOneGameConfig::battleData = nullptr;
        GameShare::CurMode = 1;
        engine::LocalizationManager::ResetForTests();
        engine::Screen::SetSize(1080, 1920);
        engine::Time::SetTimeScale(1.0f);
    }

    // The start-up scene as the game makes it (StartupScene.h).
    starter* Boot() {
        starter_ = StartupScene::Build()->GetComponent<starter>();
        return starter_;
    }
    // A player who has accepted the agreement, chosen a nation and, when `guideDone`, finished the tutorial.
    static void Returning(bool guideDone) {
        engine::PlayerPrefs::SetInt("firstinstall", 0);
        engine::PlayerPrefs::SetString("nation", "DE");
        if (guideDone) engine::PlayerPrefs::SetInt("CompleteGuide", 1);
    }

    // Frames of 1/60 s until `done` holds (at most `seconds` of game time); waits on sockets, not on a timer.
    template <class F>
    static bool RunUntil(F done, float seconds = 10.0f) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            if (done()) return true;
            engine::WebRequest::WaitForActivity(engine::WebRequest::InFlightCount() ? 5 : 0);
            Frame();
        }
        return done();
    }
    static void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) Frame();
    }

    starter* starter_ = nullptr;
};
