#include "engine/Engine.h"

#include <algorithm>

#include "engine/File.h"
#include "engine/Log.h"
#include "engine/SceneVersion.h"
#include "engine/Time.h"

namespace engine {

namespace {

struct DelayedCall {
    Handle<MonoBehaviour> owner;
    std::string name;
    double due;
    float rate;  // > 0: repeating
    std::function<void()> call;
    bool cancelled = false;
};

struct DelayedDestroy {
    Object* obj;
    std::weak_ptr<detail::LifeToken> token;
    double due;
};

struct QueuedDestroy {
    Object* obj;
    std::weak_ptr<detail::LifeToken> token;
};

struct System {
    int id;
    SystemPhase phase;
    std::function<void()> step;
};

struct State {
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<MonoBehaviour*> behaviours;  // registry; null where destroyed
    size_t live_behaviours = 0;
    std::vector<MonoBehaviour*> updaters;  // the behaviours with per-frame steps, in registry order
    size_t live_updaters = 0;
    // One bit per entry of `updaters`, set while it is enabled (OnEnable called, OnDisable not yet) and has
    // that step: the frame loops visit only those, in list order (a Home page switched off leaves its bits
    // clear, wherever its behaviours sit in the list).
    std::vector<uint64_t> update_bits, late_update_bits;
    std::vector<MonoBehaviour*> pending_start;
    std::vector<std::shared_ptr<Coroutine>> routines;
    std::vector<DelayedCall> delayed_calls;
    std::vector<QueuedDestroy> destroy_queue;
    std::vector<DelayedDestroy> delayed_destroys;
    std::vector<System> systems;
    // What a phase's walk runs: the systems as they stood when it began, rebuilt only after a change.
    std::shared_ptr<const std::vector<System>> systems_snapshot;
    // Set when a behaviour may have become ready to start (registered, woken or enabled), so that frames
    // without one skip the walk over the behaviours still waiting for their object.
    bool start_check = false;
    // Behaviours enabled (OnEnable called, OnDisable not yet) that have not started: only these can start, so
    // a frame with none skips the walk even after a wake.
    long enabled_unstarted = 0;
    std::vector<std::function<void()>> reset_hooks;
    std::vector<GameObject*> constructing;
    int next_system_id = 1;
};

constexpr size_t kUpdaterWordBits = 6;

// Sets or clears the entry's bit in both lists, as its class has the steps.
inline void MarkUpdater(State& s, size_t index, bool update, bool lateUpdate, bool on) {
    const size_t word = index >> kUpdaterWordBits;
    const uint64_t bit = uint64_t{1} << (index & 63);
    if (word >= s.update_bits.size()) {
        s.update_bits.resize(word + 1, 0);
        s.late_update_bits.resize(word + 1, 0);
    }
    if (update) s.update_bits[word] = on ? s.update_bits[word] | bit : s.update_bits[word] & ~bit;
    if (lateUpdate) s.late_update_bits[word] = on ? s.late_update_bits[word] | bit : s.late_update_bits[word] & ~bit;
}

// Asked on every wake, enable and disable: kept inline.
[[gnu::always_inline]] inline State& S() {
    static State state;
    return state;
}

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int i = 0; i < go->childCount(); ++i) CollectSubtree(go->child(i), out);
}

}  // namespace

// ---------------------------------------------------------------- Engine: scene

void Engine::LogException(const char* where, const char* what) {
    Debug::LogError(std::string("Exception in ") + where + ": " + what);
}

std::vector<std::unique_ptr<GameObject>>& Engine::SiblingsOf(GameObject* go) {
    return go->parent_ ? go->parent_->children_ : S().roots;
}

GameObject* Engine::AdoptRoot(std::unique_ptr<GameObject> go, GameObject* parent) {
    GameObject* raw = go.get();
    raw->parent_ = parent;
    raw->active_in_hierarchy_ = raw->active_self_ && (!parent || parent->active_in_hierarchy_);
    if (parent)
        parent->children_.push_back(std::move(go));
    else
        S().roots.push_back(std::move(go));
    return raw;
}

