#pragma once
// Scene objects. A scene object owns its components and its children; the
// scene owns the root objects. Every object has a Transform (its first component).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class MonoBehaviour;
class Transform;

// Named render/physics layers: the engine's own (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI"); the game names its layers with Define, each from the subsystem that owns the layer.
class LayerMask {
public:
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int layer);         // "" when unknown
    static int GetMask(const std::string& name);       // 1 << layer, 0 when unknown
    static void Define(int layer, const std::string& name);
};

namespace detail {

// Component look-ups sit on every hot path of the UI, and a failed dynamic_cast compares type names. The
// cast from a component's dynamic type to T is the same for every component of that type, so it is worked
// out once (a dynamic_cast) and kept in a table per T, indexed by a small number given to each dynamic type.
constexpr int kMaxComponentTypes = 4096;
// The number of the component's dynamic type (-1 past the table's size); defined with Component.
inline int ComponentTypeSlot(const Component* c);
// The component as a MonoBehaviour, or null: a flag the behaviour sets when made, no cast; defined with
// Component.
inline MonoBehaviour* AsMonoBehaviour(Component* c);

template <class T>
struct ComponentCasts {
    // 0: not known yet, 1: not a T, else 2 + 4 * (offset of the T in bytes).
    static inline std::atomic<std::ptrdiff_t> entries[kMaxComponentTypes];
};

template <class T>
T* CastComponent(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_same_v<T, MonoBehaviour>) {
        return AsMonoBehaviour(c);
    } else {
        const int slot = ComponentTypeSlot(c);
        if (slot < 0) return dynamic_cast<T*>(c);
        std::ptrdiff_t e = ComponentCasts<T>::entries[slot].load(std::memory_order_relaxed);
        if (e == 0) {
            T* t = dynamic_cast<T*>(c);
            e = t ? 2 + 4 * (reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : 1;
            ComponentCasts<T>::entries[slot].store(e, std::memory_order_relaxed);
        }
        if (e == 1) return nullptr;
        return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + (e - 2) / 4);
    }
}

}  // namespace detail

class GameObject : public Object {
public:
    // Creates an active object under `parent` (a root of the scene when null), placed
    // as its parent's last child, with a plain Transform.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    // The same with another transform type (the UI uses a rect transform).
    template <class TTransform>
    static GameObject* CreateWith(const std::string& name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Self, then parents upward; inactive objects are skipped unless asked for.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    // Self and the subtree, depth-first in child order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    void SetActive(bool active);
    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const { return active_in_hierarchy_; }

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(const std::string& tag) { tag_ = tag; }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    bool hideInHierarchy() const { return hide_in_hierarchy_; }
    void SetHideInHierarchy(bool hide) { hide_in_hierarchy_ = hide; }
    bool survivesSceneChange() const { return survives_scene_change_; }

    // The first active object with this name, searching the scene depth-first.
    static GameObject* Find(const std::string& name);

    // Hierarchy (the Transform exposes the same with its usual names).
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class Object;
    friend class CanvasGroup;
    GameObject() = default;
    void DestroyNow() override;

    // Names the object, gives it its transform (made after it) and places it under `parent`.
    static GameObject* Adopt(std::unique_ptr<GameObject> go, const std::string& name, Transform* parent,
                             std::unique_ptr<Transform> transform);
    void AttachComponent(std::unique_ptr<Component> component);
    void OnComponentAdded(Component* component);
    // Re-derives activeInHierarchy for this subtree and runs Awake/OnEnable/OnDisable.
    void RefreshActive(bool parentActive);
    // The walk below an object whose state changes to `now`; whether a template is being built anywhere.
    void RefreshActive(bool now, bool mayBeConstructing);

    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool hide_in_hierarchy_ = false;
    bool survives_scene_change_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    // The combined canvas-group state of this object, kept while the hierarchy version stays.
    mutable uint64_t group_version_ = 0;
    mutable float group_alpha_ = 1.0f;
    mutable bool group_interactable_ = true;
    mutable bool group_blocks_ = true;
};

}  // namespace engine

#include "engine/Transform.h"

namespace engine {

template <class TTransform>
GameObject* GameObject::CreateWith(const std::string& name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    std::unique_ptr<GameObject> go(new GameObject());
    auto t = std::make_unique<TTransform>();
    detail::SetTypeSlot(t.get());
    return Adopt(std::move(go), name, parent, std::move(t));
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    detail::SetTypeSlot(raw);
    AttachComponent(std::move(component));
    OnComponentAdded(raw);
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = detail::CastComponent<T>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = detail::CastComponent<T>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->parent_) {
        if (!includeInactive && !go->active_in_hierarchy_) continue;
        if (auto* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !active_in_hierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& c : children_)
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !active_in_hierarchy_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& c : children_) {
        auto sub = c->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

inline bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

}  // namespace engine
