#pragma once
// Message subscriptions owned by the object that listens: each is written once, and nothing is removed by
// hand. A class derives (publicly) from Subscriptions and calls Listen:
//
//   class CoinLabel : public engine::MonoBehaviour, public Subscriptions {
//       void Awake() override {
//           Listen(MessageDefine::Msg_CoinUpdate, &CoinLabel::OnCoinUpdate);
//           Listen(MessageDefine::Msg_CoinStartChange, &CoinLabel::OnStartChange);
//       }
//       void OnCoinUpdate(bool refresh);         // a typed listener: the message carries a bool
//       void OnStartChange(const MsgData& data); // the raw payload
//   };
//
// When the subscriptions end:
//  - a window (BaseWindow derives from Subscriptions) listens in RegisterWindowEvent, and what it listens
//    to ends when the window exits, so the subscriptions of a cached window pair up once per showing;
//  - any other owner's subscriptions end when it is destroyed, or earlier with StopListening().
// Underneath they are plain Register and Remove calls of UnsafeMsgCenter (ListenQueued: of MSGCenter), so
// the centres' rules hold: identity is (owner, method), delivery works on the list as it was sent, and a
// listener whose engine-object owner is dying is not called.
//
// Typed listeners take the one payload type their message carries (bool, int, float, std::string, a
// record...). Another payload type is logged as an error and the listener is not called; see
// MsgPayload::Expect for the widenings allowed and for std::optional<T> (a message that may come without
// payload).
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Handle.h"
#include "shell/MsgPayload.h"
#include "shell/funmsg.h"

class MSGCenter;

class Subscriptions {
public:
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Whether any subscription is in force.
    bool IsListening() const { return !entries_.empty() || !languageListeners_.empty(); }

protected:
    Subscriptions() = default;
    ~Subscriptions() { StopListening(); }

    // Registers `method` of this object for message `id` on the main centre.
    template <class C, class Arg>
    void Listen(const std::string& id, void (C::*method)(Arg)) {
        Add(id, Bind(id, method), false);
    }
    // The same on the queued centre (delivered in the frame after sending).
    template <class C, class Arg>
    void ListenQueued(const std::string& id, void (C::*method)(Arg)) {
        Add(id, Bind(id, method), true);
    }
    // A listener bound already (for a table of handlers built at run time, such as the background refreshes);
    // its funmsg identity must be unique per message, as with Register.
    void Listen(const std::string& id, funmsg listener) { Add(id, std::move(listener), false); }
    // Runs `method` of this object whenever the language changes (the localisation manager's event); ends
    // with the other subscriptions.
    template <class C>
    void ListenLanguage(void (C::*method)()) {
        static_assert(std::is_base_of_v<Subscriptions, C>, "ListenLanguage takes a method of the listening class");
        C* self = static_cast<C*>(this);
        AddLanguage([self, method] { (self->*method)(); });
    }
    // Removes every subscription this object made, in the order they were made.
    void StopListening();

private:
    struct Entry {
        std::string id;
        funmsg listener;
        engine::Handle<MSGCenter> queued;  // set for ListenQueued
    };

    template <class C, class Arg>
    funmsg Bind(const std::string& id, void (C::*method)(Arg)) {
        static_assert(std::is_base_of_v<Subscriptions, C>, "Listen takes a method of the listening class");
        C* self = static_cast<C*>(this);
        using T = std::remove_cvref_t<Arg>;
        if constexpr (std::is_same_v<T, MsgData>) {
            return funmsg(self, method);
        } else {
            return funmsg::Adapted(self, method, [self, method, id](const MsgData& data) {
                T value{};
                if (MsgPayload::Expect(data, id, value)) (self->*method)(std::move(value));
            });
        }
    }
    void Add(const std::string& id, funmsg listener, bool queued);
    void AddLanguage(std::function<void()> listener);

    std::vector<Entry> entries_;
    std::vector<int> languageListeners_;
};
