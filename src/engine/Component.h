#pragma once
// Components: the units of behaviour attached to scene objects. The engine calls
// their steps (see Engine.h for the frame order).
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Component;
class MonoBehaviour;
namespace detail {
int ComponentTypeSlot(const Component* c);
int AssignComponentTypeSlot(const Component* c);
MonoBehaviour* AsMonoBehaviour(Component* c);
// The number of a dynamic type in the look-up tables (-1 past their size); the same for every asker.
int TypeSlotOf(const std::type_info& type);
template <class T> void SetTypeSlot(const T* c);
}

class Component : public Object {
public:
    GameObject* gameObject() const { return game_object_; }
    Transform* transform() const;
    const std::string& name() const;  // the scene object's name
    void SetName(const std::string& name) override;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(const std::string& tag) const;

protected:
    Component() = default;
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    friend class MonoBehaviour;
    friend MonoBehaviour* detail::AsMonoBehaviour(Component* c);
    friend int detail::ComponentTypeSlot(const Component* c);
    friend int detail::AssignComponentTypeSlot(const Component* c);
    template <class T> friend void detail::SetTypeSlot(const T* c);
    GameObject* game_object_ = nullptr;
    // The number of the dynamic type for the look-up tables; -2 until first asked.
    mutable std::atomic<int> type_slot_{-2};
    // Set by MonoBehaviour's constructor: activation walks ask it of every component.
    bool is_mono_behaviour_ = false;
};

inline int detail::ComponentTypeSlot(const Component* c) {
    int slot = c->type_slot_.load(std::memory_order_relaxed);
    return slot != -2 ? slot : AssignComponentTypeSlot(c);
}

// For a component made as exactly T: its number is looked up once per type, not once per component.
template <class T> void detail::SetTypeSlot(const T* c) {
    static const int slot = TypeSlotOf(typeid(T));
    c->type_slot_.store(slot, std::memory_order_relaxed);
}

// A component with an enabled switch.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Defined with GameObject (GameObject.h): the frame loop asks it of every component each frame.
    inline bool isActiveAndEnabled() const;

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
};

class Coroutine;
class Collider;

// The base of game components: life-cycle steps, routines and delayed calls.
class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() { is_mono_behaviour_ = true; }
    ~MonoBehaviour() override;

    // Life-cycle steps, called by the engine. Awake runs inside AddComponent when the
    // object is active (else when it first becomes active); Start at the top of the next
    // frame; Update/LateUpdate every frame while active and enabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    // Trigger contacts, delivered to every component of both objects (see Physics.h).
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}

    // Runs the routine's first step now; later steps in the frame's routine phase.
    // Routines stop when this component is disabled or destroyed.
    std::shared_ptr<Coroutine> StartCoroutine(Routine routine);
    void StopCoroutine(const std::shared_ptr<Coroutine>& coroutine);
    void StopAllCoroutines();

    // Delayed calls by method name, on scaled time. Several calls of one name may be
    // pending; CancelInvoke(name) drops them all. They are dropped when the component is
    // destroyed (not when it is disabled).
    void Invoke(const std::string& method, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> call);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

private:
    friend class Engine;
    bool awoken_ = false;
    bool started_ = false;
    bool enabled_called_ = false;  // OnEnable was called and OnDisable not yet
    // Taken off the engine's waiting-to-start list ahead of its destruction, with the rest of its tree.
    bool left_start_list_ = false;
    int registry_index_ = -1;
    // The frame loop visits only behaviours whose class has an Update or LateUpdate of its own.
    bool has_update_ = true;
    bool has_late_update_ = true;
    // Whether the class has an OnEnable or OnDisable of its own: the activation walk calls only those.
    bool has_on_enable_ = true;
    bool has_on_disable_ = true;
    int update_index_ = -1;
    // Entries of the engine's routine list owned by this behaviour, stopped or not: a disable with none
    // skips the walk over every routine.
    int routine_entries_ = 0;
};

// MonoBehaviour derives from Component alone and without a virtual base, so the cast is static.
inline MonoBehaviour* detail::AsMonoBehaviour(Component* c) {
    return c && c->is_mono_behaviour_ ? static_cast<MonoBehaviour*>(c) : nullptr;
}

// A running routine, as returned by StartCoroutine.
class Coroutine {
public:
    bool IsRunning() const { return !finished_ && !stopped_; }
    MonoBehaviour* Owner() const { return owner_.Get(); }

private:
    friend class Engine;
    friend class MonoBehaviour;
    Routine routine_;
    Handle<MonoBehaviour> owner_;
    bool stopped_ = false;
    bool finished_ = false;
    bool running_step_ = false;
};

// Waits until another started routine has ended.
class WaitForCoroutine : public YieldInstruction {
public:
    explicit WaitForCoroutine(std::shared_ptr<Coroutine> c) : c_(std::move(c)) {}
    bool KeepWaiting() override { return c_ && c_->IsRunning(); }

private:
    std::shared_ptr<Coroutine> c_;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const { return game_object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return game_object_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return game_object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return game_object_->GetComponents<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return game_object_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
