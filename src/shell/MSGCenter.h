#pragma once
// The queued message centre: sending only queues a message; the centre's per-frame step
// delivers the queue on the main thread. Sending may happen on any thread.
//
// Locks, always taken in this order: waitForRun, _paramList, dic, a group's own lock. No lock
// is held while a listener runs, so listeners may register, remove and send freely. A message
// queued by a listener during delivery is delivered in the same step. A listener that throws
// is logged; the other listeners and messages go on and nothing is delivered twice.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/BaseAllSceneSingleton.h"
#include "shell/funmsg.h"

// One listener of the queued centre.
class Msg {
public:
    using MsgDelegate = funmsg;

    explicit Msg(MsgDelegate callback) : _myDelegate(std::move(callback)) {}

    // True when there is a delegate and its owner is present and alive.
    bool CanRun() const { return _myDelegate && _myDelegate.Owner() && _myDelegate.IsOwnerAlive(); }
    // Calls the delegate when it can run.
    void Excute(const MsgData& data) const;
    bool ContainsDelegate(const MsgDelegate& callback) const { return _myDelegate == callback; }

private:
    MsgDelegate _myDelegate;
};

// The listeners of one id, in registration order; never two equal delegates.
class MsgGroup {
public:
    void AddMsg(std::shared_ptr<Msg> msg);
    void RemoveMsg(const std::shared_ptr<Msg>& msg);
    void RemoveMsg(const Msg::MsgDelegate& callback);
    bool ContainsMsg(const Msg::MsgDelegate& callback) const;
    int GroupLength() const;
    // Calls every listener that can run, walking the list as it was at the start; listeners
    // that cannot run are dropped afterwards.
    void Excute(const MsgData& data);

private:
    mutable std::recursive_mutex lock_;
    std::vector<std::shared_ptr<Msg>> Msgs;
};

class MSGCenter : public BaseAllSceneSingleton<MSGCenter> {
public:
    static constexpr const char* TypeName = "MSGCenter";
    using MsgDelegate = Msg::MsgDelegate;
    // Rounds of one step: messages that keep queueing further messages beyond this wait
    // for the next frame.
    static constexpr int kMaxRoundsPerStep = 64;

    // Adds the callback unless the id's group already holds an equal one.
    void Register(const std::string& id, const MsgDelegate& callback);
    // Removes an equal callback; an id whose group is left empty is dropped.
    void Remove(const std::string& id, const MsgDelegate& callback);
    // Queues the message for the id's group; dropped when the id has no group.
    void RunListener(const std::string& id, const MsgData& data = MsgData());
    std::shared_ptr<MsgGroup> ContainsId(const std::string& id);
    // Delivers the queue. The frame time is not used.
    void MyUpdate(float frameTime);

    void Update() override;

private:
    std::recursive_mutex dicLock_;
    std::recursive_mutex waitForRunLock_;
    std::recursive_mutex paramListLock_;
    std::unordered_map<std::string, std::shared_ptr<MsgGroup>> dic;
    std::vector<std::shared_ptr<MsgGroup>> waitForRun;
    std::vector<MsgData> _paramList;
};
