// The room browser in the game's window manager, over loopback: creating a room from its own echo, the
// wait for an echo that never comes, a failed creation given up, the checks before a join, and the cells
// of rooms heard and gone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <any>
#include <filesystem>
#include <string>
#include <thread>

#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flow/HttpNetWorkUserData.h"
#include "gameplay/GameShare.h"
#include "lan/HomeSearchWindow.h"
#include "lan/HttpServer.h"
#include "lan/RoomBroadcaster.h"
#include "lan/RoomCell.h"
#include "net/HttpNetWork.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"
#include "support/TempDir.h"

namespace {

int FreePort(int type) {
    int fd = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

class HomeSearchWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        dir_ = test_support::MakeTempDir("lan_window");
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        GameData::GetInstance()->GetData();
        udpPort = FreePort(SOCK_DGRAM);
        httpPort = FreePort(SOCK_STREAM);
        engine::Settings::Set("lan_udp_port", std::to_string(udpPort));
        engine::Settings::Set("lan_http_port", std::to_string(httpPort));
        engine::Settings::Set("lan_broadcast_addresses", "127.255.255.255");
        engine::Clock::SetFake(1'700'000'000'000);
        for (UIWindowName id : {UIWindowName::HomeSearch, UIWindowName::TipsSingleButton,
                                UIWindowName::TipsDoubleButton, UIWindowName::Waiting})
            Route(id, WindowRegistry::DefaultPath(id));
        for (UIWindowName id : {UIWindowName::Home, UIWindowName::Top}) Probe(id);
        Build();
    }
    void TearDown() override {
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_StopServer);
        UnsafeMsgCenter::Instance().Dispose();
        WindowTest::TearDown();
        ResetAll();
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        RealPVPGameData::ResetForTests();
        OneVsOneGameConfig::curEntry = EntryData();
        HomeSearchWindow::lastEnterIndex = 0;
        HomeSearchWindow::AutoCreateRoom = false;
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        engine::Clock::UseSystem();
        GameShare::CurMode = 1;
    }

    HomeSearchWindow* OpenBrowser() {
        ui()->Show(UIWindowName::HomeSearch);
        EXPECT_TRUE(RunUntil([&] {
            auto* w = Win<HomeSearchWindow>(UIWindowName::HomeSearch);
            return w && w->CurState() == UIWindowState::DidEnter;
        }));
        return Win<HomeSearchWindow>(UIWindowName::HomeSearch);
    }

    // Frames that also let the sockets and the other threads work.
    template <class F>
    static bool RunLive(F done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine::WebRequest::WaitForActivity(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return done();
    }

    static engine::GameObject* Child(BaseWindow* w, const std::string& name) {
        return GameUtil::FindChild(w->gameObject(), name);
    }
    static void Press(BaseWindow* w, const std::string& button) {
        engine::GameObject* go = Child(w, button);
        ASSERT_NE(go, nullptr) << button;
        go->GetComponent<engine::Button>()->Press();
    }
    static bool Active(BaseWindow* w, const std::string& name) {
        engine::GameObject* go = Child(w, name);
        return go && go->activeInHierarchy();
    }
    std::string TipText() {
        auto* tip = Win<TipsSingleButtonWindow>(UIWindowName::TipsSingleButton);
        return tip && ui()->IsWindowInShowing(UIWindowName::TipsSingleButton) ? tip->contentTxt->text() : "";
    }

    static room Advert(const std::string& id, int count, int bet, int entryId) {
        room r;
        r.show_id = "5555";
        r.count = count;
        r.bet = bet;
        r.entryName = "Forest Range";
        r.entryId = entryId;
        r.id = id;
        r.name = "Guest";
        r.created = true;
        r.ip = "http://127.0.0.1:" + std::to_string(1);
        return r;
    }

    std::filesystem::path dir_;
    int udpPort = 0;
    int httpPort = 0;
};

}  // namespace

TEST_F(HomeSearchWindowTest, CreatingARoomStartsTheHostServerFromTheOwnEchoAndShowsTheRoom) {
    HttpNetWork::isLogin = true;
    HomeSearchWindow* w = OpenBrowser();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GameShare::CurMode, 4);
    Press(w, "btnCreate");
    EXPECT_TRUE(Active(w, "betWindow"));
    Press(w, "btnRight");
    Frame();
    EXPECT_EQ(OneVsOneGameConfig::curEntry.id, 2);
    Press(w, "btnSure");
    Frame();
    EXPECT_TRUE(ui()->IsWindowInShowing(UIWindowName::Waiting));
    ASSERT_TRUE(RunLive([&] { return Active(w, "myroom"); }));
    EXPECT_EQ(HttpNetWork::localIP, "http://127.0.0.1:" + std::to_string(httpPort));
    EXPECT_TRUE(MyHttpServer::Instance().IsServing());
    EXPECT_EQ(MyHttpServer::Instance().address(), "127.0.0.1");
    EXPECT_EQ(RealPVPGameData::my_index, 1);
    ASSERT_TRUE(RealPVPGameData::selfData.has_value());
    EXPECT_EQ(RealPVPGameData::selfData->entry_id, 2);
    EXPECT_TRUE(w->my_room.created);
    EXPECT_TRUE(w->startBroadCast);
    EXPECT_FALSE(Active(w, "content"));
    EXPECT_EQ(HomeSearchWindow::lastEnterIndex, 1);

    // Leaving the room goes back to the list and stops the server.
    Press(w, "btnQuit");
    EXPECT_FALSE(MyHttpServer::Instance().IsServing());
    EXPECT_TRUE(Active(w, "content"));
    EXPECT_FALSE(w->startBroadCast);
}