void Engine::Reparent(GameObject* go, GameObject* newParent) {
    auto& from = SiblingsOf(go);
    auto it = std::find_if(from.begin(), from.end(), [go](auto& p) { return p.get() == go; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> moving = std::move(*it);
    from.erase(it);
    HierarchyVersion::Bump();
    go->parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(moving));
    else
        S().roots.push_back(std::move(moving));
    go->RefreshActive(newParent ? newParent->active_in_hierarchy_ : true);
}

const std::vector<std::unique_ptr<GameObject>>& Engine::RootObjects() {
    return S().roots;
}

std::vector<GameObject*> Engine::Roots() {
    std::vector<GameObject*> out;
    for (auto& r : S().roots) out.push_back(r.get());
    return out;
}

size_t Engine::LiveBehaviourCount() { return S().live_behaviours; }
size_t Engine::RoutineCount() {
    size_t n = 0;
    for (auto& c : S().routines)
        if (c->IsRunning()) ++n;
    return n;
}

Engine::ConstructionScope::ConstructionScope(GameObject* root) : root_(root) {
    S().constructing.push_back(root);
}

namespace {
// The objects a finished tree wakes, one slice per tree on a shared list: an Awake may finish a tree of its
// own meanwhile.
std::vector<GameObject*>& BuiltTreeList() {
    static std::vector<GameObject*> list;
    return list;
}

// The active part of the tree, depth-first; a part switched off wakes when it is switched on.
void CollectActiveTree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (int i = 0, n = go->childCount(); i < n; ++i)
        if (GameObject* c = go->child(i); c->activeInHierarchy()) CollectActiveTree(c, out);
}
}  // namespace

Engine::ConstructionScope::~ConstructionScope() {
    auto& c = S().constructing;
    if (auto it = std::find(c.rbegin(), c.rend(), root_); it != c.rend()) c.erase(std::next(it).base());
    if (!root_ || !root_->IsAlive() || InsideConstruction(root_)) return;
    // A tree built switched off (a template's stored pages and entries) wakes when it is switched on.
    if (!root_->activeInHierarchy()) return;
    // One pass over the tree as it stands now. What an Awake moves, adds, switches or destroys meanwhile is
    // re-checked object by object; what it switches on wakes there.
    auto& list = BuiltTreeList();
    const size_t base = list.size();
    CollectActiveTree(root_, list);
    const size_t end = list.size();
    for (size_t i = base; i < end; ++i) {
        GameObject* go = list[i];
        if (!go->IsAlive() || !go->activeInHierarchy()) continue;
        // Components added by an Awake here wake from AddComponent.
        const size_t count = go->components_.size();
        for (size_t k = 0; k < count && k < go->components_.size(); ++k) {
            auto* b = detail::AsMonoBehaviour(go->components_[k].get());
            if (b && b->IsAlive() && go->activeInHierarchy()) Wake(b);
        }
    }
    list.resize(base);
}

bool Engine::InsideConstruction(const GameObject* go) {
    auto& roots = S().constructing;
    if (roots.empty()) return false;
    for (const GameObject* g = go; g; g = g->parent())
        if (std::find(roots.begin(), roots.end(), g) != roots.end()) return true;
    return false;
}

bool Engine::IsConstructing() { return !S().constructing.empty(); }

// ---------------------------------------------------------------- Engine: behaviours

namespace {

// Whether the behaviour's class overrides the step: the function its virtual call resolves to, against the
// one a class without steps resolves to (a GNU extension; elsewhere every behaviour is visited).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using StepFn = void (*)(MonoBehaviour*);
struct PlainBehaviour final : MonoBehaviour {};
MonoBehaviour* Plain() {
    static MonoBehaviour* plain = new PlainBehaviour();
    return plain;
}
template <void (MonoBehaviour::*Step)()>
bool Overrides(MonoBehaviour* b) {
    return reinterpret_cast<StepFn>(b->*Step) != reinterpret_cast<StepFn>(Plain()->*Step);
}
#pragma GCC diagnostic pop
#else
template <void (MonoBehaviour::*Step)()>
bool Overrides(MonoBehaviour*) {
    return true;
}
#endif

}  // namespace

