/*
 * Drives the server selection window in a real UI root and checks what a choice changes: the
 * address requests go to, the ad networks listed for testing, and the window that follows on
 * enter. Tests that need the window store their settings first and then call Open(). The chosen
 * address, the pools and their counts are static members of the window class, so they do not
 * belong to one window, and the base fixture resets that class before and after a test.
 */
#include "net/SelectServiceWindow.h"

#include <gtest/gtest.h>

#include "net/NetTestSupport.h"
#include "shell/ResourcesManager.h"
#include "shell/UIManager.h"

namespace {

class SelectServiceWindowTest : public NetTest {
protected:
    void SetUp() override {
        // The base set-up goes first: it clears the settings and stores the fake server's address,
        // and the UI root is then built on that state.
        NetTest::SetUp();
        ResourcesManager::RemoveAll();
        ui = UIManager::BuildUIRoot();
    }
    SelectServiceWindow* Open() {
        ui->Show(UIWindowName::SelectService, false);
        // The window is looked up after thirty frames, not straight after Show. The cast gives
        // null if the window is absent or of another type, so callers assert on the result.
        Frames(30);
        return dynamic_cast<SelectServiceWindow*>(ui->GetWindow(UIWindowName::SelectService));
    }
    // The ad panel's toggle of a network in the rewarded or the interstitial list.
    static engine::Toggle* Selector(SelectServiceWindow* w, const char* list, const char* network) {
        // The list name and the network form a path below the panel, such as "rewarded/admob"; a
        // path that does not exist gives null.
        engine::Transform* t = w->AdPanel->transform()->Find(std::string(list) + "/" + network);
        return t ? t->gameObject()->GetComponent<engine::Toggle>() : nullptr;
    }

    UIManager* ui = nullptr;
};

}  // namespace

TEST_F(SelectServiceWindowTest, WithoutAChoiceRequestsGoToTheProductionAddress) {
    EXPECT_EQ(HttpNetWork::ServerBaseUrl(), server.baseUrl());
    // With the setting gone the built-in address must come back, which shows that the value above
    // came from the setting.
    engine::Settings::ResetForTests();
    EXPECT_EQ(HttpNetWork::ServerBaseUrl(), "https://game.example.com/Vantoril/");
}

TEST_F(SelectServiceWindowTest, ChosenServerReceivesEveryRequest) {
    // This address points to port 1 instead of the fake server, so a heartbeat that ignored the
    // choice could not raise the count at the end.
    engine::Settings::Set("server_base_url", "http://127.0.0.1:1/Vantoril/");
    engine::Settings::Set("server_url_test", server.baseUrl());
    SelectServiceWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ips[1], server.baseUrl());
    // Setting the value from code has to run the change handler: index 1 picks ips[1], and the
    // static ip takes it without a call to OnClickEnter.
    w->btnDrop->SetValue(1);
    EXPECT_EQ(SelectServiceWindow::ip, server.baseUrl());

    std::optional<NetResponse> got;
    HttpNetWork::GetInstance()->HeartBeat(NetCallback(this, [&got](NetResponse r) { got = std::move(r); }));
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_FALSE(got->IsError);
    EXPECT_EQ(Requests("heartbeat"), 1u);
}

TEST_F(SelectServiceWindowTest, AddressesAreUsedAsConfiguredOnEveryPlatform) {
    engine::Settings::Set("server_base_url", "https://prod.example.com/Vantoril/");
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::LinuxPlayer}) {
        engine::Application::SetPlatform(platform);
        auto ips = SelectServiceWindow::ServerAddresses();
        EXPECT_EQ(ips[2], "https://prod.example.com/Vantoril/");
        // Request names are appended straight to the address, as in "/Vantoril/heartbeat", so the
        // closing slash has to be there.
        for (const std::string& address : ips) EXPECT_TRUE(address.ends_with("/Vantoril/")) << address;
    }
}

TEST_F(SelectServiceWindowTest, AdSelectorsBuildTheTestPoolsOnEnter) {
    SelectServiceWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SelectServiceWindow::TestAdNum, 8);
    EXPECT_EQ(w->ads.size(), 8u);
    EXPECT_EQ(w->ads.front(), "test_adsservice");
    EXPECT_EQ(w->Intertitials.back(), "intertitial_tapjoy");

    w->OnClickAdSetting();
    EXPECT_TRUE(w->AdPanel->activeSelf());
    for (const char* network : SelectServiceWindow::kAdNetworks) {
        engine::Toggle* t = Selector(w, "rewarded", network);
        ASSERT_NE(t, nullptr) << network;
        t->SetIsOn(false);
    }
    EXPECT_TRUE(w->ads.empty());
    // Off and on again puts admob back once; the direct call then meets an entry that is already
    // listed and must not add a second.
    engine::Toggle* admob = Selector(w, "intertitial", "admob");
    admob->SetIsOn(false);
    admob->SetIsOn(true);
    w->Add2IntertitialAds("admob");
    EXPECT_EQ(std::count(w->Intertitials.begin(), w->Intertitials.end(), "intertitial_admob"), 1)
        << "a network is listed once however often it is switched on";
    w->OnClickCloseSetting();
    EXPECT_FALSE(w->AdPanel->activeSelf());

    w->toggle->SetIsOn(true);
    EXPECT_TRUE(SelectServiceWindow::ForceEvent);
    w->OnClickEnter();
    EXPECT_TRUE(SelectServiceWindow::PoolAdunitMap.empty());
    // An empty rewarded list gives -1, not 0, while the eight interstitial networks give 8.
    EXPECT_EQ(SelectServiceWindow::TestAdNum, -1);
    // The size is asserted before the lookup because operator[] would itself add a missing key.
    ASSERT_EQ(SelectServiceWindow::IntertitialPoolAdunitMap.size(), 8u);
    EXPECT_EQ(SelectServiceWindow::IntertitialPoolAdunitMap["intertitial_1"],
              std::vector<std::string>{"intertitial_adsservice"});
    EXPECT_EQ(SelectServiceWindow::TestIntertitialNum, 8);
}

TEST_F(SelectServiceWindowTest, EnterContinuesToTheLoginOrOnTolvaToTheHealthNotice) {
    for (const char* channel : {"GooglePlay", "TOLVA"}) {
        SCOPED_TRACE(channel);
        // The second pass expects no load of LoginWindow although the first pass loaded it, so
        // engine, resources and game data start afresh for each channel. The UI root from SetUp is
        // replaced for the same reason.
        engine::Engine::Reset();
        ResourcesManager::RemoveAll();
        GameData::ResetForTests();
        engine::Settings::Set("project_channel", channel);
        ui = UIManager::BuildUIRoot();
        SelectServiceWindow* w = Open();
        ASSERT_NE(w, nullptr);
        w->OnClickEnter();
        Frames(60);
        EXPECT_FALSE(ui->IsWindowInShowing(UIWindowName::SelectService));
        bool tolva = std::string(channel) == "TOLVA";
        EXPECT_EQ(engine::Resources::LoadCount("UIWindow/HealthWindow") > 0, tolva);
        EXPECT_EQ(engine::Resources::LoadCount("UIWindow/LoginWindow") > 0, !tolva);
    }
}
