/*
 * Checks that typed subscriptions deliver the right payload and end with their owner. Test
 * components subscribe to seven ids on the immediate center and one on the queued center, and
 * their handlers turn each payload into text that the tests compare. Sends to the immediate center
 * arrive before the call returns, while the queued one needs a frame. The same lifetime rule is
 * then checked for a plain object, which unsubscribes on destruction, and for a window, which
 * listens from each showing until its exit begins.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "shell/MSGCenter.h"
#include "shell/MicData.h"
#include "shell/Subscriptions.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowTestSupport.h"
#include "support/EngineFixture.h"

namespace {

// One id per payload type, so a wrong type sent to an id can reach just the one handler under
// test. kPoint is the id that goes through the queued center.
constexpr const char* kPing = "Test_Ping";
constexpr const char* kFlag = "Test_Flag";
constexpr const char* kSpeed = "Test_Speed";
constexpr const char* kName = "Test_Name";
constexpr const char* kCount = "Test_Count";
constexpr const char* kSound = "Test_Sound";
constexpr const char* kSide = "Test_Side";
constexpr const char* kPoint = "Test_Point";

// Sees the immediate center alone; the tests look up kPoint through MSGCenter instead.
size_t Listeners(const char* id) {
    return UnsafeMsgCenter::Instance().ListenerCount(id);
}

void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Instance().RunListener(id, data);
}

// A component that listens to one message of each payload kind and writes down what it got.
class Listener : public engine::MonoBehaviour, public Subscriptions {
public:
    // One entry per handler call in order of arrival, so comparing the whole vector also catches a
    // duplicate delivery.
    std::vector<std::string> got;

    // Runs while the component is being added, so the subscriptions exist as soon as Make returns.
    // A test also calls it by hand to subscribe again after StopListening.
    void Awake() override {
        Listen(kPing, &Listener::OnPing);
        Listen(kFlag, &Listener::OnFlag);
        Listen(kSpeed, &Listener::OnSpeed);
        Listen(kName, &Listener::OnName);
        Listen(kCount, &Listener::OnCount);
        Listen(kSound, &Listener::OnSound);
        Listen(kSide, &Listener::OnSide);
        ListenQueued(kPoint, &Listener::OnPoint);
    }
    using Subscriptions::StopListening;

    void OnPing(const MsgData& data) { got.push_back(data.has_value() ? "ping+" : "ping"); }
    void OnFlag(bool on) { got.push_back(on ? "flag true" : "flag false"); }
    // std::to_string writes six decimals, and the cut to four characters turns 0.500000 into
    // "0.50" and 2.000000 into "2.00".
    void OnSpeed(float s) { got.push_back("speed " + std::to_string(s).substr(0, 4)); }
    void OnName(const std::string& n) { got.push_back("name " + n); }
    void OnCount(int n) { got.push_back("count " + std::to_string(n)); }
    void OnSound(const MicData& m) { got.push_back("sound " + m.path + (m.loop ? " loop" : "")); }
    void OnSide(std::optional<int> side) { got.push_back(side ? "side " + std::to_string(*side) : "side none"); }
    void OnPoint(const engine::Vector3& p) { got.push_back("point " + std::to_string(static_cast<int>(p.x))); }
};

// A listener that is no engine object: its subscriptions end with it.
class PlainListener : public Subscriptions {
public:
    int pings = 0;
    // The counter is initialized before the constructor body subscribes, so a ping cannot meet an
    // unset value.
    PlainListener() { Listen(kPing, &PlainListener::OnPing); }
    void OnPing(const MsgData&) { ++pings; }
};

class SubscriptionsTest : public EngineTest {
protected:
    Listener* Make() { return engine::GameObject::Create("listener")->AddComponent<Listener>(); }
};

}  // namespace

TEST_F(SubscriptionsTest, TypedListenersGetTheirPayloadAndAMismatchIsALoggedError) {
    struct Case {
        const char* id;
        MsgData payload;
        std::string got;  // "" = not called
    };
    // Conversions go one way: an int is accepted as a speed, but a float is refused as a count. An
    // int64_t is accepted as a count, while a bool is not an int and an int is not a bool. A
    // missing payload is an error unless the handler takes an optional or the raw data.
    const std::vector<Case> cases = {
        {kPing, MsgData(), "ping"},
        {kPing, MsgData(3), "ping+"},  // the raw listener takes anything
        {kFlag, MsgData(true), "flag true"},
        {kFlag, MsgData(false), "flag false"},
        {kFlag, MsgData(1), ""},
        {kFlag, MsgData(), ""},
        {kSpeed, MsgData(0.5f), "speed 0.50"},
        {kSpeed, MsgData(2), "speed 2.00"},      // a whole number is a speed too
        {kSpeed, MsgData(1.25), "speed 1.25"},   // and so is a double
        {kSpeed, MsgData(std::string("1")), ""},
        {kName, MsgData(std::string("match")), "name match"},
        {kName, MsgData("wheel"), "name wheel"},  // a literal text
        {kName, MsgData(7), ""},
        {kCount, MsgData(3), "count 3"},
        {kCount, MsgData(int64_t{4}), "count 4"},
        {kCount, MsgData(3.0f), ""},
        {kSound, MsgData(MicData("hit", true)), "sound hit loop"},
        {kSound, MsgData(std::string("hit")), ""},
        {kSide, MsgData(), "side none"},  // an optional payload may be missing
        {kSide, MsgData(2), "side 2"},
        {kSide, MsgData(true), ""},
    };
    Listener* l = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + MsgPayload::TypeNameOf(c.payload));
        l->got.clear();
        // Created anew for each case, so an error logged for an earlier mismatch cannot satisfy or
        // spoil this one.
        engine::LogCapture log;
        Send(c.id, c.payload);
        if (c.got.empty()) {
            EXPECT_TRUE(l->got.empty());
            // The error has to name both the id and the type that was sent, for example "Msg:
            // Test_Flag carries " followed by the name for int.
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Msg: ") + c.id + " carries " +
                                                                  MsgPayload::TypeNameOf(c.payload)));
        } else {
            EXPECT_EQ(l->got, std::vector<std::string>{c.got});
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        }
    }
}

TEST_F(SubscriptionsTest, AComponentsSubscriptionsEndWhenItIsDestroyed) {
    Listener* l = Make();
    Listener* other = Make();
    EXPECT_EQ(Listeners(kFlag), 2u);
    // Destruction is deferred to the frame, so l can still be read until then and must not be
    // touched afterwards. Delivery to it stops at once.
    engine::Object::Destroy(l->gameObject());
    Send(kFlag, true);  // destroy requested: no longer called
    EXPECT_TRUE(l->got.empty());
    Frame();
    for (const char* id : {kPing, kFlag, kSpeed, kName, kCount, kSound, kSide}) EXPECT_EQ(Listeners(id), 1u) << id;
    // The queued subscription has to end as well, leaving just the one held by the other listener.
    EXPECT_EQ(MSGCenter::GetInstance()->ContainsId(kPoint)->GroupLength(), 1);
    EXPECT_EQ(other->got, std::vector<std::string>{"flag true"});
}

TEST_F(SubscriptionsTest, StopListeningEndsThemEarlyAndListeningAgainStartsAfresh) {
    Listener* l = Make();
    l->StopListening();
    EXPECT_FALSE(l->IsListening());
    EXPECT_EQ(Listeners(kPing), 0u);
    // The queued center drops the id itself once its last listener is gone, so the lookup finds
    // nothing rather than an empty group.
    EXPECT_FALSE(MSGCenter::GetInstance()->ContainsId(kPoint));
    // Subscribing again must not revive the old entries: one ping gives one record and the
    // listener count is 1, not 2.
    l->Awake();
    Send(kPing);
    EXPECT_EQ(l->got, std::vector<std::string>{"ping"});
    EXPECT_EQ(Listeners(kPing), 1u);
}

TEST_F(SubscriptionsTest, QueuedSubscriptionsAreDeliveredNextFrameWithTheirType) {
    Listener* l = Make();
    // The vector waits in the queue until the next frame and still reaches the handler as a
    // Vector3, whose x of 4 becomes "point 4".
    MSGCenter::GetInstance()->RunListener(kPoint, engine::Vector3(4, 0, 0));
    EXPECT_TRUE(l->got.empty());
    Frame();
    EXPECT_EQ(l->got, std::vector<std::string>{"point 4"});
}

TEST_F(SubscriptionsTest, AnOwnerThatIsNoEngineObjectEndsThemWhenItGoes) {
    {
        PlainListener p;
        Send(kPing);
        EXPECT_EQ(p.pings, 1);
        EXPECT_EQ(Listeners(kPing), 1u);
    }
    EXPECT_EQ(Listeners(kPing), 0u);
}

namespace {

// A window listening while it shows.
class ListeningWindow : public ProbeWindow {
public:
    int pings = 0;

protected:
    // Runs for each showing, not once per window, so these subscriptions have to be gone before
    // the window shows again or a ping would count twice.
    void RegisterWindowEvent() override {
        ProbeWindow::RegisterWindowEvent();
        Listen(kPing, &ListeningWindow::OnPing);
    }
    void OnPing(const MsgData&) { ++pings; }
};

class WindowSubscriptionsTest : public WindowTest {};

}  // namespace

TEST_F(WindowSubscriptionsTest, AWindowListensFromEachShowingToItsExit) {
    const std::string path = ProbePath(UIWindowName::Home);
    // The path registered here must be the one put in the table below, since the window name leads
    // to the factory through it. The long cache level keeps the same window for the second
    // showing, and the 0.5 s exit leaves time to observe the Exit state.
    WindowRegistry::Register(path, "HomeWindow", [](engine::GameObject* root) {
        auto* w = WindowFactory::MakeWindow<ListeningWindow>(root);
        w->SetCacheLevel(CacheImportance::Long);
        w->exitSeconds = 0.5f;
    });
    registered_.push_back(path);
    table_[UIWindowName::Home] = path;
    Build();

    // The cached window keeps its counter, so the total equals the number of the showing: 1, then
    // 2. A leftover subscription from the first round would make it 3.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        Open(UIWindowName::Home);
        auto* w = Win<ListeningWindow>(UIWindowName::Home);
        ASSERT_TRUE(w);
        EXPECT_EQ(Listeners(kPing), 1u);  // a cached window does not listen twice
        Send(kPing);
        EXPECT_EQ(w->pings, showing);
        ui()->Close(UIWindowName::Home, true, false);
        EXPECT_EQ(Listeners(kPing), 0u);  // as the exit begins, not when it ends
        EXPECT_EQ(w->CurState(), UIWindowState::Exit);
        // Sent in the middle of the exit animation, this ping must not be counted although the
        // window still exists.
        Send(kPing);
        EXPECT_EQ(w->pings, showing);
        // Lets the exit finish so that the next round reopens a fully closed window.
        RunUntil([&] { return w->CurState() == UIWindowState::None; });
    }
}
