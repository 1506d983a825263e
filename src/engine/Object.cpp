#include "engine/Object.h"

#include <atomic>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

namespace {
std::atomic<int> g_next_instance_id{1};
}  // namespace

Object::Object() : instance_id_(g_next_instance_id++), token_(std::make_shared<detail::LifeToken>()) {}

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
