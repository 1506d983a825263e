#include "engine/Object.h"

#include <atomic>
#include <cstddef>
#include <new>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
std::atomic<int> g_next_instance_id{1};

// Every object and component has a life token, made and freed with it: a template of a few dozen objects
// made in one frame would otherwise be hundreds of small heap allocations, each carved afresh from the top
// of the heap. The token's block (its counts and the flag) comes from a free list of fixed-size slots
// instead, filled a chunk at a time. The last weak handle to a token may be dropped on another thread, so
// the list is guarded by a spin lock (never held for more than a few instructions). The chunks are never
// returned: a handle may outlive every static, so the pool must outlive them too.
template <size_t Size, size_t Align>
class SlotPool {
public:
    static SlotPool& Instance() {
        static SlotPool* pool = new SlotPool;  // never destroyed, see above
        return *pool;
    }
    void* Take() {
        Lock();
        if (!free_) Grow();
        Slot* s = free_;
        free_ = s->next;
        Unlock();
        return s;
    }
    void Give(void* p) {
        Slot* s = static_cast<Slot*>(p);
        Lock();
        s->next = free_;
        free_ = s;
        Unlock();
    }

private:
    union Slot {
        Slot* next;
        alignas(Align) unsigned char bytes[Size];
    };
    static constexpr size_t kSlotsPerChunk = 512;

    void Grow() {
        Slot* chunk = static_cast<Slot*>(::operator new(sizeof(Slot) * kSlotsPerChunk));
        for (size_t i = 0; i < kSlotsPerChunk; ++i) chunk[i].next = i + 1 < kSlotsPerChunk ? &chunk[i + 1] : free_;
        free_ = chunk;
    }
    void Lock() {
        while (lock_.test_and_set(std::memory_order_acquire)) {
        }
    }
    void Unlock() { lock_.clear(std::memory_order_release); }

    std::atomic_flag lock_ = ATOMIC_FLAG_INIT;
    Slot* free_ = nullptr;
};

template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(SlotPool<sizeof(T), alignof(T)>::Instance().Take());
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        SlotPool<sizeof(T), alignof(T)>::Instance().Give(p);
    }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const { return true; }
};

}  // namespace

Object::Object()
    : instance_id_(g_next_instance_id++),
      token_(std::allocate_shared<detail::LifeToken>(TokenAllocator<detail::LifeToken>{})) {}

Object::~Object() { token_->alive = false; }

void Object::Destroy(Object* obj, float delay) { Engine::RequestDestroy(obj, delay); }
void Object::DestroyImmediate(Object* obj) { Engine::DestroyImmediate(obj); }

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    while (go->parent()) go = go->parent();
    go->survives_scene_change_ = true;
}

}  // namespace engine
