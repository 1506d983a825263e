/*
 * Lends arrows from a queue of idle ones and tracks the lent ones in a list. GetArrow moves an
 * arrow from the first to the second; the way back takes two calls, RemoveFromUsing and Add2Unuse,
 * and neither makes the other.
 */
#include "minigame/ArrowPool.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "minigame/ARArrowCotrl.h"

void ArrowPool::LoadTemplate(const std::string& path) {
    arrowTemplate = engine::Resources::Load(path);
    StartCoroutine(Prefill());
}

engine::Routine ArrowPool::Prefill() {
    for (int i = 0; i < limite; ++i) {
        if (ARArrowCotrl* a = Make()) a->Die();
        co_await engine::NextFrame();
    }
}

ARArrowCotrl* ArrowPool::Make() {
    if (!std::dynamic_pointer_cast<engine::GameObjectTemplate>(arrowTemplate)) return nullptr;
    engine::GameObject* go = engine::Instantiate(arrowTemplate, transform(), true);
    if (!go) return nullptr;
    ++made;
    auto* a = go->AddComponent<ARArrowCotrl>();
    a->pool = this;
    go->SetActive(false);
    return a;
}

// Null when the template is absent or not a game object template. limite bounds only the pre-fill,
// not how many arrows can exist.
ARArrowCotrl* ArrowPool::GetArrow() {
    ARArrowCotrl* a = nullptr;
    if (!unuseQueue.empty()) {
        a = unuseQueue.front();
        unuseQueue.pop_front();
        a->pool = this;
    } else {
        a = Make();
    }
    if (a) usingList.push_back(a);
    return a;
}

void ArrowPool::Add2Unuse(ARArrowCotrl* a) {
    if (!a) return;
    a->gameObject()->SetActive(false);
    // An arrow queued twice could be handed out for two shots at once.
    if (std::find(unuseQueue.begin(), unuseQueue.end(), a) == unuseQueue.end()) unuseQueue.push_back(a);
}

void ArrowPool::RemoveFromUsing(ARArrowCotrl* a) {
    auto it = std::find(usingList.begin(), usingList.end(), a);
    if (it != usingList.end()) usingList.erase(it);
}
