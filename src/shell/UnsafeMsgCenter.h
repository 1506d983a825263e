#pragma once
// The main message centre: a message is delivered at once, on the sender's thread, to every
// listener registered for its id. Main thread only; no locks.
//
// Delivery walks the listener list as it was when the message was sent: registering and
// removing during a delivery build a new list that later messages use. A message sent from
// inside a listener is delivered completely before the outer delivery goes on. A listener
// that throws ends that delivery and the exception reaches the caller of RunListener.
// A listener whose engine-object owner is dead is skipped and dropped from its list.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/funmsg.h"

class UnsafeMsgCenter {
public:
    // The single centre, made on first use. Engine::Reset empties it.
    static UnsafeMsgCenter& Instance();

    // Appends the listener (no duplicate check); a null listener is ignored.
    void Register(const std::string& id, const funmsg& listener);
    // Takes every occurrence of the listener out of the id's list; the id's entry stays.
    void Remove(const std::string& id, const funmsg& listener);
    void RunListener(const std::string& id, const MsgData& data = MsgData());
    // Delivers a message on the main centre at once: the one way game code sends.
    static void Send(const std::string& id, const MsgData& data = MsgData()) { Instance().RunListener(id, data); }
    // Drops every id and listener.
    void Dispose();

    size_t ListenerCount(const std::string& id) const;

private:
    using List = std::vector<funmsg>;
    UnsafeMsgCenter() = default;
    // The id's list, ready to change: copied first when a delivery is walking it.
    List& Writable(std::shared_ptr<List>& slot);
    void PurgeDead(const std::string& id);

    std::unordered_map<std::string, std::shared_ptr<List>> _msgMap;
};
