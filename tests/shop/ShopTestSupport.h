/*
 * Gives each shop test a fresh game with its own folder, player, server and windows, and clears
 * the process-wide state again afterwards. A test sets the server's replies, presses something in
 * a window or lets StorePays answer for the store, and then runs frames through Until, since
 * replies arrive over sockets between frames. Results are read back from three places that can
 * differ for a while: the windows, the list in memory through Pending, and the disk through
 * FileText. SetUp's order matters, because its reset wipes settings that later steps put in place.
 */
#pragma once
// A logged-in player "u1" with a fresh persistent folder, the shipped configuration, the fake game server
// as the server base address, the shop's real windows and probes for the windows they open.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/GameUtil.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"
#include "support/FakeGameServer.h"
#include "support/TempDir.h"

class ShopTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir_ = test_support::MakeTempDir("shop_test");
        ASSERT_FALSE(dir_.empty());
        // Must come before the folder and the server address are set, as it resets the Application
        // and Settings they are kept in.
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Settings::Set("server_base_url", server.baseUrl());
        engine::WebRequest::SetLoopbackOnly(true);
        GameData::GetInstance()->GetData();
        UserData* user = UserData::GetInstance();
        // The user id is part of the purchase file's name, so it is set before the two reads.
        user->user_id = "u1";
        user->ReadOderRecord();
        user->ReadPurchaseRecord();
        user->SetCash(100, true);
        user->SetCoin(1000, true);
        HttpNetWork::isLogin = true;
        for (UIWindowName id : {UIWindowName::AddCurrency, UIWindowName::TipsSingleButton,
                                UIWindowName::TipsDoubleButton, UIWindowName::Waiting,
                                UIWindowName::PurchaseRestore, UIWindowName::FloatCash,
                                UIWindowName::CashNotEnough, UIWindowName::GotoCashShop,
                                UIWindowName::GotoCoinShop, UIWindowName::LoseGift,
                                UIWindowName::GeneralGift, UIWindowName::SpecialGift, UIWindowName::HalloweenGift,
                                UIWindowName::PackInfo, UIWindowName::OpenBox})
            Route(id, WindowRegistry::DefaultPath(id));
        for (UIWindowName id : {UIWindowName::Contact}) Probe(id, {UIWindowLayer::Pop});
        // The item pop-up stands in at its own path: the shop looks for its template there.
        const std::string item = WindowRegistry::DefaultPath(UIWindowName::GetItem);
        WindowRegistry::Register(item, "GetItemWindow", [](engine::GameObject* root) {
            WindowFactory::MakeWindow<ProbeWindow>(root)->SetWindowLayer(UIWindowLayer::Pop);
        });
        registered_.push_back(item);
        Route(UIWindowName::GetItem, item);
        Build();
    }
    void TearDown() override {
        // Listeners registered by a test can capture the fixture, so they go before the windows
        // and the fixture do.
        UnsafeMsgCenter::Instance().Dispose();
        WindowTest::TearDown();
        ResetAll();
        engine::WebRequest::SetLoopbackOnly(false);
        engine::WebRequest::SetTimeoutClock({});
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        SDKManager::ResetForTests();
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        HomePage::shopGotoPage = ShopPageEnum::Normal;
        HomePage::ifShopGotoPos = ShopPageEnum::Normal;
    }

    // The store answers a purchase as the platform would.
    static void StorePays(const std::string& product, const std::string& order) {
        // The signature, order id and receipt go first: OnPaySuccess completes the payment, and
        // the record written then needs all three.
        SDKManager* sdk = SDKManager::GetInstance();
        sdk->OnPaySuccessSign("sig-" + order);
        sdk->OnPaySuccessOrder(order);
        sdk->OnPaySuccessJson(R"({"orderId":")" + order + R"("})");
        sdk->OnPaySuccess(product);
    }

    // Frames until `done`, waiting on the sockets between frames; bounded.
    template <class P>
    static bool Until(P done, float seconds = 10.0f) {
        // Time is counted in frames, not by the clock: 10 seconds are about 600 frames at 1/60.
        // The condition is tested before each frame and once more at the end, so one with side
        // effects must bear an extra call.
        for (float t = 0; t < seconds && !done(); t += 1.0f / 60.0f) {
            engine::WebRequest::WaitForActivity(5);
            Frame();
        }
        return done();
    }
    bool Showing(UIWindowName id) const { return ui()->IsWindowInShowing(id); }
    bool Entered(UIWindowName id, float seconds = 10.0f) {
        // Stricter than Showing: a window still on its way in does not count yet.
        return Until([&] { return Win<BaseWindow>(id) && Win<BaseWindow>(id)->CurState() == UIWindowState::DidEnter; },
                     seconds);
    }
    bool Gone(UIWindowName id, float seconds = 10.0f) {
        return Until([&] { return !Showing(id); }, seconds);
    }
    static engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
        return GameUtil::FindChild(root, name);
    }
    static std::string TextOf(engine::GameObject* root, const std::string& name) {
        engine::GameObject* go = Child(root, name);
        // The marker tells a missing child or text component from a text that is empty.
        return go && go->GetComponent<engine::Text>() ? go->GetComponent<engine::Text>()->text() : "<none>";
    }
    static void Press(engine::GameObject* root, const std::string& name) {
        engine::GameObject* go = Child(root, name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<engine::Button>()->Press();
    }
    // Lets every currency and item pop-up showing or queued run to its end.
    void DrainPopUps(float seconds = 20.0f) {
        // The result is not used, so pop-ups still in view when the time is up do not fail the
        // test here.
        Until([&] { return !Showing(UIWindowName::AddCurrency) && !Showing(UIWindowName::GetItem); }, seconds);
        Frames(5);
    }
    // What the disk holds once the queued writes (a grant's background commit) have landed.
    std::string FileText() const {
        engine::File::FlushBackgroundWrites();
        // A file that does not exist reads as an empty text.
        std::ifstream in(dir_ / "purchase_u1.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts the list in memory, which says nothing about the disk.
    size_t Pending() const { return UserData::GetInstance()->purchaseRecordList->list.size(); }

    FakeGameServer server;
    std::filesystem::path dir_;
};
