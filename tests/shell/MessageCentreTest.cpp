/*
 * Exercises two message centres, the funmsg delegate they share, the message ids and two
 * dictionaries. UnsafeMsgCenter calls its listeners inside RunListener, so those tests look at the
 * results straight after sending. MSGCenter queues the message, so its tests send and then run a
 * frame, which makes the pass that delivers. Most listeners append to one journal vector, so that
 * order, payload and number of calls are checked in one comparison. Listeners owned by engine
 * components count through a pointer to a local variable instead.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Trace.h"
#include "shell/LinkedListDictionary.h"
#include "shell/LogDictionary.h"
#include "shell/MSGCenter.h"
#include "shell/MessageDefine.h"
#include "shell/MsgDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Object;

namespace {

// A plain (non-engine) listener that writes what it receives into a shared journal.
struct Recorder {
    // Not owned: the vector has to outlive the messages sent to this recorder.
    std::vector<std::string>* journal;
    std::string name;
    void A(const MsgData& d) { journal->push_back(name + ".A" + Payload(d)); }
    void B(const MsgData& d) { journal->push_back(name + ".B" + Payload(d)); }
    // Being const, this method checks that funmsg also binds const member functions. It leaves the
    // payload out of the journal.
    void C(const MsgData&) const { journal->push_back(name + ".C"); }
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an empty
    // message or one of another type adds nothing: MsgData(1) is journaled as "r.A(1)" and
    // MsgData() as "r.A".
    static std::string Payload(const MsgData& d) {
        if (auto* i = std::any_cast<int>(&d)) return "(" + std::to_string(*i) + ")";
        if (auto* s = std::any_cast<std::string>(&d)) return "(" + *s + ")";
        return "";
    }
};

// Lets a test bind a method of the base class to a pointer to the derived class.
struct DerivedRecorder : Recorder {};

// A component listener; its calls are counted outside it so the count survives its destruction.
class ListenerComponent : public engine::MonoBehaviour {
public:
    // Must be set before the first message arrives, since OnMsg dereferences it without a check.
    int* calls = nullptr;
    void OnMsg(const MsgData&) { ++*calls; }
};

UnsafeMsgCenter& Centre() {
    return UnsafeMsgCenter::Instance();
}

}  // namespace

// ------------------------------------------------------------------ funmsg

TEST(Funmsg, EqualWhenOwnerAndMethodAreTheSame) {
    std::vector<std::string> j;
    Recorder r1{&j, "r1"}, r2{&j, "r2"};
    DerivedRecorder d{{&j, "d"}};
    int other = 0;

    // Both sides are separate temporaries, so equality has to come from the stored owner and
    // method and not from the identity of the delegate.
    EXPECT_TRUE(funmsg(&r1, &Recorder::A) == funmsg(&r1, &Recorder::A));
    EXPECT_FALSE(funmsg(&r1, &Recorder::A) == funmsg(&r1, &Recorder::B));
    EXPECT_FALSE(funmsg(&r1, &Recorder::A) == funmsg(&r2, &Recorder::A));
    EXPECT_TRUE(funmsg(&r1, &Recorder::C) == funmsg(&r1, &Recorder::C));
    // Here the owner is a DerivedRecorder pointer while the method belongs to Recorder; the mix
    // must bind and still compare equal.
    EXPECT_TRUE(funmsg(&d, &Recorder::A) == funmsg(&d, &Recorder::A));

    auto f1 = funmsg(&r1, "key", [](const MsgData&) {});
    // This lambda has another type and a capture, yet must equal f1. Two std::function objects
    // cannot be compared with each other, so the key stands in for the callable, and a caller can
    // remove a listener without having kept the original.
    auto f2 = funmsg(&r1, "key", [&other](const MsgData&) { ++other; });
    EXPECT_TRUE(f1 == f2) << "a free callable is identified by owner and key";
    EXPECT_FALSE(f1 == funmsg(&r1, "other", [](const MsgData&) {}));
    EXPECT_FALSE(f1 == funmsg(&r2, "key", [](const MsgData&) {}));
    // A keyed callable and a bound method stay different even with the same owner.
    EXPECT_FALSE(f1 == funmsg(&r1, &Recorder::A));

    // Three ways to get an empty delegate: no arguments, a null pointer, and an empty
    // std::function, which stays empty although an owner and a key are given.
    EXPECT_FALSE(static_cast<bool>(funmsg()));
    EXPECT_FALSE(static_cast<bool>(funmsg(nullptr)));
    EXPECT_FALSE(static_cast<bool>(funmsg(&r1, "empty", std::function<void(const MsgData&)>())));

    // Comparing says nothing about calling, so two delegates are invoked to show that they reach
    // the right object and pass the payload on.
    funmsg(&d, &Recorder::B)(MsgData(3));
    funmsg(&r1, &Recorder::C)(MsgData());
    EXPECT_EQ(j, (std::vector<std::string>{"d.B(3)", "r1.C"}));
}

// GoogleTest wants one fixture class per suite name, and Funmsg already uses plain TEST, so the
// test that needs the engine gets a suite of its own.
class FunmsgOwner : public EngineTest {};

TEST_F(FunmsgOwner, TracksTheLifeOfAnEngineOwnerOnly) {
    int calls = 0;
    auto* c = GameObject::Create("owner")->AddComponent<ListenerComponent>();
    c->calls = &calls;
    funmsg bound(c, &ListenerComponent::OnMsg);
    std::vector<std::string> j;
    Recorder plain{&j, "p"};
    funmsg free(&plain, "k", [](const MsgData&) {});

    EXPECT_TRUE(bound.HasEngineOwner());
    EXPECT_TRUE(bound.IsOwnerAlive());
    EXPECT_FALSE(free.HasEngineOwner());
    // Destroy only makes the request here; the object goes when the next frame runs. The delegate
    // must report its owner dead in both states, and after the frame it is the delegate that is
    // asked, because c may no longer be dereferenced.
    Object::Destroy(c->gameObject());
    EXPECT_FALSE(bound.IsOwnerAlive()) << "dead from the moment destruction is requested";
    Frame();
    EXPECT_FALSE(bound.IsOwnerAlive());
    // A plain owner is not tracked, so it goes on counting as alive.
    EXPECT_TRUE(free.IsOwnerAlive());
}

// ------------------------------------------------------------------ UnsafeMsgCenter

class UnsafeMsgCentre : public EngineTest {
protected:
    std::vector<std::string> journal;
};

TEST_F(UnsafeMsgCentre, UnknownOrEmptiedIdsDeliverNothingSilently) {
    LogCapture cap;
    Recorder r{&journal, "r"};
    Centre().RunListener("never registered", MsgData(1));
    Centre().Register("id", funmsg(&r, &Recorder::A));
    // Removing the sole listener leaves the id as if it had never been registered, so the send
    // that follows is silent too.
    Centre().Remove("id", funmsg(&r, &Recorder::A));
    Centre().RunListener("id", MsgData(1));
    // An empty delegate is accepted by Register and by Remove, and must leave nothing behind that
    // the last send would try to call.
    Centre().Register("id", funmsg());
    Centre().Remove("id", funmsg());
    Centre().Remove("no entry", funmsg(&r, &Recorder::A));
    Centre().RunListener("id");
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(cap.Lines().empty());
    EXPECT_EQ(Centre().ListenerCount("id"), 0u);
}

TEST_F(UnsafeMsgCentre, DeliversInRegistrationOrderWithTheSameData) {
    Recorder r1{&journal, "r1"}, r2{&journal, "r2"};
    // r2 goes in before r1, so that an order by name would not pass for the order of registration.
    Centre().Register("id", funmsg(&r2, &Recorder::A));
    Centre().Register("id", funmsg(&r1, &Recorder::B));
    Centre().Register("other", funmsg(&r1, &Recorder::A));
    // Wrapped in std::string because Payload looks for that type; a bare literal would be stored
    // as a const char pointer and journaled without its text.
    Centre().RunListener("id", MsgData(std::string("x")));
    EXPECT_EQ(journal, (std::vector<std::string>{"r2.A(x)", "r1.B(x)"}));
    journal.clear();
    Centre().RunListener("Id", MsgData(1));
    EXPECT_TRUE(journal.empty()) << "ids are case-sensitive";
}

TEST_F(UnsafeMsgCentre, ListenerRegisteredTwiceIsCalledTwiceAndOneRemoveTakesBoth) {
    Recorder r{&journal, "r"}, other{&journal, "o"};
    // This centre keeps duplicates, whereas MSGCenter ignores a second equal delegate.
    Centre().Register("id", funmsg(&r, &Recorder::A));
    Centre().Register("id", funmsg(&other, &Recorder::A));
    Centre().Register("id", funmsg(&r, &Recorder::A));
    Centre().RunListener("id");
    EXPECT_EQ(journal, (std::vector<std::string>{"r.A", "o.A", "r.A"}));
    journal.clear();
    // Remove takes out each equal entry and not just the first: r.A, o.A, r.A shrinks to o.A.
    Centre().Remove("id", funmsg(&r, &Recorder::A));
    Centre().Remove("id", funmsg(&r, &Recorder::B));  // not registered: nothing
    Centre().RunListener("id");
    EXPECT_EQ(journal, (std::vector<std::string>{"o.A"}));
}

TEST_F(UnsafeMsgCentre, RemovingDuringDeliveryTakesEffectFromTheNextMessage) {
    Recorder later{&journal, "later"};
    Recorder self{&journal, "self"};
    funmsg selfListener(&self, "remover", [&](const MsgData&) {
        journal.push_back("self");
        // The empty lambda is a dummy, since owner and key are enough to find the entry. The
        // listener removes itself here while its own callable is still running, which the centre
        // has to withstand.
        Centre().Remove("id", funmsg(&self, "remover", [](const MsgData&) {}));
        Centre().Remove("id", funmsg(&later, &Recorder::A));
    });
    Recorder kept{&journal, "kept"};
    Centre().Register("id", selfListener);
    Centre().Register("id", funmsg(&later, &Recorder::A));
    Centre().Register("id", funmsg(&kept, &Recorder::A));
    Centre().RunListener("id");
    // later.A was removed before its turn and is still called, so a delivery goes through the
    // listeners as they stood when the message was sent. The second send finds kept alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"self", "later.A", "kept.A"}));
    journal.clear();
    Centre().RunListener("id");
    EXPECT_EQ(journal, (std::vector<std::string>{"kept.A"}));
}

TEST_F(UnsafeMsgCentre, ListenerAddedDuringDeliveryHearsOnlyLaterMessages) {
    Recorder added{&journal, "added"};
    int adder = 0;
    Centre().Register("id", funmsg(&adder, "adder", [&](const MsgData&) {
                          journal.push_back("adder");
                          // The size is 1 just after the first push only, so added is registered
                          // once. The first send gives "adder"; the second makes the size 2, skips
                          // the registration and reaches added.A.
                          if (journal.size() == 1) Centre().Register("id", funmsg(&added, &Recorder::A));
                      }));
    Centre().RunListener("id");
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    Centre().RunListener("id");
    EXPECT_EQ(journal, (std::vector<std::string>{"adder", "adder", "added.A"}));
}

TEST_F(UnsafeMsgCentre, NestedMessageIsDeliveredCompletelyBeforeTheOuterGoesOn) {
    Recorder inner1{&journal, "i1"}, inner2{&journal, "i2"}, last{&journal, "last"};
    int sender = 0;
    Centre().Register("outer", funmsg(&sender, "send", [&](const MsgData&) {
                          journal.push_back("send");
                          // Sending from inside a listener runs the whole inner delivery before
                          // this call returns: send, i1.A(7), i2.A(7), and then last.A(1), which
                          // still gets the payload of the outer message.
                          Centre().RunListener("inner", MsgData(7));
                      }));
    Centre().Register("outer", funmsg(&last, &Recorder::A));
    Centre().Register("inner", funmsg(&inner1, &Recorder::A));
    Centre().Register("inner", funmsg(&inner2, &Recorder::A));
    Centre().RunListener("outer", MsgData(1));
    EXPECT_EQ(journal, (std::vector<std::string>{"send", "i1.A(7)", "i2.A(7)", "last.A(1)"}));
}

TEST_F(UnsafeMsgCentre, ThrowingListenerEndsTheDeliveryAndReachesTheSender) {
    Recorder after{&journal, "after"};
    int thrower = 0;
    Centre().Register("id",
                      funmsg(&thrower, "throw", [](const MsgData&) { throw std::runtime_error("boom"); }));
    Centre().Register("id", funmsg(&after, &Recorder::A));
    EXPECT_THROW(Centre().RunListener("id"), std::runtime_error);
    // The exception leaves the delivery at the first listener, so the second one is not reached.
    EXPECT_TRUE(journal.empty());
    // After the throw the centre must still work: the thrower can be removed by owner and key, and
    // the next send reaches the remaining listener.
    Centre().Remove("id", funmsg(&thrower, "throw", [](const MsgData&) {}));
    Centre().RunListener("id");
    EXPECT_EQ(journal, (std::vector<std::string>{"after.A"}));
}

TEST_F(UnsafeMsgCentre, ListenerOfADeadComponentIsSkippedAndPurged) {
    struct Case {
        const char* name;
        bool carryOutDestroyFirst;  // memory freed (frame ran) or only destroy requested
    };
    for (const Case& tc : {Case{"destroy requested", false}, Case{"destroy carried out", true}}) {
        SCOPED_TRACE(tc.name);
        // Drops the listeners of the previous case. Two of them are still registered when it ends,
        // so without the reset the second case would count 5 instead of 3.
        engine::Engine::Reset();
        int deadCalls = 0, liveCalls = 0;
        auto* dead = GameObject::Create("dead")->AddComponent<ListenerComponent>();
        auto* live = GameObject::Create("live")->AddComponent<ListenerComponent>();
        dead->calls = &deadCalls;
        live->calls = &liveCalls;
        Recorder plain{&journal, "plain"};
        Centre().Register("id", funmsg(dead, &ListenerComponent::OnMsg));
        Centre().Register("id", funmsg(live, &ListenerComponent::OnMsg));
        Centre().Register("id", funmsg(&plain, &Recorder::A));
        ASSERT_EQ(Centre().ListenerCount("id"), 3u);

        Object::Destroy(dead->gameObject());
        // Stepping the engine carries out the destruction, so in this case the centre has to
        // recognise the dead owner without touching the component's memory.
        if (tc.carryOutDestroyFirst) engine::Engine::Step(0.1f);
        Centre().RunListener("id");
        EXPECT_EQ(deadCalls, 0);
        EXPECT_EQ(liveCalls, 1);
        // The send itself purges the dead entry, taking the count from 3 to 2; nobody called
        // Remove.
        EXPECT_EQ(Centre().ListenerCount("id"), 2u);
        Centre().RunListener("id");
        EXPECT_EQ(liveCalls, 2);
        journal.clear();
    }
}

TEST_F(UnsafeMsgCentre, ListenerDestroyedByAnEarlierListenerIsNotCalled) {
    int calls = 0;
    auto* victim = GameObject::Create("victim")->AddComponent<ListenerComponent>();
    victim->calls = &calls;
    int killer = 0;
    // The victim is alive when the message is sent and destroyed while it is being delivered, so
    // the centre has to check each owner right before its call and not once at the start.
    Centre().Register("id", funmsg(&killer, "kill", [victim](const MsgData&) { Object::Destroy(victim); }));
    Centre().Register("id", funmsg(victim, &ListenerComponent::OnMsg));
    Centre().RunListener("id");
    EXPECT_EQ(calls, 0);
    // The victim's entry is already gone after this same send, which leaves the killer.
    EXPECT_EQ(Centre().ListenerCount("id"), 1u);
}

TEST_F(UnsafeMsgCentre, DisposeAndEngineResetDropEveryListener) {
    Recorder r{&journal, "r"};
    Centre().Register("a", funmsg(&r, &Recorder::A));
    Centre().Dispose();
    Centre().RunListener("a");
    // Registering again after Dispose shows that the centre can still be used, and gives the
    // engine reset something to drop.
    Centre().Register("b", funmsg(&r, &Recorder::B));
    engine::Engine::Reset();
    Centre().RunListener("b");
    EXPECT_TRUE(journal.empty());
}

TEST_F(UnsafeMsgCentre, TracesEverySentMessageWhenTracingIsOn) {
    testing::internal::CaptureStdout();
    engine::Trace::SetEnabled(true);
    // No listener is registered for this id, and the trace line is still written. MSGCenter
    // differs: it does not trace a message that has no group.
    Centre().RunListener(MessageDefine::Msg_StartHeart);
    engine::Trace::SetEnabled(false);
    Centre().RunListener("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0.000 msg Msg_StartHeart\n");
}

// ------------------------------------------------------------------ MSGCenter

class QueuedMsgCentre : public EngineTest {
protected:
    // The base class goes first, so that the centre is created in the engine state the test will
    // run in.
    void SetUp() override {
        EngineTest::SetUp();
        centre = MSGCenter::GetInstance();
        Frame();  // the centre starts
    }
    // Owned by the engine through its game object, so the fixture does not delete it.
    MSGCenter* centre = nullptr;
    std::vector<std::string> journal;
};

TEST_F(QueuedMsgCentre, GetInstanceMakesOneHiddenSceneSurvivingObject) {
    EXPECT_EQ(MSGCenter::GetInstance(), centre);
    GameObject* go = centre->gameObject();
    EXPECT_EQ(go->name(), "MSGCenter");
    EXPECT_TRUE(go->hideInHierarchy());
    EXPECT_TRUE(go->survivesSceneChange());
    // A scene change removes ordinary objects; the same pointer coming back afterwards shows that
    // the centre was kept and not made anew.
    engine::Engine::LoadScene();
    Frame();
    EXPECT_EQ(MSGCenter::GetInstance(), centre);
}

TEST_F(QueuedMsgCentre, SecondCopyPlacedInTheSceneDestroysItsOwnObject) {
    auto* extra = GameObject::Create("placed");
    auto* copy = extra->AddComponent<MSGCenter>();
    // The copy gives itself up while it is being added, so both are dead as soon as AddComponent
    // returns. They can still be asked here because the destruction is not carried out before the
    // next frame.
    EXPECT_FALSE(copy->IsAlive());
    EXPECT_FALSE(extra->IsAlive());
    Frame();
    auto roots = engine::Engine::Roots();
    // After the frame extra is used just as an address to search for and is not dereferenced.
    EXPECT_EQ(std::count(roots.begin(), roots.end(), extra), 0);
    EXPECT_EQ(MSGCenter::GetInstance(), centre);
}

TEST_F(QueuedMsgCentre, DeliversNextFrameOncePerMessageInSendingOrder) {
    Recorder r{&journal, "r"};
    centre->Register("id", funmsg(&r, &Recorder::A));
    centre->Register("id", funmsg(&r, &Recorder::A));  // equal delegate: ignored
    centre->RunListener("id", MsgData(1));
    centre->RunListener("id", MsgData(2));
    EXPECT_TRUE(journal.empty()) << "sending only queues";
    Frame();
    // Two messages to one listener give two entries; had the second registration been kept, there
    // would be four.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.A(1)", "r.A(2)"}));
    Frame();
    EXPECT_EQ(journal.size(), 2u) << "the queue is empty after a pass";
}

TEST_F(QueuedMsgCentre, MessageForAnIdWithoutGroupIsDropped) {
    Recorder r{&journal, "r"};
    // The group is looked up when the message is sent, so a listener registered afterwards, though
    // before the frame, comes too late.
    centre->RunListener("id", MsgData(1));
    centre->Register("id", funmsg(&r, &Recorder::A));
    Frame();
    EXPECT_TRUE(journal.empty());
}

TEST_F(QueuedMsgCentre, RemoveDropsTheIdWhenItsGroupIsEmpty) {
    Recorder r1{&journal, "r1"}, r2{&journal, "r2"};
    centre->Register("id", funmsg(&r1, &Recorder::A));
    centre->Register("id", funmsg(&r2, &Recorder::A));
    centre->Remove("id", funmsg(&r1, &Recorder::A));
    ASSERT_NE(centre->ContainsId("id"), nullptr);
    EXPECT_EQ(centre->ContainsId("id")->GroupLength(), 1);
    centre->Remove("id", funmsg(&r2, &Recorder::A));
    // Taking out the last delegate drops the id as well, so the two removals that follow meet an
    // unknown id and must do nothing.
    EXPECT_EQ(centre->ContainsId("id"), nullptr);
    centre->Remove("id", funmsg(&r2, &Recorder::A));
    centre->Remove("never", funmsg(&r2, &Recorder::A));
}

TEST_F(QueuedMsgCentre, QueuedEntryHoldsTheGroupNotTheId) {
    Recorder early{&journal, "early"}, late{&journal, "late"}, fresh{&journal, "fresh"};
    centre->Register("kept", funmsg(&early, &Recorder::A));
    centre->RunListener("kept");
    centre->Register("kept", funmsg(&late, &Recorder::A));  // same group: hears the queued message

    centre->Register("dropped", funmsg(&early, &Recorder::B));
    centre->RunListener("dropped");
    centre->Remove("dropped", funmsg(&early, &Recorder::B));    // group emptied and dropped
    centre->Register("dropped", funmsg(&fresh, &Recorder::B));  // a new group
    Frame();
    // Neither B entry appears: the queued message still refers to the old group, now empty, while
    // fresh sits in a new group that was sent nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"early.A", "late.A"}));
}

TEST_F(QueuedMsgCentre, MessageQueuedByAListenerIsDeliveredInTheSamePass) {
    Recorder r{&journal, "r"};
    int relay = 0;
    centre->Register("first", funmsg(&relay, "relay", [&](const MsgData&) {
                         journal.push_back("first");
                         // This is queued while the pass is already running, and the pass goes on
                         // until the queue is empty, so one frame delivers both messages.
                         MSGCenter::GetInstance()->RunListener("second", MsgData(5));
                     }));
    centre->Register("second", funmsg(&r, &Recorder::A));
    centre->RunListener("first");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "r.A(5)"}));
}

TEST_F(QueuedMsgCentre, EndlessResendingIsCutAtTheRoundBoundAndGoesOnNextFrame) {
    LogCapture cap;
    int deliveries = 0;
    centre->Register("echo", funmsg(&deliveries, "echo", [&](const MsgData&) {
                         ++deliveries;
                         // Each delivery queues the next one, so without a bound the frame would
                         // never end.
                         MSGCenter::GetInstance()->RunListener("echo");
                     }));
    centre->RunListener("echo");
    Frame();
    EXPECT_EQ(deliveries, MSGCenter::kMaxRoundsPerStep);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "MSGCenter: messages still queueing"));
    Frame();
    // The message left over at the cut stays queued: the second frame delivers as many again
    // without a new send from the test.
    EXPECT_EQ(deliveries, 2 * MSGCenter::kMaxRoundsPerStep);
}

TEST_F(QueuedMsgCentre, ThrowingListenerIsLoggedAndItsMessageIsNotRedelivered) {
    LogCapture cap;
    Recorder after{&journal, "after"};
    int throws = 0;
    centre->Register("id", funmsg(&throws, "throw", [&](const MsgData&) {
                         ++throws;
                         throw std::runtime_error("listener failed");
                     }));
    centre->Register("id", funmsg(&after, &Recorder::A));
    centre->Register("next", funmsg(&after, &Recorder::B));
    centre->RunListener("id");
    centre->RunListener("next");
    Frame();
    EXPECT_EQ(throws, 1);
    // Unlike in UnsafeMsgCenter, the exception stays inside the centre: the next listener of the
    // same group and the next queued message are both served.
    EXPECT_EQ(journal, (std::vector<std::string>{"after.A", "after.B"}));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "listener failed"));
    // If the failed message were still queued, these frames would raise the number of throws above
    // 1.
    Frames(3);
    EXPECT_EQ(throws, 1);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(QueuedMsgCentre, CallbackOfADestroyedComponentIsSkippedAndRemovedFromItsGroup) {
    int deadCalls = 0, liveCalls = 0;
    auto* dead = GameObject::Create("dead")->AddComponent<ListenerComponent>();
    auto* live = GameObject::Create("live")->AddComponent<ListenerComponent>();
    dead->calls = &deadCalls;
    live->calls = &liveCalls;
    centre->Register("id", funmsg(dead, &ListenerComponent::OnMsg));
    centre->Register("id", funmsg(live, &ListenerComponent::OnMsg));
    Object::Destroy(dead->gameObject());
    Frame();  // carried out at the end of this frame
    centre->RunListener("id");
    Frame();
    EXPECT_EQ(deadCalls, 0);
    EXPECT_EQ(liveCalls, 1);
    ASSERT_NE(centre->ContainsId("id"), nullptr);
    // The dead entry is purged while the message is delivered, taking the group from 2 to 1.
    EXPECT_EQ(centre->ContainsId("id")->GroupLength(), 1);
}

TEST_F(QueuedMsgCentre, CallbackWithoutOwnerIsNeverCalled) {
    int calls = 0;
    // The cast picks the overload with owner and key and hands it a null owner, so the delegate
    // has a callable but belongs to nobody.
    centre->Register("id",
                     funmsg(static_cast<void*>(nullptr), "ownerless", [&](const MsgData&) { ++calls; }));
    centre->RunListener("id");
    Frame();
    EXPECT_EQ(calls, 0);
    // Purging during a delivery leaves the empty group under its id, whereas Remove drops the id
    // along with its last delegate.
    EXPECT_EQ(centre->ContainsId("id")->GroupLength(), 0) << "purged; the group stays";
}

TEST_F(QueuedMsgCentre, GroupChangesDuringItsOwnWalkApplyFromTheNextMessage) {
    Recorder added{&journal, "added"}, removed{&journal, "removed"};
    int changer = 0;
    centre->Register("id", funmsg(&changer, "change", [&](const MsgData&) {
                         journal.push_back("change");
                         MSGCenter::GetInstance()->Register("id", funmsg(&added, &Recorder::A));
                         MSGCenter::GetInstance()->Remove("id", funmsg(&removed, &Recorder::A));
                     }));
    centre->Register("id", funmsg(&removed, &Recorder::A));
    centre->RunListener("id");
    Frame();
    // In the first pass added is not yet heard and removed still is. In the second the changer
    // registers added once more, which is ignored as an equal delegate.
    EXPECT_EQ(journal, (std::vector<std::string>{"change", "removed.A"}));
    journal.clear();
    centre->RunListener("id");
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"change", "added.A"}));
}

TEST_F(QueuedMsgCentre, MessagesSentFromAnotherThreadAreDeliveredOnTheNextStep) {
    int calls = 0;
    // The address of calls serves as the owner, and its value as the sum.
    centre->Register("id",
                     funmsg(&calls, "count", [&](const MsgData& d) { calls += std::any_cast<int>(d); }));
    std::thread sender([c = centre] {
        for (int i = 0; i < 1000; ++i) c->RunListener("id", MsgData(1));
    });
    // The thread has to be finished before the queue is checked and delivered. The callbacks run
    // inside Frame() on the test's own thread, so calls needs no lock.
    sender.join();
    EXPECT_EQ(calls, 0);
    Frame();
    // 1000 messages of value 1 must add up to exactly 1000, so a lost or doubled entry shows in
    // the sum.
    EXPECT_EQ(calls, 1000);
}

TEST_F(QueuedMsgCentre, TracesAMessageWhenItIsQueued) {
    Recorder r{&journal, "r"};
    centre->Register(MsgDefine::Msg_ShowBoxEff, funmsg(&r, &Recorder::A));
    testing::internal::CaptureStdout();
    engine::Trace::SetEnabled(true);
    centre->RunListener(MsgDefine::Msg_ShowBoxEff);
    centre->RunListener(MsgDefine::Msg_EnableBlank);  // no group: dropped, not traced
    engine::Trace::SetEnabled(false);
    // No frame runs while tracing is on, so the line comes from the sending and not from the
    // delivery. The time is 0.017 because SetUp has already run one frame.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0.017 msg Msg_ShowBoxEff\n");
}

// ------------------------------------------------------------------ ids and containers

TEST(MessageIds, ValuesEqualTheirNames) {
    EXPECT_STREQ(MessageDefine::CLOSE_MENU, "CLOSE_MENU");
    EXPECT_STREQ(MessageDefine::Msg_StartHeart, "Msg_StartHeart");
    EXPECT_STREQ(MessageDefine::Msg_UploadeLose, "Msg_UploadeLose");
    EXPECT_STREQ(MessageDefine::Msg_WechatGetUserSuccess, "Msg_WechatGetUserSuccess");
    EXPECT_STREQ(MsgDefine::Msg_KeyBack, "Msg_KeyBack");
    // Ids found in both classes must have the same text, since a centre matches messages by the
    // string and not by the class it was taken from.
    EXPECT_STREQ(MsgDefine::Msg_PaySuccess, MessageDefine::Msg_PaySuccess);
    EXPECT_STREQ(MsgDefine::Msg_Retry, MessageDefine::Msg_Retry);
}

TEST(LinkedListDictionary, AddingAnExistingKeyReplacesItAndMovesItToTheEnd) {
    Collections::Hybrid::Generic::LinkedListDictionary<std::string, int> d;
    d.Add("a", 1);
    d.Add("b", 2);
    // Setting an existing key takes the old entry out and appends the new one: the values go from
    // 1, 2 to 2, 3, and the count stays 2.
    d.Set("a", 3);
    EXPECT_EQ(d.Values(), (std::list<int>{2, 3}));
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d["a"], 3);
    // A missing key yields the default value, which looks the same as a stored 0; ContainsKey
    // tells them apart.
    EXPECT_EQ(d.GetValue("missing"), 0);
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    EXPECT_FALSE(d.ContainsKey("b"));
    EXPECT_EQ(d.Values(), (std::list<int>{3}));
    d.Clear();
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.Values().empty());
}

TEST(LogDictionary, ReadingAMissingKeyLogsAndYieldsTheDefault) {
    LogCapture cap;
    LogDictionary<std::string, int> d;
    // The same operator serves writing here and reading below. The assignment must insert the key
    // while a read of a missing one must not, which the count of "nope" confirms.
    d["hit"] = 4;
    int hit = d["hit"];
    int miss = d["nope"];
    EXPECT_EQ(hit, 4);
    EXPECT_EQ(miss, 0);
    EXPECT_EQ(d.count("nope"), 0u) << "a read does not insert";
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Key not found in Dictionary,Key: nope"));

    LogDictionary<int, std::string> byNumber;
    // Reading through a const reference takes the const operator, which must log and yield a
    // default value too; the int key appears in the log as its decimal text.
    const auto& constView = byNumber;
    EXPECT_EQ(constView[42], "");
    EXPECT_TRUE(cap.Contains("Key not found in Dictionary,Key: 42"));
}
