#include "engine/Routine.h"

#include "engine/Time.h"

namespace engine {

void NextFrame::OnYield() { frame_ = Time::frameCount(); }
bool NextFrame::KeepWaiting() { return Time::frameCount() <= frame_; }

void WaitForEndOfFrame::OnYield() {
    frame_ = Time::frameCount();
    ++pendingYields;
}
bool WaitForEndOfFrame::KeepWaiting() { return false; }

void WaitForSeconds::OnYield() { until_ = static_cast<double>(Time::time()) + seconds_; }
bool WaitForSeconds::KeepWaiting() { return static_cast<double>(Time::time()) < until_ - 1e-6; }

void WaitForSecondsRealtime::OnYield() { until_ = Time::realtimeSinceStartupAsDouble() + seconds_; }
bool WaitForSecondsRealtime::KeepWaiting() { return Time::realtimeSinceStartupAsDouble() < until_ - 1e-6; }

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::suspend_always Routine::promise_type::await_transform(Routine&& inner) {
    current = std::make_unique<NestedRoutine>(std::move(inner));
    return {};
}

YieldInstruction* Routine::Current() const {
    if (!handle_ || handle_.done()) return nullptr;
    return handle_.promise().current.get();
}

bool Routine::MoveNext() {
    if (!handle_ || handle_.done()) return false;
    auto& promise = handle_.promise();
    // Keep the instruction we are leaving alive until the step is over: the body may
    // still hold references into it (a nested routine's result, for example).
    auto leaving = std::move(promise.current);
    handle_.resume();
    if (promise.error) {
        auto error = std::exchange(promise.error, nullptr);
        std::rethrow_exception(error);
    }
    if (handle_.done()) return false;
    // A nested routine starts at once, in the same step, like an inline call.
    if (auto* nested = (promise.current && promise.current->isNested) ? static_cast<NestedRoutine*>(promise.current.get()) : nullptr) {
        if (!nested->Inner().MoveNext()) return MoveNext();
    }
    return true;
}

bool Routine::IsWaiting(bool endOfFrame) {
    YieldInstruction* cur = Current();
    if (!cur) return false;
    if (auto* nested = (cur->isNested ? static_cast<NestedRoutine*>(cur) : nullptr)) return nested->Inner().IsWaiting(endOfFrame);
    if (cur->AtEndOfFrame() != endOfFrame) return true;
    return cur->KeepWaiting();
}

bool Routine::Tick(bool endOfFrame) {
    if (Done()) return false;
    YieldInstruction* cur = Current();
    if (auto* nested = (cur && cur->isNested) ? static_cast<NestedRoutine*>(cur) : nullptr) {
        if (nested->Inner().Tick(endOfFrame)) return true;
        return MoveNext();  // the inner routine ended: the outer goes on in this same step
    }
    if (cur) {
        if (cur->AtEndOfFrame() != endOfFrame) return true;
        if (cur->KeepWaiting()) return true;
    }
    return MoveNext();
}

}  // namespace engine
