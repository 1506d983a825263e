#pragma once
// A registry of named routines that can be paused, resumed and stopped. Each task's routine is run by a
// driver routine on the manager component, which advances it only while the task is running and not paused.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class CoroutineManager : public engine::MonoBehaviour {
public:
    // A handle on one task: copies share the task.
    class CoroutineTask {
    public:
        // Takes the next id; the name ("<routine hash> id:<id>") is logged. Starts at once when asked.
        explicit CoroutineTask(engine::Routine routine, std::function<void(bool)> finishCallback = {},
                               bool autoStart = true);

        int ID() const;
        const std::string& Name() const;
        bool Paused() const;
        bool Running() const;

        // Runs a driver on CoroutineManager::Instance() (a second Start while running adds a second
        // driver over the same routine). Without a manager the task stays idle and an error is logged.
        void Start();
        void Pause();
        void Resume();
        // The routine ends at its next step; the finish callback is not called.
        void Stop();

    private:
        struct State;
        std::shared_ptr<State> state_;
    };

    // The next task id.
    static inline int taskId = 1;

    // The manager created last, or null once it is destroyed.
    static CoroutineManager* Instance();

    std::string AddTask(engine::Routine routine, std::function<void(bool)> finishCallback = {},
                        bool autoStart = true);
    // Registers the task unless its name is taken; returns the name either way.
    std::string AddTask(const CoroutineTask& task);
    // Names not registered are ignored.
    void StartTask(const std::string& name);
    void Pause(const std::string& name);
    void Resume(const std::string& name);
    void Stop(const std::string& name);
    void Remove(const std::string& name);

    const std::map<std::string, CoroutineTask>& Tasks() const { return dic_; }

    void Awake() override;

private:
    CoroutineTask* Find(const std::string& name);

    static inline engine::Handle<CoroutineManager> instance_;
    std::map<std::string, CoroutineTask> dic_;
};