void Engine::RegisterBehaviour(MonoBehaviour* b) {
    auto& s = S();
    b->registry_index_ = static_cast<int>(s.behaviours.size());
    s.behaviours.push_back(b);
    s.pending_start.push_back(b);
    ++s.live_behaviours;
    s.start_check = true;
    b->has_update_ = Overrides<&MonoBehaviour::Update>(b);
    b->has_late_update_ = Overrides<&MonoBehaviour::LateUpdate>(b);
    if (b->enabled_called_ && !b->started_) ++s.enabled_unstarted;
    b->has_on_enable_ = Overrides<&MonoBehaviour::OnEnable>(b);
    b->has_on_disable_ = Overrides<&MonoBehaviour::OnDisable>(b);
    if (b->has_update_ || b->has_late_update_) {
        b->update_index_ = static_cast<int>(s.updaters.size());
        s.updaters.push_back(b);
        ++s.live_updaters;
        MarkUpdater(s, static_cast<size_t>(b->update_index_), b->has_update_, b->has_late_update_, b->enabled_called_);
    }
}


void Engine::RemarkUpdaters() {
    auto& s = S();
    const size_t words = (s.updaters.size() + 63) >> kUpdaterWordBits;
    s.update_bits.assign(words, 0);
    s.late_update_bits.assign(words, 0);
    for (size_t i = 0; i < s.updaters.size(); ++i)
        if (const MonoBehaviour* b = s.updaters[i]; b && b->enabled_called_)
            MarkUpdater(s, i, b->has_update_, b->has_late_update_, true);
}

inline void Engine::SetEnabledCalled(MonoBehaviour* b, bool on) {
    auto& s = S();
    b->enabled_called_ = on;
    if (!b->started_) s.enabled_unstarted += on ? 1 : -1;
    if (b->update_index_ >= 0)
        MarkUpdater(s, static_cast<size_t>(b->update_index_), b->has_update_, b->has_late_update_, on);
}

inline void Engine::CallOnEnable(MonoBehaviour* b) {
    SetEnabledCalled(b, true);
    if (b->has_on_enable_) Guard("OnEnable", [b] { b->OnEnable(); });
}

inline void Engine::CallOnDisable(MonoBehaviour* b) {
    SetEnabledCalled(b, false);
    if (b->has_on_disable_) Guard("OnDisable", [b] { b->OnDisable(); });
}

void Engine::Wake(MonoBehaviour* b) {
    S().start_check = true;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guard("Awake", [b] { b->Awake(); });
    }
    if (b->IsAlive() && b->enabled() && b->gameObject()->activeInHierarchy() && !b->enabled_called_)
        CallOnEnable(b);
}

void Engine::EnableBehaviour(MonoBehaviour* b) {
    if (!b->awoken_) {
        Wake(b);
        return;
    }
    S().start_check = true;
    if (!b->enabled_called_) CallOnEnable(b);
}

void Engine::DisableBehaviour(MonoBehaviour* b) {
    if (b->routine_entries_ != 0) StopAllCoroutines(b);
    if (b->enabled_called_) CallOnDisable(b);
}

// ---------------------------------------------------------------- GameObject: the activation walk

namespace {
// Objects whose state is still to change, each with the parent it was found under: a step may move
// children, so each is checked again when its turn comes. Nested walks (a step that switches another object)
// use the part above their own start.
struct PendingChild {
    GameObject* go;
    const GameObject* parent;
};
constinit std::vector<PendingChild> refresh_pending;
}  // namespace

