/*
 * Passes calls made on a component on to the scene object it is attached to, or to the engine,
 * which keeps the routines and delayed calls under the behaviour that asked for them. Only the
 * enabled switch has logic of its own.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneVersion.h"

namespace engine {

Transform* Component::transform() const { return game_object_ ? game_object_->transform() : nullptr; }
// Unlike transform(), this and the next two calls need the component to be attached to an object
// already.
const std::string& Component::name() const { return game_object_->name(); }
void Component::SetName(const std::string& name) { game_object_->SetName(name); }
bool Component::CompareTag(const std::string& tag) const { return game_object_->CompareTag(tag); }
void Component::DestroyNow() {}

void Behaviour::SetEnabled(bool enabled) {
    // Setting the same value again changes no version and runs no engine step.
    if (enabled_ == enabled) return;
    SceneVersion::Bump();
    HierarchyVersion::Bump();
    // Stored before the engine is called, so code reached from there already reads the new value.
    enabled_ = enabled;
    auto* b = detail::CastComponent<MonoBehaviour>(this);
    // A plain Behaviour, or one that is destroyed or on an inactive object, only has its flag
    // changed.
    if (!b || !IsAlive() || !gameObject()->activeInHierarchy()) return;
    if (enabled)
        Engine::EnableBehaviour(b);
    else
        Engine::DisableBehaviour(b);
}

MonoBehaviour::~MonoBehaviour() = default;

std::shared_ptr<Coroutine> MonoBehaviour::StartCoroutine(Routine routine) {
    return Engine::StartCoroutine(this, std::move(routine));
}
void MonoBehaviour::StopCoroutine(const std::shared_ptr<Coroutine>& c) { Engine::StopCoroutine(this, c); }
void MonoBehaviour::StopAllCoroutines() { Engine::StopAllCoroutines(this); }
void MonoBehaviour::Invoke(const std::string& method, float delay, std::function<void()> call) {
    // The zero rate marks a call that does not repeat.
    Engine::AddDelayedCall(this, method, delay, 0, std::move(call));
}
void MonoBehaviour::InvokeRepeating(const std::string& method, float delay, float rate,
                                    std::function<void()> call) {
    Engine::AddDelayedCall(this, method, delay, rate, std::move(call));
}
void MonoBehaviour::CancelInvoke(const std::string& method) { Engine::CancelDelayedCalls(this, &method); }
// A null name stands for every method name.
void MonoBehaviour::CancelInvoke() { Engine::CancelDelayedCalls(this, nullptr); }
bool MonoBehaviour::IsInvoking(const std::string& method) const { return Engine::HasDelayedCall(this, &method); }
bool MonoBehaviour::IsInvoking() const { return Engine::HasDelayedCall(this, nullptr); }

}  // namespace engine
