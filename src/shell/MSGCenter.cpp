/*
 * Keeps listeners grouped by id and separates sending from delivery. RunListener looks up the id's
 * group at once and queues it with the data; Update later takes the whole queue and runs each
 * group. The queue is two vectors matched by index, so both are filled and swapped under both of
 * their locks. Because a group and not a list of listeners is queued, a listener that joins that
 * group before delivery still gets the message.
 */
#include "shell/MSGCenter.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"

void Msg::Excute(const MsgData& data) const {
    if (CanRun()) _myDelegate(data);
}

void MsgGroup::AddMsg(std::shared_ptr<Msg> msg) {
    std::lock_guard lock(lock_);
    Msgs.push_back(std::move(msg));
}

void MsgGroup::RemoveMsg(const std::shared_ptr<Msg>& msg) {
    std::lock_guard lock(lock_);
    if (auto it = std::find(Msgs.begin(), Msgs.end(), msg); it != Msgs.end()) Msgs.erase(it);
}

void MsgGroup::RemoveMsg(const Msg::MsgDelegate& callback) {
    std::lock_guard lock(lock_);
    auto it = std::find_if(Msgs.begin(), Msgs.end(),
                           [&](const std::shared_ptr<Msg>& m) { return m && m->ContainsDelegate(callback); });
    if (it != Msgs.end()) Msgs.erase(it);
}

bool MsgGroup::ContainsMsg(const Msg::MsgDelegate& callback) const {
    std::lock_guard lock(lock_);
    return std::any_of(Msgs.begin(), Msgs.end(),
                       [&](const std::shared_ptr<Msg>& m) { return m && m->ContainsDelegate(callback); });
}

int MsgGroup::GroupLength() const {
    std::lock_guard lock(lock_);
    return static_cast<int>(Msgs.size());
}

void MsgGroup::Excute(const MsgData& data) {
    std::vector<std::shared_ptr<Msg>> walk;
    {
        std::lock_guard lock(lock_);
        // Walking a copy lets listeners register or remove during the calls; one removed meanwhile
        // is still called in this walk if it can run.
        walk = Msgs;
    }
    std::vector<Msg*> stale;
    for (const auto& msg : walk) {
        if (!msg || !msg->CanRun()) {
            // Raw pointers are enough for the later comparison: walk keeps these listeners alive,
            // so no new one can take the same address. A null entry is stored as null and matches
            // null entries below.
            stale.push_back(msg.get());
            continue;
        }
        engine::Engine::Guard("MSGCenter listener", [&] { msg->Excute(data); });
    }
    if (stale.empty()) return;
    std::lock_guard lock(lock_);
    std::erase_if(Msgs, [&](const std::shared_ptr<Msg>& m) {
        return std::find(stale.begin(), stale.end(), m.get()) != stale.end();
    });
}

void MSGCenter::Register(const std::string& id, const MsgDelegate& callback) {
    if (!callback) return;
    std::lock_guard lock(dicLock_);
    auto& group = dic[id];
    if (!group) group = std::make_shared<MsgGroup>();
    // dicLock_ is held across the check and the add, so two threads cannot both find the callback
    // absent and add it twice.
    if (!group->ContainsMsg(callback)) group->AddMsg(std::make_shared<Msg>(callback));
}

void MSGCenter::Remove(const std::string& id, const MsgDelegate& callback) {
    if (!callback) return;
    std::lock_guard lock(dicLock_);
    auto it = dic.find(id);
    if (it == dic.end()) return;
    if (it->second->ContainsMsg(callback)) it->second->RemoveMsg(callback);
    // A message already queued keeps its own reference to the dropped group. Registering the id
    // again makes a new group, which that message does not reach.
    if (it->second->GroupLength() == 0) dic.erase(it);
}

void MSGCenter::RunListener(const std::string& id, const MsgData& data) {
    std::lock_guard waitLock(waitForRunLock_);
    std::lock_guard paramLock(paramListLock_);
    std::shared_ptr<MsgGroup> group;
    {
        std::lock_guard lock(dicLock_);
        if (auto it = dic.find(id); it != dic.end()) group = it->second;
    }
    if (!group) return;
    waitForRun.push_back(std::move(group));
    _paramList.push_back(data);
    if (engine::Trace::Enabled()) engine::Trace::Event("msg " + id);
}

std::shared_ptr<MsgGroup> MSGCenter::ContainsId(const std::string& id) {
    std::lock_guard lock(dicLock_);
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : it->second;
}

void MSGCenter::MyUpdate(float) {
    for (int round = 0; round < kMaxRoundsPerStep; ++round) {
        std::vector<std::shared_ptr<MsgGroup>> groups;
        std::vector<MsgData> params;
        {
            std::lock_guard waitLock(waitForRunLock_);
            std::lock_guard paramLock(paramListLock_);
            // An empty queue ends the step. What listeners send in one round is found here in the
            // next, so a chain of three messages takes three rounds.
            if (waitForRun.empty()) return;
            // The queue is emptied before any listener runs, so a message is not delivered again
            // and new ones gather in a fresh queue.
            groups.swap(waitForRun);
            params.swap(_paramList);
        }
        for (size_t i = 0; i < groups.size(); ++i)
            if (groups[i]) groups[i]->Excute(i < params.size() ? params[i] : MsgData());
    }
    std::lock_guard waitLock(waitForRunLock_);
    if (!waitForRun.empty())
        engine::Debug::LogWarning("MSGCenter: messages still queueing after " +
                                  std::to_string(kMaxRoundsPerStep) +
                                  " rounds; the rest waits for the next frame");
}

void MSGCenter::Update() {
    MyUpdate(engine::Time::unscaledDeltaTime());
}