// Depth first in child order, an object's behaviours before its children, as a recursion would go, but
// with one loop and a list of the children still to visit; the wakes and disables are inlined here.
[[gnu::flatten]] void GameObject::RefreshActive(bool now, bool mayBeConstructing) {
    auto& pending = refresh_pending;
    const size_t base = pending.size();
    GameObject* go = this;
    while (true) {
        go->active_in_hierarchy_ = now;
        // The transform comes first and is not a behaviour. Components added by an Awake or OnEnable here get
        // their own steps from AddComponent.
        auto& comps = go->components_;
        const size_t count = comps.size();
        bool constructing = false, asked = !mayBeConstructing;
        for (size_t i = 1; i < count && i < comps.size(); ++i) {
            auto* b = detail::AsMonoBehaviour(comps[i].get());
            if (!b || !b->IsAlive() || go->active_in_hierarchy_ != now) continue;
            if (now) {
                if (!asked) constructing = Engine::InsideConstruction(go), asked = true;
                if (!constructing) Engine::Wake(b);
            } else {
                Engine::DisableBehaviour(b);
            }
        }
        // Only children whose state changes are visited. One whose state stays cannot need a change later in
        // this walk: any step that changes it or its parent re-derives it there. The first goes next; the
        // others wait, the last one deepest, so that they come in child order.
        const bool on = go->active_in_hierarchy_;
        GameObject* next = nullptr;
        auto& kids = go->children_;
        for (size_t i = kids.size(); i-- > 0;) {
            GameObject* k = kids[i].get();
            if ((on && k->active_self_) == k->active_in_hierarchy_) continue;
            if (next) pending.push_back({next, go});
            next = k;
        }
        if (next) {
            now = on && next->active_self_;
            go = next;
            continue;
        }
        while (true) {
            if (pending.size() == base) return;
            const PendingChild p = pending.back();
            pending.pop_back();
            if (p.go->parent_ != p.parent) continue;
            const bool below = p.parent->active_in_hierarchy_ && p.go->active_self_;
            if (below == p.go->active_in_hierarchy_) continue;
            go = p.go;
            now = below;
            break;
        }
    }
}

// ---------------------------------------------------------------- Engine: destroy

void Engine::RequestDestroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* t = dynamic_cast<Transform*>(obj)) {
        // Like the engines we mirror: a transform goes only with its object.
        Debug::LogWarning("Destroying a Transform is not allowed: " + t->name());
        return;
    }
    if (delay > 0) {
        S().delayed_destroys.push_back({obj, obj->Token(), static_cast<double>(Time::time()) + delay});
        return;
    }
    // From now on handles to the object (and, for a scene object, its subtree) are empty.
    HierarchyVersion::Bump();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        for (auto* g : all) {
            g->MarkDead();
            for (auto& c : g->components_) c->MarkDead();
        }
    } else {
        obj->MarkDead();
    }
    S().destroy_queue.push_back({obj, obj->Token()});
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj) return;
    SceneVersion::Bump();
    HierarchyVersion::Bump();
    if (obj->IsAlive()) RequestDestroy(obj, 0);
    auto& q = S().destroy_queue;
    auto it = std::find_if(q.begin(), q.end(), [obj](auto& e) { return e.obj == obj; });
    if (it == q.end()) return;
    QueuedDestroy entry = *it;
    q.erase(it);
    if (entry.token.expired()) return;

    auto& s = S();
    auto retire = [&s](MonoBehaviour* b) {
        if (b->enabled_called_) CallOnDisable(b);
        if (b->awoken_) Guard("OnDestroy", [b] { b->OnDestroy(); });
        StopAllCoroutines(b);
        CancelDelayedCalls(b, nullptr);
        if (b->registry_index_ >= 0 && b->registry_index_ < static_cast<int>(s.behaviours.size())) {
            s.behaviours[b->registry_index_] = nullptr;
            b->registry_index_ = -1;
            --s.live_behaviours;
        }
        if (b->update_index_ >= 0 && b->update_index_ < static_cast<int>(s.updaters.size())) {
            s.updaters[b->update_index_] = nullptr;
            b->update_index_ = -1;
            --s.live_updaters;
        }
        // A started behaviour left the waiting list when it started: only a waiting one is searched for.
        if (!b->started_ && !b->left_start_list_) std::erase(s.pending_start, b);
    };

    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        // The tree's behaviours still waiting to start leave the waiting list in one pass, before any
        // OnDisable or OnDestroy runs: searched for one by one, a scene's teardown is quadratic in them.
        // Nothing but the next frame's start walk reads the list, and a behaviour the callbacks add to the
        // tree is still taken off by itself.
        bool marked = false;
        for (auto* g : all)
            for (auto& c : g->components_)
                if (auto* b = detail::CastComponent<MonoBehaviour>(c.get()); b && !b->started_) {
                    b->left_start_list_ = true;
                    marked = true;
                }
        if (marked) std::erase_if(s.pending_start, [](MonoBehaviour* b) { return b->left_start_list_; });
        // One list for every object of the subtree (a scene's teardown is thousands of them).
        std::vector<MonoBehaviour*> behaviours;
        for (auto* g : all) {
            behaviours.clear();
            for (auto& c : g->components_)
                if (auto* b = detail::CastComponent<MonoBehaviour>(c.get())) behaviours.push_back(b);
            for (auto* b : behaviours) retire(b);
        }
        // OnDestroy may have moved the object; look it up where it is now.
        auto& siblings = SiblingsOf(go);
        auto pos = std::find_if(siblings.begin(), siblings.end(), [go](auto& p) { return p.get() == go; });
        if (pos != siblings.end()) {
            std::unique_ptr<GameObject> dying = std::move(*pos);
            siblings.erase(pos);
        }
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (auto* b = detail::CastComponent<MonoBehaviour>(c)) retire(b);
        auto& comps = c->gameObject()->components_;
        auto pos = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
        if (pos != comps.end()) {
            std::unique_ptr<Component> dying = std::move(*pos);
            comps.erase(pos);
        }
    }
}

