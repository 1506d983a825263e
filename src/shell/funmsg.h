#pragma once
// A message listener: a call bound to an owner and a method. Two listeners are equal when
// owner and method are the same, so a component removes exactly what it registered:
//
//   UnsafeMsgCenter::Instance().Register(MessageDefine::Msg_CoinUpdate, funmsg(this, &Home::OnCoin));
//   UnsafeMsgCenter::Instance().Remove(MessageDefine::Msg_CoinUpdate, funmsg(this, &Home::OnCoin));
//
// Components and windows do not write these pairs: they Listen once and Subscriptions removes.
//
// A free callable takes an explicit owner and a key that stands for the method:
//
//   funmsg(this, "refresh", [this](const MsgData&) { Refresh(); })
//
// When the owner is an engine object its life token is kept; a listener whose owner is dead
// must not be called (the centres skip and purge it).
#include <any>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/Object.h"

// The untyped payload of a message; empty for "no data".
using MsgData = std::any;

class funmsg {
public:
    using Callable = std::function<void(const MsgData&)>;

    funmsg() = default;
    funmsg(std::nullptr_t) {}

    template <class O, class C>
    requires std::is_convertible_v<O*, C*> funmsg(O* owner, void (C::*method)(const MsgData&)) {
        BindMember<C>(static_cast<C*>(owner), method);
        TrackOwner(owner);
    }

    template <class O, class C>
    requires std::is_convertible_v<O*, const C*> funmsg(O* owner, void (C::*method)(const MsgData&) const) {
        BindMember<C>(const_cast<C*>(static_cast<const C*>(owner)), method);
        TrackOwner(owner);
    }

    template <class O, class F>
    requires std::is_invocable_v<F&, const MsgData&> funmsg(O* owner, std::string key, F&& fn)
        : owner_(static_cast<const void*>(owner)), key_(std::move(key)) {
        Callable callable(std::forward<F>(fn));
        if (!callable) return;
        fn_ = std::make_shared<const Callable>(std::move(callable));
        thunk_ = &InvokeCallable;
        TrackOwner(owner);
    }

    // A listener known by `method` (its identity, as above) that is called through `call`: a listener that
    // unpacks its payload before the method runs (see Subscriptions).
    template <class O, class M, class F>
    requires std::is_member_function_pointer_v<M> && std::is_invocable_v<F&, const MsgData&>
    static funmsg Adapted(O* owner, M method, F&& call) {
        static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
        funmsg f;
        if (!owner || !method) return f;
        f.owner_ = static_cast<const void*>(owner);
        f.method_type_ = &typeid(M);
        std::memcpy(f.method_, &method, sizeof(M));
        f.fn_ = std::make_shared<const Callable>(std::forward<F>(call));
        f.thunk_ = &InvokeCallable;
        f.TrackOwner(owner);
        return f;
    }

    explicit operator bool() const { return thunk_ != nullptr; }

    // Calls the bound method; does not look at the owner's life (see IsOwnerAlive).
    void operator()(const MsgData& data) const { thunk_(*this, data); }

    const void* Owner() const { return owner_; }
    bool HasEngineOwner() const { return engine_owner_; }
    // False only for an engine-object owner that is destroyed or being destroyed.
    bool IsOwnerAlive() const {
        if (!engine_owner_) return true;
        auto t = token_.lock();
        return t && t->alive;
    }

    bool operator==(const funmsg& o) const {
        if (owner_ != o.owner_ || key_ != o.key_) return false;
        if ((method_type_ == nullptr) != (o.method_type_ == nullptr)) return false;
        if (method_type_ && *method_type_ != *o.method_type_) return false;
        return std::memcmp(method_, o.method_, sizeof(method_)) == 0 &&
               static_cast<bool>(*this) == static_cast<bool>(o);
    }

private:
    using Thunk = void (*)(const funmsg&, const MsgData&);
    static constexpr size_t kMethodSize = 2 * sizeof(void*);

    template <class C, class M>
    void BindMember(C* target, M method) {
        static_assert(sizeof(M) <= kMethodSize, "member function pointer too large");
        if (!target || !method) return;
        target_ = target;
        owner_ = static_cast<const void*>(target);
        method_type_ = &typeid(M);
        std::memcpy(method_, &method, sizeof(M));
        thunk_ = &InvokeMember<C, M>;
    }

    template <class O>
    void TrackOwner(O* owner) {
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<O>>) {
            if (owner && thunk_) {
                engine_owner_ = true;
                token_ = static_cast<const engine::Object*>(owner)->Token();
            }
        }
    }

    template <class C, class M>
    static void InvokeMember(const funmsg& self, const MsgData& data) {
        M method;
        std::memcpy(&method, self.method_, sizeof(M));
        (static_cast<C*>(self.target_)->*method)(data);
    }

    static void InvokeCallable(const funmsg& self, const MsgData& data) { (*self.fn_)(data); }

    Thunk thunk_ = nullptr;
    void* target_ = nullptr;
    const void* owner_ = nullptr;
    const std::type_info* method_type_ = nullptr;
    alignas(void*) unsigned char method_[kMethodSize] = {};
    std::string key_;
    std::shared_ptr<const Callable> fn_;
    std::weak_ptr<engine::detail::LifeToken> token_;
    bool engine_owner_ = false;
};
