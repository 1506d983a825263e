/*
 * Runs routines under a driver that can hold them back or end them between steps. A CoroutineTask
 * wraps the routine in a shared State; Start launches Drive on the manager, and Drive ticks the
 * routine and sleeps in PassThrough until the next step is due. Pause, Resume and Stop only set
 * flags in State, which the driver reads. The registry maps names to task handles and takes no
 * part in the running; a finished task stays listed until Remove.
 */
#include "shell/CoroutineManager.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/Log.h"

// Shared by the task's copies, its driver and the PassThrough in progress, so the routine stays
// alive while any of them needs it.
struct CoroutineManager::CoroutineTask::State {
    engine::Routine coroutine;
    std::function<void(bool)> finishCallback;
    int id = 0;
    std::string name;
    bool paused = false;
    bool running = false;
    // The frame phase in which the wrapped routine's wait last ended.
    bool endOfFrame = false;
};

namespace {

// Its initialiser runs once at program start to add the hook, which makes ids begin at 1 again
// after an engine reset.
const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { CoroutineManager::taskId = 1; });
    return true;
}();

// Passes the wrapped routine's wait on to the scheduler: keeps the driver suspended while the innermost
// instruction of the wrapped routine keeps waiting, in that instruction's frame phase. A pause or stop
// ends the wait so the driver sees it at once.
template <class S>
class PassThrough : public engine::YieldInstruction {
public:
    explicit PassThrough(std::shared_ptr<S> s) : s_(std::move(s)) {}

    bool AtEndOfFrame() const override {
        // A nested routine is not itself the wait, so the loop goes down to the innermost
        // instruction, whose phase counts.
        engine::YieldInstruction* cur = s_->coroutine.Current();
        while (auto* nested = dynamic_cast<engine::NestedRoutine*>(cur)) cur = nested->Inner().Current();
        return cur && cur->AtEndOfFrame();
    }

    bool KeepWaiting() override {
        if (!s_->running || s_->paused) return false;
        // Stored for Drive, which must tick the routine in the same phase in which its wait ended.
        s_->endOfFrame = AtEndOfFrame();
        return s_->coroutine.IsWaiting(s_->endOfFrame);
    }

private:
    std::shared_ptr<S> s_;
};

template <class S>
engine::Routine Drive(std::shared_ptr<S> s) {
    while (s->running) {
        if (s->paused) {
            // A paused driver looks again once a frame and leaves the wrapped routine where it
            // stands.
            co_await engine::NextFrame();
            // The phase noted before the pause is out of date after a plain frame wait.
            s->endOfFrame = false;
            continue;
        }
        bool more = false;
        try {
            more = s->coroutine.Valid() && s->coroutine.Tick(s->endOfFrame);
        } catch (...) {
            // Cleared before the exception goes on, so the task does not read as running after its
            // driver has died; the finish callback is not called.
            s->paused = false;
            s->running = false;
            throw;
        }
        if (!more) {
            // The flags are cleared first, so a finish callback that asks for Running gets false.
            s->paused = false;
            s->running = false;
            if (s->finishCallback) s->finishCallback(true);
            co_return;
        }
        co_await PassThrough<S>(s);
    }
}

}  // namespace

CoroutineManager::CoroutineTask::CoroutineTask(engine::Routine routine,
                                               std::function<void(bool)> finishCallback, bool autoStart)
    : state_(std::make_shared<State>()) {
    state_->coroutine = std::move(routine);
    state_->finishCallback = std::move(finishCallback);
    state_->id = taskId++;
    // An address can be used again once a task is freed; the id keeps such names apart.
    state_->name = std::to_string(reinterpret_cast<std::uintptr_t>(&state_->coroutine)) +
                   " id:" + std::to_string(state_->id);
    engine::Debug::Log(state_->name);
    if (autoStart) Start();
}

int CoroutineManager::CoroutineTask::ID() const {
    return state_->id;
}
const std::string& CoroutineManager::CoroutineTask::Name() const {
    return state_->name;
}
bool CoroutineManager::CoroutineTask::Paused() const {
    return state_->paused;
}
bool CoroutineManager::CoroutineTask::Running() const {
    return state_->running;
}

void CoroutineManager::CoroutineTask::Start() {
    CoroutineManager* manager = CoroutineManager::Instance();
    if (!manager) {
        engine::Debug::LogError("CoroutineTask " + state_->name + ": no CoroutineManager to run it");
        return;
    }
    // Must be set before the driver starts, because Drive ends at once when it finds running
    // false.
    state_->running = true;
    manager->StartCoroutine(Drive(state_));
}

void CoroutineManager::CoroutineTask::Pause() {
    state_->paused = true;
}
void CoroutineManager::CoroutineTask::Resume() {
    state_->paused = false;
}

void CoroutineManager::CoroutineTask::Stop() {
    state_->paused = false;
    state_->running = false;
}

CoroutineManager* CoroutineManager::Instance() {
    return instance_.Get();
}

void CoroutineManager::Awake() {
    instance_ = engine::Handle<CoroutineManager>(this);
}

std::string CoroutineManager::AddTask(engine::Routine routine, std::function<void(bool)> finishCallback,
                                      bool autoStart) {
    return AddTask(CoroutineTask(std::move(routine), std::move(finishCallback), autoStart));
}

std::string CoroutineManager::AddTask(const CoroutineTask& task) {
    // An existing entry under this name is kept and the new task is not stored.
    dic_.try_emplace(task.Name(), task);
    return task.Name();
}

CoroutineManager::CoroutineTask* CoroutineManager::Find(const std::string& name) {
    auto it = dic_.find(name);
    return it == dic_.end() ? nullptr : &it->second;
}

void CoroutineManager::StartTask(const std::string& name) {
    if (auto* task = Find(name)) task->Start();
}

void CoroutineManager::Pause(const std::string& name) {
    if (auto* task = Find(name)) task->Pause();
}

void CoroutineManager::Resume(const std::string& name) {
    if (auto* task = Find(name)) task->Resume();
}

void CoroutineManager::Stop(const std::string& name) {
    if (auto* task = Find(name)) task->Stop();
}

void CoroutineManager::Remove(const std::string& name) {
    auto it = dic_.find(name);
    if (it == dic_.end()) return;
    // Erasing alone would not end the routine: the driver holds State itself and would run on with
    // no name to reach it by.
    it->second.Stop();
    dic_.erase(it);
}