void Engine::ProcessDestroys() {
    auto& s = S();
    double now = Time::time();
    std::vector<DelayedDestroy> due;
    std::erase_if(s.delayed_destroys, [&](DelayedDestroy& d) {
        if (d.token.expired()) return true;
        if (d.due > now) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due)
        if (!d.token.expired()) RequestDestroy(d.obj, 0);

    // OnDestroy may request further destroys; they are carried out in this same pass.
    while (!s.destroy_queue.empty()) {
        QueuedDestroy next = s.destroy_queue.front();
        if (next.token.expired()) {
            s.destroy_queue.erase(s.destroy_queue.begin());
            continue;
        }
        DestroyImmediate(next.obj);
    }
    // Compact the registry when it has many holes.
    if (s.behaviours.size() > 64 && s.live_behaviours * 2 < s.behaviours.size()) {
        std::vector<MonoBehaviour*> live;
        live.reserve(s.live_behaviours);
        for (auto* b : s.behaviours)
            if (b) {
                b->registry_index_ = static_cast<int>(live.size());
                live.push_back(b);
            }
        s.behaviours.swap(live);
    }
    if (s.updaters.size() > 64 && s.live_updaters * 2 < s.updaters.size()) {
        std::vector<MonoBehaviour*> live;
        live.reserve(s.live_updaters);
        for (auto* b : s.updaters)
            if (b) {
                b->update_index_ = static_cast<int>(live.size());
                live.push_back(b);
            }
        s.updaters.swap(live);
        RemarkUpdaters();
    }
}

void Engine::Reset() {
    auto& s = S();
    s.constructing.clear();
    // Everything goes, survivors included.
    for (int guard = 0; guard < 8 && !s.roots.empty(); ++guard) {
        std::vector<GameObject*> roots;
        for (auto& r : s.roots) roots.push_back(r.get());
        for (auto* r : roots) RequestDestroy(r, 0);
        ProcessDestroys();
    }
    s.roots.clear();
    s.behaviours.clear();
    s.live_behaviours = 0;
    s.updaters.clear();
    s.live_updaters = 0;
    s.update_bits.clear();
    s.late_update_bits.clear();
    s.pending_start.clear();
    s.start_check = false;
    s.enabled_unstarted = 0;
    for (auto& c : s.routines)
        if (MonoBehaviour* owner = c->owner_.Get()) --owner->routine_entries_;
    s.routines.clear();
    s.delayed_calls.clear();
    s.destroy_queue.clear();
    s.delayed_destroys.clear();
    Time::Reset();
    auto hooks = s.reset_hooks;
    for (auto& h : hooks) Guard("reset hook", h);
}

void Engine::AddResetHook(std::function<void()> hook) { S().reset_hooks.push_back(std::move(hook)); }

void Engine::LoadScene() {
    for (auto* r : Roots())
        if (!r->survivesSceneChange()) RequestDestroy(r, 0);
}

// ---------------------------------------------------------------- Engine: routines

std::shared_ptr<Coroutine> Engine::StartCoroutine(MonoBehaviour* owner, Routine routine) {
    auto c = std::make_shared<Coroutine>();
    c->owner_ = owner;
    if (!owner || !owner->IsAlive() || !owner->isActiveAndEnabled()) {
        Debug::LogWarning("Coroutine couldn't be started because the component is inactive or destroyed");
        c->finished_ = true;
        return c;
    }
    c->routine_ = std::move(routine);
    S().routines.push_back(c);
    ++owner->routine_entries_;
    c->running_step_ = true;
    bool more = false;
    if (!Guard("coroutine", [&] { more = c->routine_.MoveNext(); })) more = false;
    c->running_step_ = false;
    if (!more) c->finished_ = true;
    return c;
}

void Engine::StopCoroutine(MonoBehaviour* owner, const std::shared_ptr<Coroutine>& c) {
    if (c && c->owner_.Raw() == owner) c->stopped_ = true;
}

void Engine::StopAllCoroutines(MonoBehaviour* owner) {
    if (owner && owner->routine_entries_ == 0) return;
    for (auto& c : S().routines)
        if (c->owner_.Raw() == owner) c->stopped_ = true;
}

void Engine::RunRoutines(bool endOfFrame) {
    auto& s = S();
    if (endOfFrame) {
        if (WaitForEndOfFrame::pendingYields == 0) return;
        WaitForEndOfFrame::pendingYields = 0;
    }
    size_t n = s.routines.size();
    bool anyEnded = false;
    for (size_t i = 0; i < n && i < s.routines.size(); ++i) {
        // The vector may grow while routines run; the Coroutine objects do not move.
        Coroutine* c = s.routines[i].get();
        if (!c->IsRunning()) {
            anyEnded = true;
            continue;
        }
        if (c->running_step_) continue;
        if (!c->owner_.Get()) {
            c->stopped_ = true;
            anyEnded = true;
            continue;
        }
        c->running_step_ = true;
        bool more = false;
        if (!Guard("coroutine", [&] { more = c->routine_.Tick(endOfFrame); })) more = false;
        c->running_step_ = false;
        if (!more) {
            c->finished_ = true;
            anyEnded = true;
        }
    }
    if (!anyEnded && n == s.routines.size()) return;
    std::erase_if(s.routines, [](const std::shared_ptr<Coroutine>& c) {
        if (c->IsRunning() || c->running_step_) return false;
        if (MonoBehaviour* owner = c->owner_.Get()) --owner->routine_entries_;
        c->routine_ = Routine();  // ends the routine's frame (its locals are destroyed)
        return true;
    });
}

// ---------------------------------------------------------------- Engine: delayed calls

void Engine::AddDelayedCall(MonoBehaviour* owner, const std::string& name, float delay, float rate,
                            std::function<void()> call) {
    if (!owner || !owner->IsAlive() || !call) return;
    S().delayed_calls.push_back(
        {owner, name, static_cast<double>(Time::time()) + std::max(0.0f, delay), rate, std::move(call)});
}

void Engine::CancelDelayedCalls(MonoBehaviour* owner, const std::string* name) {
    for (auto& d : S().delayed_calls)
        if (d.owner.Raw() == owner && (!name || d.name == *name)) d.cancelled = true;
}

bool Engine::HasDelayedCall(const MonoBehaviour* owner, const std::string* name) {
    for (auto& d : S().delayed_calls)
        if (!d.cancelled && d.owner.Raw() == owner && (!name || d.name == *name)) return true;
    return false;
}

void Engine::RunDelayedCalls() {
    auto& s = S();
    double now = Time::time();
    size_t n = s.delayed_calls.size();
    for (size_t i = 0; i < n && i < s.delayed_calls.size(); ++i) {
        auto& d = s.delayed_calls[i];
        if (d.cancelled) continue;
        if (!d.owner.Get()) {
            d.cancelled = true;
            continue;
        }
        if (now + 1e-6 < d.due) continue;
        if (d.rate > 0)
            d.due += d.rate;
        else
            d.cancelled = true;
        std::function<void()> call = d.call;  // the vector may grow during the call
        Guard("Invoke", call);
    }
    std::erase_if(s.delayed_calls, [](const DelayedCall& d) { return d.cancelled; });
}

// ---------------------------------------------------------------- Engine: systems and the frame

int Engine::AddSystem(SystemPhase phase, std::function<void()> step) {
    int id = S().next_system_id++;
    S().systems.push_back({id, phase, std::move(step)});
    S().systems_snapshot.reset();
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(S().systems, [id](const System& s) { return s.id == id; });
    S().systems_snapshot.reset();
}

void Engine::RunSystems(SystemPhase phase) {
    auto& s = S();
    if (!s.systems_snapshot) s.systems_snapshot = std::make_shared<const std::vector<System>>(s.systems);
    // Held for the walk: a system added or removed by a step takes effect from the next walk.
    std::shared_ptr<const std::vector<System>> systems = s.systems_snapshot;
    for (auto& sys : *systems)
        if (sys.phase == phase) Guard("system", sys.step);
}

namespace {
template <class F>
void ForEachLive(F&& f) {
    auto& list = S().behaviours;
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        MonoBehaviour* b = list[i];
        if (b && b->IsAlive() && b->isActiveAndEnabled()) f(b);
    }
}
}  // namespace

