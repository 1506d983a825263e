#pragma once
// The engine: the scene, the frame loop, routines, delayed calls and systems.
//
// Frame order of Step(dt), pinned by a test (the window life cycle relies on it):
//   1. time advances (frame count, scaled and unscaled time, real time)
//   2. Input systems          (touch and key state of this frame)
//   3. Early systems          (completions of loads and web requests)
//   4. Start                  of every component added before this frame began
//   5. Update                 of every active, enabled component, in creation order
//   6. routines               resumed when what they wait for is over
//   7. delayed calls          (Invoke) that are due
//   8. LateUpdate
//   9. Tween systems          (tweens and animators)
//  10. end of frame           routines waiting for the end of the frame
//  11. destroys               requested during the frame are carried out
//  12. Render systems
// A throw out of any step is caught and logged ("Exception in <step>: <what>") and the
// frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

enum class SystemPhase { Input, Early, Tween, Render };

class Engine {
public:
    // Runs one frame of `unscaledDelta` seconds.
    static void Step(float unscaledDelta);
    // Runs frames of `dt` until `seconds` of unscaled time have passed.
    static void RunFor(float seconds, float dt = 1.0f / 60.0f);

    // Destroys every object at once (OnDestroy runs), drops routines and delayed calls,
    // resets time and runs the reset hooks (modules clear their own state there).
    // Systems stay registered. Tests call it between cases.
    static void Reset();
    static void AddResetHook(std::function<void()> hook);
    // A scene change: destroys every root object not marked to survive it.
    static void LoadScene();

    static int AddSystem(SystemPhase phase, std::function<void()> step);
    static void RemoveSystem(int id);

    // Application events, delivered to every active, enabled component.
    static void SendApplicationFocus(bool hasFocus);
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    // Root objects of the scene, in order.
    static std::vector<GameObject*> Roots();
    static size_t LiveBehaviourCount();
    static size_t RoutineCount();

    // Runs `f`, catching and logging anything it throws.
    template <class F>
    static bool Guard(const char* where, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            LogException(where, e.what());
        } catch (...) {
            LogException(where, "unknown exception");
        }
        return false;
    }

    // Suspends Awake/OnEnable while a template builds its object tree; the tree wakes
    // up as a whole when the outermost scope ends.
    class ConstructionScope {
    public:
        explicit ConstructionScope(GameObject* root);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        GameObject* root_;
    };
    static bool IsConstructing();

private:
    friend class Object;
    friend class GameObject;
    friend class Transform;
    friend class Component;
    friend class Behaviour;
    friend class MonoBehaviour;

    static void LogException(const char* where, const char* what);
    static std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* go);
    static void Reparent(GameObject* go, GameObject* newParent);
    static GameObject* AdoptRoot(std::unique_ptr<GameObject> go, GameObject* parent);
    // Whether the object lies in a tree being built by a template, whose behaviours wake at the end.
    static bool InsideConstruction(const GameObject* go);
    // The scene's roots themselves (Roots() copies them).
    static const std::vector<std::unique_ptr<GameObject>>& RootObjects();

    static void RegisterBehaviour(MonoBehaviour* b);
    static void RequestDestroy(Object* obj, float delay);
    static void DestroyImmediate(Object* obj);
    static void Wake(MonoBehaviour* b);
    static void EnableBehaviour(MonoBehaviour* b);
    static void DisableBehaviour(MonoBehaviour* b);
    // Sets whether OnEnable ran (and OnDisable not yet), with the behaviour's bits in the update lists.
    static void SetEnabledCalled(MonoBehaviour* b, bool on);
    // Mark the behaviour enabled (disabled) and call its OnEnable (OnDisable), if its class has one.
    static void CallOnEnable(MonoBehaviour* b);
    static void CallOnDisable(MonoBehaviour* b);
    static void RemarkUpdaters();

    static std::shared_ptr<Coroutine> StartCoroutine(MonoBehaviour* owner, Routine routine);
    static void StopCoroutine(MonoBehaviour* owner, const std::shared_ptr<Coroutine>& c);
    static void StopAllCoroutines(MonoBehaviour* owner);
    static void AddDelayedCall(MonoBehaviour* owner, const std::string& name, float delay, float rate,
                               std::function<void()> call);
    static void CancelDelayedCalls(MonoBehaviour* owner, const std::string* name);
    static bool HasDelayedCall(const MonoBehaviour* owner, const std::string* name);

    static void RunRoutines(bool endOfFrame);
    static void RunDelayedCalls();
    static void RunSystems(SystemPhase phase);
    static void ProcessDestroys();
};

}  // namespace engine
