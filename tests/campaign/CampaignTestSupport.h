/*
 * Prepares a campaign window test and supplies the helpers that drive it. SetUp builds on the
 * general window fixture: static state is reset first, then the storage folder is set, the data is
 * loaded and the windows are registered. Tests open windows through OpenWindow, which runs frames
 * until the entry has ended, press buttons by child name, and follow messages with Listen and
 * Send. TearDown drops the listeners before anything they refer to goes away.
 */
#pragma once
// A fresh persistent folder with the shipped configuration and a level progress fixture, the player data,
// and a window table with the campaign windows and probes for the windows they open.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "campaign/CampaignVideo.h"
#include "campaign/MapWindow.h"
#include "campaign/SingleGameConfig.h"
#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/GameShare.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/GameUtil.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"
#include "support/TempDir.h"

// Base for the campaign window tests. The helpers that wait do so by running frames and give up
// after a time limit, so a window that never arrives fails the check instead of hanging the test.
class CampaignTest : public WindowTest {
protected:
    // Newest level 6; stars 3, 2, 1, 0, 3 on levels 1 to 5.
    static constexpr const char* kProgress = "6!1,3;2,2;3,1;4,0;5,3;6,0";

    void SetUp() override {
        WindowTest::SetUp();
        dir_ = test_support::MakeTempDir("campaign_test");
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        // Set after ResetAll, which resets engine::Application, and before the data is loaded, so
        // that loading and saving use this test's own folder.
        engine::Application::SetPersistentDataPath(dir_.string());
        GameData* game = GameData::GetInstance();
        game->GetData();
        ASSERT_TRUE(game->ConvertStringToLevels(kProgress));
        UserData::GetInstance()->SetCash(1000, true);

        // These windows are built from their default paths and so run their real code, while the
        // ones in the next loop are probes that only show whether they were opened.
        for (UIWindowName id : {UIWindowName::Map, UIWindowName::LevelInfo, UIWindowName::SingleMoreArrow,
                                UIWindowName::SingleWinMoreArrow, UIWindowName::BuyAim, UIWindowName::OpenBox,
                                UIWindowName::TipsSingleButton, UIWindowName::TipsDoubleButton,
                                UIWindowName::Waiting, UIWindowName::Loading})
            Route(id, WindowRegistry::DefaultPath(id));
        for (UIWindowName id :
             {UIWindowName::Home, UIWindowName::RandomGift, UIWindowName::SingleLose, UIWindowName::SingleWin,
              UIWindowName::CashNotEnough, UIWindowName::SingleGame})
            Probe(id, {UIWindowLayer::Pop});
    }
    void TearDown() override {
        // The listeners hold references into heard_ and to the fixture, so they must be gone
        // before either is destroyed.
        UnsafeMsgCenter::Instance().Dispose();
        WindowTest::TearDown();
        ResetAll();
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        HttpNetWork::isLogin = false;
        GameShare::CurMode = 1;
        SDKManager::videoPos = "coin";
        MapWindow::verPos = -999.0f;
        MapWindow::GotoLevel = 0;
        // The rules singleton lives on from test to test, so its run state is put back field by
        // field.
        SingleGameConfig* rules = SingleGameConfig::GetInstance();
        rules->HaveAim = false;
        rules->HitNum = 0;
        rules->TotalBull = 0;
        rules->CurData = LevelData();
        rules->data = LevelData();
        SingleGameConfig::config.reset();
        SingleGameConfig::nextConfig.reset();
    }

    // Counts the messages of an id (and keeps the last payload).
    struct Heard {
        int count = 0;
        std::any last;
    };
    // Registered once per id until ForgetMessages.
    Heard& Listen(const std::string& id) {
        // A second call for the same id returns the existing counter with its count so far; it
        // does not start again from zero.
        if (auto it = heard_.find(id); it != heard_.end()) return it->second;
        // A std::map never moves its entries when others are added, so the listener may keep this
        // reference while more ids are registered.
        Heard& h = heard_[id];
        UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [&h](const MsgData& d) {
                                                 ++h.count;
                                                 h.last = d;
                                             }));
        return h;
    }
    // Drops every listener (the windows' too) and what was heard.
    void ForgetMessages() {
        // Listeners go first because they write into the entries cleared next. References returned
        // earlier by Listen are no longer valid afterwards and must be asked for again.
        UnsafeMsgCenter::Instance().Dispose();
        heard_.clear();
    }
    static void Send(const std::string& id, const MsgData& data = MsgData()) {
        UnsafeMsgCenter::Instance().RunListener(id, data);
    }

    // Shows the window and runs frames until it has fully entered.
    template <class T>
    T* OpenWindow(UIWindowName id, std::function<void(T*)> setUp = nullptr) {
        ui()->Show(id, true, [setUp](BaseWindow* w) {
            if (setUp) setUp(static_cast<T*>(w));
        });
        // The window is looked up on each pass because it may not exist yet in the first frames. A
        // timeout is recorded as a failure and the lookup result is still returned, so it can be
        // null.
        EXPECT_TRUE(RunUntil([&] { return Win<T>(id) && Win<T>(id)->CurState() == UIWindowState::DidEnter; }))
            << ToString(id);
        return Win<T>(id);
    }
    bool Showing(UIWindowName id) const { return ui()->IsWindowInShowing(id); }
    // Runs frames until the window has entered (true) or `seconds` have gone by.
    bool Entered(UIWindowName id, float seconds = 5.0f) {
        return RunUntil(
            [&] { return Win<BaseWindow>(id) && Win<BaseWindow>(id)->CurState() == UIWindowState::DidEnter; },
            seconds);
    }
    // Runs frames until the window's close has ended (it is then cached, destroyed or never was).
    bool Gone(UIWindowName id, float seconds = 5.0f) {
        return RunUntil(
            [&] {
                // Looked up afresh each frame, since closing may destroy the window and leave an
                // older pointer dangling.
                BaseWindow* w = Win<BaseWindow>(id);
                return !Showing(id) && (!w || w->CurState() == UIWindowState::None);
            },
            seconds);
    }

    static engine::GameObject* Child(BaseWindow* w, const std::string& name) {
        return GameUtil::FindChild(w->gameObject(), name);
    }
    static void Press(BaseWindow* w, const std::string& button) {
        engine::GameObject* go = Child(w, button);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<engine::Button>()->Press();
    }
    static std::string TextOf(BaseWindow* w, const std::string& name) {
        engine::GameObject* go = Child(w, name);
        // The marker tells a missing child, or one without a Text, from a text that is present but
        // blank.
        return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text() : "<none>";
    }

    std::filesystem::path dir_;
    std::map<std::string, Heard> heard_;
};
