#include "engine/GameObject.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneVersion.h"
#include "engine/Transform.h"

namespace engine {

int detail::TypeSlotOf(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, int> slots;
    std::lock_guard<std::mutex> lock(mutex);
    auto [it, added] = slots.emplace(std::type_index(type), static_cast<int>(slots.size()));
    return it->second < kMaxComponentTypes ? it->second : -1;
}

int detail::AssignComponentTypeSlot(const Component* c) {
    const int slot = TypeSlotOf(typeid(*c));
    c->type_slot_.store(slot, std::memory_order_relaxed);
    return slot;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject());
    auto t = std::make_unique<Transform>();
    detail::SetTypeSlot(t.get());
    return Adopt(std::move(go), name, parent, std::move(t));
}

GameObject* GameObject::Adopt(std::unique_ptr<GameObject> go, const std::string& name, Transform* parent,
                              std::unique_ptr<Transform> transform) {
    go->SetName(name);
    transform->game_object_ = go.get();
    go->components_.reserve(2);
    go->components_.push_back(std::move(transform));
    return Engine::AdoptRoot(std::move(go), parent ? parent->gameObject() : nullptr);
}

GameObject::~GameObject() = default;

Transform* GameObject::transform() const { return static_cast<Transform*>(components_[0].get()); }

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[index].get();
}

void GameObject::DestroyNow() {}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    component->game_object_ = this;
    components_.push_back(std::move(component));
}

void GameObject::OnComponentAdded(Component* component) {
    SceneVersion::Bump();
    HierarchyVersion::Bump();
    auto* b = detail::CastComponent<MonoBehaviour>(component);
    if (!b) return;
    Engine::RegisterBehaviour(b);
    if (active_in_hierarchy_ && !Engine::InsideConstruction(this)) Engine::Wake(b);
}

void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    // The hierarchy version stays: no state derived from it (canvas groups) depends on activation, and a
    // page switch activates hundreds of objects whose kept group states would all go stale.
    SceneVersion::Bump();
    active_self_ = active;
    RefreshActive(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && active_self_;
    // Below an object whose state stays, nothing changes either.
    if (now == active_in_hierarchy_) return;
    // No template is being built anywhere: no object of this walk is inside one. A build started by a step
    // of the walk ends within that step, so the answer holds for the whole walk.
    RefreshActive(now, Engine::IsConstructing());
}

// The walk itself, RefreshActive(bool, bool), is in Engine.cpp, beside the behaviour state it updates.

GameObject* GameObject::Find(const std::string& name) {
    std::function<GameObject*(GameObject*)> search = [&](GameObject* go) -> GameObject* {
        if (!go->IsAlive() || !go->active_in_hierarchy_) return nullptr;
        if (go->name() == name) return go;
        for (auto& c : go->children_)
            if (auto* found = search(c.get())) return found;
        return nullptr;
    };
    for (auto& r : Engine::RootObjects())
        if (auto* found = search(r.get())) return found;
    return nullptr;
}

// ---------------------------------------------------------------- LayerMask

namespace {
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names = [] {
        std::vector<std::string> n(32);
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    auto& names = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (!names[i].empty() && names[i] == name) return i;
    return -1;
}
std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return LayerNames()[layer];
}
int LayerMask::GetMask(const std::string& name) {
    int l = NameToLayer(name);
    return l < 0 ? 0 : (1 << l);
}
void LayerMask::Define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) LayerNames()[layer] = name;
}

}  // namespace engine
