#pragma once
// A weak, checked handle to an engine object. Anything that can outlive its
// target (listeners, routines, delayed calls, tween and HTTP callbacks) holds one.
#include <memory>

#include "engine/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* obj) : ptr_(obj) {
        if (obj) {
            token_ = static_cast<const Object*>(obj)->Token();
            life_ = token_.lock().get();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : ptr_(other.Raw()), token_(other.RawToken()), life_(other.RawLife()) {}

    // The object, or null when it is gone or its destruction was requested.
    // Engine objects live and die on the main thread, so an unexpired token can be
    // read without taking a reference.
    T* Get() const { return (!token_.expired() && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return ptr_ != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        token_.reset();
        life_ = nullptr;
    }

    // Identity, valid even after the target died (for removal by owner).
    T* Raw() const { return ptr_; }
    const std::weak_ptr<detail::LifeToken>& RawToken() const { return token_; }
    const detail::LifeToken* RawLife() const { return life_; }
    bool operator==(const Handle& o) const { return ptr_ == o.ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<detail::LifeToken> token_;
    const detail::LifeToken* life_ = nullptr;
};

}  // namespace engine