TEST_F(HomeSearchWindowTest, AnEchoThatNeverComesEndsTheAttemptAfterFiveSecondsWithATip) {
    // Adverts to an address no datagram reaches.
    engine::Settings::Set("lan_broadcast_addresses", "240.0.0.1");
    HomeSearchWindow* w = OpenBrowser();
    Press(w, "btnCreate");  // not logged in: the room is made at once with the first step
    EXPECT_TRUE(w->isInMyRoom);
    ASSERT_TRUE(RunUntil([&] { return !w->isInMyRoom; }, 6.0f));
    EXPECT_TRUE(RunUntil([&] { return !TipText().empty(); }, 2.0f));
    EXPECT_EQ(TipText(), engine::LocalizationManager::GetTranslation("wifi_no_echo"));
    EXPECT_FALSE(ui()->IsWindowInShowing(UIWindowName::Waiting));
    EXPECT_FALSE(w->startBroadCast);
    EXPECT_FALSE(MyHttpServer::Instance().IsServing());
    EXPECT_TRUE(Active(w, "content"));
}

TEST_F(HomeSearchWindowTest, AFailedCreationGivenUpReturnsToTheListAndStopsTheServer) {
    // The host server cannot listen: its port is taken.
    int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(httpPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    HomeSearchWindow* w = OpenBrowser();
    Press(w, "btnCreate");
    ASSERT_TRUE(RunLive([&] { return ui()->IsWindowInShowing(UIWindowName::TipsDoubleButton); }, 1500));
    auto* tip = Win<TipsDoubleButtonWindow>(UIWindowName::TipsDoubleButton);
    ASSERT_TRUE(tip->OnClickLeftButton);
    tip->OnClickLeftButton();  // Cancel
    EXPECT_FALSE(w->isInMyRoom);
    EXPECT_FALSE(w->startBroadCast);
    EXPECT_TRUE(Active(w, "content"));
    EXPECT_FALSE(MyHttpServer::Instance().IsServing());
    close(taken);
}

TEST_F(HomeSearchWindowTest, AJoinIsRefusedWithoutARequestWhenTheAdvertSaysSo) {
    struct Case {
        const char* name;
        room advert;
        bool loggedIn;
        int64_t coins;
        const char* tip;  // the single-button tip, or "" for the login question
    };
    const Case cases[] = {
        {"a full room", Advert("a", 2, 0, 2), true, 1000, "room_full"},
        {"a stake without login", Advert("b", 1, 500, 2), false, 1000, ""},
        {"a stake above the balance", Advert("c", 1, 3000, 2), true, 2999, "You don't have enough coin!"},
        {"an arena this game does not have", Advert("d", 1, 0, 77), true, 1000, "room_not_exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpNetWork::isLogin = c.loggedIn;
        UserData::GetInstance()->SetCoin(c.coins, true);
        OpenBrowser();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_JoinRoom, std::any(c.advert));
        EXPECT_EQ(engine::WebRequest::InFlightCount(), 0u);
        EXPECT_EQ(HttpNetWork::localIP, "");
        EXPECT_EQ(RealPVPGameData::my_index, 2);
        if (std::string(c.tip).empty()) {
            EXPECT_TRUE(RunUntil([&] { return ui()->IsWindowInShowing(UIWindowName::TipsDoubleButton); }));
        } else {
            EXPECT_TRUE(RunUntil([&] { return !TipText().empty(); }));
            EXPECT_EQ(TipText(), engine::LocalizationManager::GetTranslation(c.tip));
        }
        ui()->CloseAllWindow(false, true);
        Frames(30);
    }
    // Equal coins are enough, and the joiner takes the advert's address and arena.
    HttpNetWork::isLogin = true;
    UserData::GetInstance()->SetCoin(3000, true);
    OpenBrowser();
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_JoinRoom, std::any(Advert("e", 1, 3000, 2)));
    EXPECT_EQ(HttpNetWork::localIP, "http://127.0.0.1:1");
    EXPECT_EQ(OneVsOneGameConfig::curEntry.id, 2);
    EXPECT_EQ(engine::WebRequest::InFlightCount(), 1u);
}

TEST_F(HomeSearchWindowTest, RoomsHeardGetACellAndLoseItThreeSecondsAfterTheirLastAdvert) {
    HomeSearchWindow* w = OpenBrowser();
    RoomBroadcaster other(udpPort);
    ASSERT_TRUE(other.Open());
    room advert = Advert("other-phone", 1, 500, 2);
    other.Send(advert.ToBytes());
    ASSERT_TRUE(RunLive([&] { return w->rooms.size() == 1; }, 200));
    Frames(2);
    RoomCell* cell = w->rooms[0];
    EXPECT_EQ(cell->roomData.ip, "http://127.0.0.1:" + std::to_string(httpPort));
    EXPECT_EQ(cell->owner->text(), engine::LocalizationManager::GetTranslation("room_number") + "5555");
    EXPECT_EQ(cell->playerCount->text(), "1/2");
    EXPECT_EQ(cell->bet->text(), engine::LocalizationManager::GetTranslation("ENTRY FEE:") + "500");
    EXPECT_FALSE(Active(w, "empty"));

    // A later advert refreshes the cell; silence for 3 s removes it.
    advert.count = 2;
    other.Send(advert.ToBytes());
    ASSERT_TRUE(RunLive([&] { return w->rooms.size() == 1 && w->rooms[0]->playerCount->text() == "2/2"; }, 200));
    engine::Clock::Advance(2000);
    Frames(70);
    EXPECT_EQ(w->rooms.size(), 1u);
    engine::Clock::Advance(1000);
    EXPECT_TRUE(RunUntil([&] { return w->rooms.empty(); }, 2.5f));
    EXPECT_TRUE(RunUntil([&] { return Active(w, "empty"); }, 1.5f));
}
