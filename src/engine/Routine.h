#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning
// `Routine` that suspends with `co_await` on a yield instruction:
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5f);   // scaled time
//       co_await engine::NextFrame();
//       co_await OtherRoutine();                 // runs the inner routine to its end
//   }
//
// Routines are started on a component (MonoBehaviour::StartCoroutine): their first
// step runs at once, inside the start; later steps run in the frame's routine phase
// (after every Update) or, for WaitForEndOfFrame, at the end of the frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Routine;

// What a suspended routine waits for.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    // Called once when the routine suspends on it (records the frame or start time).
    virtual void OnYield() {}
    // True while the routine must stay suspended.
    virtual bool KeepWaiting() = 0;
    // Instructions that resume only at the end of a frame.
    virtual bool AtEndOfFrame() const { return false; }
    // Set by the nested-routine instruction (saves a dynamic cast per routine per frame).
    bool isNested = false;
};

// Resume in the next frame (the equivalent of yielding nothing).
class NextFrame : public YieldInstruction {
public:
    void OnYield() override;
    bool KeepWaiting() override;

private:
    int frame_ = 0;
};

class WaitForEndOfFrame : public YieldInstruction {
public:
    // Yields made since the engine's last end-of-frame pass; the pass is skipped when 0.
    static inline int pendingYields = 0;
    void OnYield() override;
    bool KeepWaiting() override;
    bool AtEndOfFrame() const override { return true; }

private:
    int frame_ = 0;
};

// Scaled seconds: stops while the time scale is 0.
class WaitForSeconds : public YieldInstruction {
public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {}
    void OnYield() override;
    bool KeepWaiting() override;

private:
    float seconds_;
    double until_ = 0;
};

class WaitForSecondsRealtime : public YieldInstruction {
public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {}
    void OnYield() override;
    bool KeepWaiting() override;

private:
    float seconds_;
    double until_ = 0;
};

class WaitUntil : public YieldInstruction {
public:
    explicit WaitUntil(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool KeepWaiting() override { return !predicate_(); }

private:
    std::function<bool()> predicate_;
};

class WaitWhile : public YieldInstruction {
public:
    explicit WaitWhile(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
    bool KeepWaiting() override { return predicate_(); }

private:
    std::function<bool()> predicate_;
};

// Waits on any object with `bool isDone() const` held by shared pointer
// (asynchronous loads, web requests, tweens).
template <class Op>
class WaitFor : public YieldInstruction {
public:
    explicit WaitFor(std::shared_ptr<Op> op) : op_(std::move(op)) {}
    bool KeepWaiting() override { return op_ && !op_->isDone(); }

private:
    std::shared_ptr<Op> op_;
};

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(handle_type h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Runs the routine to its next suspension. Returns false when it has ended.
    // An exception thrown by the routine's body propagates to the caller.
    bool MoveNext();
    // What it waits for now (null before the first step and after the end).
    YieldInstruction* Current() const;

    // Scheduler step: resumes the routine when what it waits for (at this point of the
    // frame) is over, driving nested routines first. Returns false when it has ended.
    bool Tick(bool endOfFrame);
    // True while the innermost instruction keeps the routine waiting at this point.
    bool IsWaiting(bool endOfFrame);

    struct promise_type {
        std::unique_ptr<YieldInstruction> current;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class Y>
            requires std::is_base_of_v<YieldInstruction, std::decay_t<Y>>
        std::suspend_always await_transform(Y&& instruction) {
            current = std::make_unique<std::decay_t<Y>>(std::forward<Y>(instruction));
            current->OnYield();
            return {};
        }
        std::suspend_always await_transform(std::unique_ptr<YieldInstruction> instruction) {
            current = std::move(instruction);
            if (current) current->OnYield();
            return {};
        }
        std::suspend_always await_transform(Routine&& inner);
    };

private:
    handle_type handle_;
};

// The instruction made by `co_await inner`: the inner routine runs to its end.
class NestedRoutine : public YieldInstruction {
public:
    explicit NestedRoutine(Routine inner) : inner_(std::move(inner)) { isNested = true; }
    bool KeepWaiting() override { return !inner_.Done(); }
    Routine& Inner() { return inner_; }

private:
    Routine inner_;
};

}  // namespace engine
