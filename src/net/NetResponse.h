#pragma once
// The result of one server exchange, the common envelope of every server answer, and the callback that
// receives the result.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "data/NetBaseData.h"
#include "engine/Object.h"

struct NetResponse {
    // Failed below the envelope: no HTTP answer, or an answer that is not an envelope.
    bool NetWorkError = false;
    // The caller must treat the exchange as failed.
    bool IsError = false;
    // A localised message for the player, or empty.
    std::string Error;
    // The decoded JSON answer, or empty.
    std::string Data;

    NetResponse() = default;
    NetResponse(bool isError, std::string error, std::string data, bool netWorkError)
        : NetWorkError(netWorkError), IsError(isError), Error(std::move(error)), Data(std::move(data)) {}
};

// A callback bound to a receiver: called only while the receiver lives. A callback without a receiver is
// never called; when the receiver is an engine object, its destruction unbinds the callback.
//
//   HttpNetWork::GetInstance()->FeedBack(name, email, text, NetCallback(this, [this](NetResponse r) { ...
//   }));
class NetCallback {
public:
    using Fn = std::function<void(NetResponse)>;

    NetCallback() = default;
    NetCallback(std::nullptr_t) {}

    template <class O, class F>
    requires std::is_invocable_v<F&, NetResponse> NetCallback(O* receiver, F&& fn)
        : receiver_(static_cast<const void*>(receiver)), fn_(std::forward<F>(fn)) {
        if constexpr (std::is_base_of_v<engine::Object, std::remove_cv_t<O>>) {
            if (receiver) {
                engineReceiver_ = true;
                token_ = static_cast<const engine::Object*>(receiver)->Token();
            }
        }
    }

    // A function is set.
    explicit operator bool() const { return static_cast<bool>(fn_); }
    // Set, with a receiver that is alive.
    bool IsBound() const {
        if (!fn_ || !receiver_) return false;
        if (!engineReceiver_) return true;
        auto t = token_.lock();
        return t && t->alive;
    }
    void operator()(NetResponse response) const { fn_(std::move(response)); }

private:
    const void* receiver_ = nullptr;
    Fn fn_;
    std::weak_ptr<engine::detail::LifeToken> token_;
    bool engineReceiver_ = false;
};
