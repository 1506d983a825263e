/*
 * Gives the platform tests a fixture that clears the static platform state on both sides of a
 * test, inside the base fixture's own setup and teardown. Tests that touch per-user records call
 * LoggedIn first.
 */
#pragma once
// A fresh player (fresh folder, preferences, clock and singletons) with the platform stand-ins emptied.
#include <string>

#include "data/PlayerDataTestSupport.h"
#include "net/HttpNetWork.h"
#include "platform/AdsService.h"
#include "platform/InterstitialController.h"
#include "platform/LocalNotifications.h"
#include "platform/LoginPlatform.h"
#include "platform/SDKManager.h"

class PlatformTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        ResetPlatform();
    }
    void TearDown() override {
        ResetPlatform();
        PlayerDataTest::TearDown();
    }
    static void ResetPlatform() {
        SDKManager::ResetForTests();
        AdsService::Reset();
        LocalNotifications::Reset();
        LoginPlatform::ResetForTests();
        HttpNetWork::ResetForTests();
        InterstitialController::ResetForTests();
    }
    // A logged-in player whose per-user records are loaded.
    static UserData* LoggedIn(const std::string& userId = "u42") {
        UserData* user = User();
        // ASSERT_TRUE would not compile in a function that returns a value, so a refused login
        // answer is recorded as a failure and the test runs on.
        EXPECT_TRUE(user->JsonToUserData(LoginAnswer({{"user_id", userId}})));
        HttpNetWork::isLogin = true;
        return user;
    }
    static SDKManager* Bridge() { return SDKManager::GetInstance(); }
};
