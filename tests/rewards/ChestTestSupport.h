/*
 * Prepares the common ground for the chest tests and cleans it up again. SetUp resets process-wide
 * state, points the data path at a temporary folder, loads the game data and registers the windows
 * before building the UI. Tests then open windows with ShowAndEnter and count messages with Hear.
 * TearDown drops the listeners first, since they refer to this object.
 */
#pragma once
// A fresh persistent folder with the shipped configuration, a logged-in player with cash and coins, the
// chest windows routed to their templates (and probes for the ones they only open), and a counter of the
// messages a test asks for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <map>
#include <string>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCache.h"
#include "shell/GameUtil.h"
#include "shell/LoadResJason.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"
#include "support/TempDir.h"

class ChestTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir_ = test_support::MakeTempDir("chest_test");
        // A failed assertion leaves SetUp here, before the data path is pointed at an empty name.
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        GameData::GetInstance()->GetData();
        // The resource answers the device-side chests read.
        engine::GameObject::Create("resourceAnswers")->AddComponent<LoadResJason>();
        // The tests compare against these literal amounts, so changing either one changes many
        // expectations.
        UserData::GetInstance()->SetCash(100, true);
        UserData::GetInstance()->SetCoin(1000, true);
        for (UIWindowName id : {UIWindowName::OpenBox, UIWindowName::SlotsInfo, UIWindowName::QuickOpen,
                                UIWindowName::GetItem, UIWindowName::GetReward, UIWindowName::FlyBox,
                                UIWindowName::DeeplinkReward, UIWindowName::TipsSingleButton,
                                UIWindowName::TipsDoubleButton, UIWindowName::Waiting, UIWindowName::OpenBatchBox,
                                UIWindowName::RandomGift, UIWindowName::HalloweenPackInfo})
            Route(id, WindowRegistry::DefaultPath(id));
        for (UIWindowName id : {UIWindowName::FloatCash, UIWindowName::GotoCashShop})
            Probe(id, {UIWindowLayer::Pop});
        Build();
    }
    void TearDown() override {
        UnsafeMsgCenter::Instance().Dispose();
        WindowTest::TearDown();
        ResetAll();
        test_support::RemoveTempDir(dir_);
    }
    // Runs both before and after a test, so neither leftovers from earlier tests nor this one's
    // own leak through the singletons.
    static void ResetAll() {
        ResetProcessState();
        TimeManager::SetCardTimeMoment = 0;
        HttpNetWork::isLogin = false;
        SDKManager::videoPos = "coin";
    }

    struct Heard {
        int count = 0;
        std::any last;
    };
    // Asking again for the same id returns the same counter without a second listener, so nothing
    // is counted twice. References stay valid because std::map does not move its elements on
    // insertion.
    Heard& Hear(const std::string& id) {
        if (auto it = heard_.find(id); it != heard_.end()) return it->second;
        Heard& h = heard_[id];
        UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [&h](const MsgData& d) {
                                                 ++h.count;
                                                 h.last = d;
                                             }));
        return h;
    }

    // Waits until the window has entered and returns it. A timeout is only recorded as a failure
    // and the result may be null, so callers assert on it.
    template <class W>
    W* ShowAndEnter(UIWindowName id, std::function<void(W*)> setUp) {
        ui()->Show(id, true, [setUp](BaseWindow* w) {
            if (auto* typed = dynamic_cast<W*>(w); typed && setUp) setUp(typed);
        });
        W* w = nullptr;
        EXPECT_TRUE(RunUntil([&] {
            w = Win<W>(id);
            return w && w->CurState() == UIWindowState::DidEnter;
        }));
        return w;
    }

    static void Press(engine::Component* under, const std::string& name) {
        engine::GameObject* go = GameUtil::FindChild(under->gameObject(), name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::Button>()->Press();
    }
    // A missing child gives a readable text instead of a crash, so the comparison fails with its
    // name.
    static std::string TextOf(engine::Component* under, const std::string& name) {
        engine::GameObject* go = GameUtil::FindChild(under->gameObject(), name);
        return go ? go->GetComponent<engine::Text>()->text() : "<missing " + name + ">";
    }

    std::filesystem::path dir_;
    // The listeners write into these entries, so they must be disposed of before the map goes.
    std::map<std::string, Heard> heard_;
};