void Engine::SendApplicationFocus(bool hasFocus) {
    ForEachLive([&](MonoBehaviour* b) { Guard("OnApplicationFocus", [&] { b->OnApplicationFocus(hasFocus); }); });
}
void Engine::SendApplicationPause(bool paused) {
    ForEachLive([&](MonoBehaviour* b) { Guard("OnApplicationPause", [&] { b->OnApplicationPause(paused); }); });
    // A paused app may be killed without notice: queued saves land now.
    if (paused) File::FlushBackgroundWrites();
}
void Engine::SendApplicationQuit() {
    ForEachLive([&](MonoBehaviour* b) { Guard("OnApplicationQuit", [&] { b->OnApplicationQuit(); }); });
    File::FlushBackgroundWrites();
}

void Engine::Step(float unscaledDelta) {
    auto& s = S();
    Time::Advance(unscaledDelta);
    RunSystems(SystemPhase::Input);
    RunSystems(SystemPhase::Early);

    // Start: components that existed when the frame began and are active. Only a wake or an enable makes
    // a waiting behaviour ready, so the walk runs only after one.
    if (s.start_check && s.enabled_unstarted <= 0) s.start_check = false;
    if (s.start_check && !s.pending_start.empty()) {
        s.start_check = false;
        std::vector<MonoBehaviour*> starting;
        std::erase_if(s.pending_start, [&](MonoBehaviour* b) {
            if (b->awoken_ && b->IsAlive() && b->isActiveAndEnabled()) {
                starting.push_back(b);
                return true;
            }
            return false;
        });
        for (auto* b : starting) {
            if (!b->IsAlive() || b->started_) continue;
            b->started_ = true;
            if (b->enabled_called_) --s.enabled_unstarted;
            Guard("Start", [b] { b->Start(); });
        }
    }

    // Only the entries whose bit is set are visited: a behaviour whose OnEnable has not run, or whose OnDisable
    // has, is not active and enabled. A word is read again after every call, so that what a step enables or
    // disables further on counts in this same loop; entries registered during the loop wait for the next frame.
    auto steps = [&s]<std::vector<uint64_t> State::*bitsOf, void (MonoBehaviour::*step)()>(const char* name) {
        auto& updaters = s.updaters;
        auto& bits = s.*bitsOf;
        const size_t n = updaters.size();
        for (size_t w = 0; w < bits.size() && (w << kUpdaterWordBits) < n; ++w) {
            uint64_t word = bits[w];
            while (word != 0) {
                const unsigned k = static_cast<unsigned>(__builtin_ctzll(word));
                const size_t i = (w << kUpdaterWordBits) + k;
                if (i >= n || i >= updaters.size()) break;
                MonoBehaviour* b = updaters[i];
                if (b && b->started_ && b->IsAlive() && b->isActiveAndEnabled()) Guard(name, [b] { (b->*step)(); });
                word = k == 63 ? 0 : bits[w] & (~uint64_t{0} << (k + 1));
            }
        }
    };
    steps.template operator()<&State::update_bits, &MonoBehaviour::Update>("Update");
    RunRoutines(false);
    RunDelayedCalls();
    steps.template operator()<&State::late_update_bits, &MonoBehaviour::LateUpdate>("LateUpdate");
    RunSystems(SystemPhase::Tween);
    RunRoutines(true);
    ProcessDestroys();
    RunSystems(SystemPhase::Render);
}

void Engine::RunFor(float seconds, float dt) {
    if (dt <= 0) return;
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Step(dt);
}

}  // namespace engine
