#pragma once
// The one way a lower layer reaches something a higher layer owns: the lower class declares a hook, the
// owner fills it from a static of its own .cpp,
//
//   REGISTER_HOOK(FreeEntry, SingleEntry::FreeEntry, &HomeGamePanel::EnterFree);
//
// and the lower layer calls it like a function. An unset hook does nothing and returns the value-initialised
// result, or the fallback given to Or. A test swaps in its own function for its scope with Swap, and the
// registered one comes back when the guard ends.
//
// A hook is constant-initialised (its constructor is constexpr), so a registration in another file's static
// can never run before the hook exists and be wiped by it.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    constexpr Hook() = default;
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    // Fills the hook, replacing what was there. Returns true so that it can initialise a static.
    bool Register(Function f) {
        fn_ = f ? std::make_unique<Function>(std::move(f)) : nullptr;
        return true;
    }
    void Clear() { fn_.reset(); }
    bool IsSet() const { return fn_ != nullptr; }
    explicit operator bool() const { return IsSet(); }

    // Runs the registered function; unset, nothing runs and the result is value-initialised.
    R operator()(Args... args) const {
        if (fn_) return (*fn_)(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }

    // Runs the registered function, or `fallback` with the same arguments when the hook is unset.
    template <class F>
    R Or(F&& fallback, Args... args) const {
        if (fn_) return (*fn_)(std::forward<Args>(args)...);
        return std::forward<F>(fallback)(std::forward<Args>(args)...);
    }

    // The registered function's target when it is a `T` (a plain function pointer, say), else null.
    template <class T>
    const T* Target() const {
        return fn_ ? fn_->template target<T>() : nullptr;
    }

    // Puts the hook back as it was when the guard was made.
    class [[nodiscard]] Override {
    public:
        Override(Hook& hook, Function f) : hook_(&hook), previous_(std::move(hook.fn_)) {
            hook.Register(std::move(f));
        }
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;
        ~Override() { hook_->fn_ = std::move(previous_); }

    private:
        Hook* hook_;
        std::unique_ptr<Function> previous_;
    };

    // Runs `f` instead of the registered function until the returned guard ends.
    Override Swap(Function f) { return Override(*this, std::move(f)); }

private:
    std::unique_ptr<Function> fn_;
};

}  // namespace engine

#define REGISTER_HOOK(NAME, HOOK, ...) \
    [[maybe_unused]] static const bool kHookRegistered_##NAME = (HOOK).Register(__VA_ARGS__)
