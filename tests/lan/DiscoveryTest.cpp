// LAN room discovery: the advert's wire form, the receiver's rules on a fake clock, and real broadcasts on
// loopback and between two network namespaces joined by a veth pair.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/Settings.h"
#include "lan/IpTool.h"
#include "lan/RoomBroadcaster.h"
#include "lan/RoomSearcher.h"
#include "support/EngineFixture.h"
#include "support/NetNamespaces.h"

namespace {

// recvStamp and ip are left at their defaults, because it is the receiver that fills them in.
room Advert(const std::string& id, bool created, int count = 1) {
    room r;
    r.show_id = "4321";
    r.head = 3;
    r.count = count;
    r.bet = 500;
    r.entryName = "Arena_1";
    r.entryId = 1;
    r.id = id;
    r.name = "Ann";
    r.created = created;
    return r;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// A UDP port nobody uses now.
int FreeUdpPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays 0, so bind lets the kernel choose a free one and getsockname reads back which
    // it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Asks the condition before it looks at the deadline, so it is tried at least once even with ms at
// 0. The steady clock keeps the wait independent of changes to the system time.
template <class P>
bool WaitFor(P done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class DiscoveryTest : public EngineTest {
protected:
    // Atomic, so the clock callback may read it from another thread while the test moves the time.
    std::atomic<int64_t> now{1'700'000'000};

    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::ResetForTests();
    }
    void TearDown() override {
        // Settings are global. Clearing them on both sides keeps a broadcast address set by one
        // test from steering the next.
        engine::Settings::ResetForTests();
        EngineTest::TearDown();
    }

    RoomSearcher::Options Options(int port = 8687) {
        RoomSearcher::Options o;
        o.port = port;
        // The callback holds the fixture's this pointer, so a searcher built from these options
        // must not outlive the fixture.
        o.clock = [this] { return now.load(); };
        o.isOwnAddress = [](const std::string& a) { return a == "192.168.1.7"; };
        return o;
    }
};

}  // namespace

TEST_F(DiscoveryTest, AnAdvertIsOneCompactObjectWithElevenKeysInOrder) {
    room r = Advert("dev-A", true, 2);
    auto bytes = r.ToBytes();
    // The whole text is compared, so a changed key order, an added space or a left-out default
    // value fails the test.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              R"({"show_id":"4321","head":3,"count":2,"bet":500,"entryName":"Arena_1","entryId":1,"id":"dev-A",)"
              R"("name":"Ann","recvStamp":0,"created":true,"ip":""})");
    auto back = room::ToObject(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->id, "dev-A");
    EXPECT_EQ(back->count, 2);
}

TEST_F(DiscoveryTest, ADatagramIsReadAsAnAdvertOnlyWhenItIsALongEnoughObject) {
    struct Case {
        std::string text;
        bool advert;
    };
    // More than 20 bytes are needed. Every refused case after the first is longer than that, so it
    // fails for its content: not an object, a field of the wrong type, a head of 300, or no JSON.
    // An unknown key does no harm.
    const Case cases[] = {
        {R"({"id":"abcdefghijk"})", false},           // 20 bytes
        {R"({"id":"abcdefghijkl"})", true},           // 21 bytes
        {R"({"id":"x","unknown":[1,2,3],"count":2})", true},
        {R"(["not","an","object","at","all"])", false},
        {R"({"id":"x","count":"two","bet":5})", false},
        {R"({"id":"x","head":300,"count":1})", false},
        {"this is not json at all", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = room::ToObject(Bytes(c.text));
        EXPECT_EQ(r.has_value(), c.advert);
    }
    // Keys that are absent do not refuse the advert; their fields keep the defaults.
    auto partial = room::ToObject(Bytes(R"({"id":"abcdefghijkl"})"));
    EXPECT_EQ(partial->count, 0);
    EXPECT_FALSE(partial->created);
    EXPECT_EQ(partial->name, "");
}

TEST_F(DiscoveryTest, TheReceiverFilesOtherPhonesRoomsAndTakesOnlyItsOwnEchoWhileAnnouncing) {
    RoomSearcher s(Options());
    s.SetMyDeviceId("me");
    // Datagrams go straight into the searcher without a socket, so each result can be checked at
    // once and StartReceive is not needed.
    auto feed = [&](const room& r, const std::string& from) { s.OnDatagram(r.ToBytes(), from); };

    feed(Advert("other", true), "192.168.1.9");
    feed(Advert("me", true), "192.168.1.7");       // the own room is never listed
    feed(Advert("creating", false), "192.168.1.8");  // another phone still creating
    feed(Advert("crowd", true, 3), "192.168.1.10");
    auto fresh = s.NewRooms();
    ASSERT_EQ(fresh.size(), 1u);
    // The address is made from the datagram's sender and port 8088, as the advert itself carries
    // an empty ip.
    EXPECT_EQ(fresh["other"].ip, "http://192.168.1.9:8088");
    EXPECT_EQ(fresh["other"].recvStamp, now.load());

    // The own not-created advert is an echo only while announcing and only from an own address.
    feed(Advert("me", false), "192.168.1.7");
    EXPECT_FALSE(s.TakeEcho().has_value());
    s.SetAnnouncing(true);
    // Announcing is on and the device id matches, so the sender's address alone decides here. The
    // refusal must also leave announcing on, or the real echo below would be missed.
    feed(Advert("me", false), "192.168.1.9");
    EXPECT_FALSE(s.TakeEcho().has_value()) << "a spoofed echo starts nothing";
    EXPECT_TRUE(s.IsAnnouncing());
    feed(Advert("me", false), "192.168.1.7");
    EXPECT_EQ(s.TakeEcho(), "http://192.168.1.7:8088");
    EXPECT_FALSE(s.IsAnnouncing());
    feed(Advert("me", false), "192.168.1.7");
    EXPECT_FALSE(s.TakeEcho().has_value()) << "a second echo is ignored";
}

TEST_F(DiscoveryTest, ARoomStaysListedTwoSecondsAfterItsLastAdvertAndGoesAtThree) {
    RoomSearcher s(Options());
    s.SetMyDeviceId("me");
    now = 1'700'000'058;  // the turn of a minute falls inside
    s.OnDatagram(Advert("other", true).ToBytes(), "192.168.1.9");
    // Moves the room from the new ones to the listed ones, the table in which its expiry is
    // checked below.
    s.WithTables([](auto& rooms, auto& fresh) {
        rooms.insert(fresh.begin(), fresh.end());
        fresh.clear();
    });
    // Two seconds after the advert the room stays and Expire reports no change; at three it is
    // removed and Expire returns true.
    now += 2;
    EXPECT_FALSE(s.Expire());
    now += 1;
    EXPECT_TRUE(s.Expire());
    EXPECT_TRUE(s.Rooms().empty());
}

TEST_F(DiscoveryTest, AtMostThirtyTwoRoomsAreHeldAndKnownOnesStillRefresh) {
    RoomSearcher s(Options());
    // Rooms are told apart by id and not by sender, so one address can fill the table. The last 8
    // of the 40 find it full.
    for (int i = 0; i < 40; ++i) s.OnDatagram(Advert("room" + std::to_string(i), true).ToBytes(), "192.168.1.9");
    EXPECT_EQ(s.NewRooms().size(), 32u);
    // room0 is already held, so its new count of 2 is taken although there is no space for another
    // room.
    room again = Advert("room0", true, 2);
    s.OnDatagram(again.ToBytes(), "192.168.1.9");
    EXPECT_EQ(s.NewRooms()["room0"].count, 2);
}

TEST_F(DiscoveryTest, BroadcastDestinationsFallBackFromTheSettingToThePlatformToTheInterfaces) {
    // The setting comes before the platform's list, and entries that are not IPv4 addresses are
    // dropped one by one without spoiling the rest.
    engine::Settings::Set("lan_broadcast_addresses", "127.0.0.1, nonsense");
    EXPECT_EQ(RoomBroadcaster::Destinations("10.0.0.255"), std::vector<std::string>{"127.0.0.1"});
    engine::Settings::Set("lan_broadcast_addresses", "");
    EXPECT_EQ(RoomBroadcaster::Destinations("10.0.0.255,,x"), std::vector<std::string>{"10.0.0.255"});
    // The platform's empty list does not leave the phone without a destination.
    auto own = RoomBroadcaster::Destinations("");
    ASSERT_FALSE(own.empty());
    for (const std::string& d : own) EXPECT_TRUE(IpTool::IsIPv4(d)) << d;
}

TEST_F(DiscoveryTest, OnLoopbackARoomAppearsWithinASecondOfItsAdvert) {
    const int port = FreeUdpPort();
    RoomSearcher::Options o = Options(port);
    // Real datagrams arrive from real interfaces, so the fixture's fixed own address gives way to
    // the actual check.
    o.isOwnAddress = [](const std::string& a) { return IpTool::IsOwnAddress(a); };
    RoomSearcher browser(o);
    browser.SetMyDeviceId("browser");
    ASSERT_TRUE(browser.StartReceive());
    // This is the broadcast address of the loopback network, so the advert stays on the machine.
    // It is set before the broadcaster opens.
    engine::Settings::Set("lan_broadcast_addresses", "127.255.255.255");
    RoomBroadcaster host(port);
    ASSERT_TRUE(host.Open());
    // One destination is configured, so one successful send is expected.
    ASSERT_EQ(host.Send(Advert("host", true).ToBytes()), 1);
    EXPECT_TRUE(WaitFor([&] { return browser.NewRooms().count("host") == 1; }, 1000));
    // Reading NewRooms does not empty it, so the room seen by the wait is still there.
    EXPECT_EQ(browser.NewRooms()["host"].ip, "http://127.0.0.1:8088");
    browser.StopReceive();
    EXPECT_FALSE(browser.IsReceiving());
}

TEST_F(DiscoveryTest, BetweenTwoPhonesOnOneNetworkTheRoomIsFoundAndOnlyTheOwnEchoStartsAnything) {
    NetNamespaces net;
    if (!net.ok()) GTEST_SKIP() << net.why();
    RoomSearcher::Options o = Options();
    o.isOwnAddress = {};  // the phones' own interfaces decide
    // Both searchers use the same default port, which works because each binds it in a network
    // namespace of its own.
    RoomSearcher hostSide(o), joinSide(o);
    hostSide.SetMyDeviceId("host");
    joinSide.SetMyDeviceId("joiner");
    RoomBroadcaster hostSend, joinSend;
    // A socket belongs to the namespace it was created in. Only opening has to happen inside; the
    // sends below can run from the test's own thread.
    net.RunInA([&] {
        ASSERT_TRUE(hostSide.StartReceive());
        ASSERT_TRUE(hostSend.Open());
    });
    net.RunInB([&] {
        ASSERT_TRUE(joinSide.StartReceive());
        ASSERT_TRUE(joinSend.Open());
    });
    ASSERT_FALSE(hostSend.destinations().empty());
    EXPECT_EQ(hostSend.destinations()[0], net.addressA().substr(0, net.addressA().rfind('.')) + ".255");

    // A spoofed echo: the joiner's phone sends an advert with the host's device id.
    hostSide.SetAnnouncing(true);
    joinSend.Send(Advert("host", false).ToBytes());
    // That nothing happens cannot be polled for, so the datagram gets a fixed time to arrive
    // before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(hostSide.TakeEcho().has_value());

    // The host's own not-created advert comes back to it and tells it its address.
    hostSend.Send(Advert("host", false).ToBytes());
    std::optional<std::string> echo;
    // TakeEcho hands an echo out once, so the condition stores it for the comparison that follows.
    EXPECT_TRUE(WaitFor([&] { return (echo = hostSide.TakeEcho()).has_value(); }, 1000));
    EXPECT_EQ(echo.value_or(""), "http://" + net.addressA() + ":8088");
    EXPECT_TRUE(joinSide.NewRooms().empty()) << "a room being created is not listed";

    hostSend.Send(Advert("host", true).ToBytes());
    EXPECT_TRUE(WaitFor([&] { return joinSide.NewRooms().count("host") == 1; }, 1000));
    EXPECT_EQ(joinSide.NewRooms()["host"].ip, "http://" + net.addressA() + ":8088");
    // The host's broadcast reaches its own receiver too, where the matching device id keeps the
    // room off the list.
    EXPECT_TRUE(hostSide.NewRooms().empty()) << "the own room is never listed";

    // The receivers stop while the namespaces still exist; net is declared first and so destroyed
    // last.
    hostSide.StopReceive();
    joinSide.StopReceive();
}
