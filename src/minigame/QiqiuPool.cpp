/*
 * Lends balloons from a queue and tracks those in play in usingList. Each balloon gets a pointer
 * to its pool, through which its own Die, DelayGc and Unuse take it off the list and put it back
 * in the queue.
 */
#include "minigame/QiqiuPool.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "minigame/Qiqiu.h"

void QiqiuPool::Start() {
    StartCoroutine(Prefill());
}

engine::Routine QiqiuPool::Prefill() {
    for (int i = 0; i < limite; ++i) {
        // Make leaves the new balloon in neither container; Unuse is what queues it.
        if (Qiqiu* q = Make()) q->Unuse();
        co_await engine::NextFrame();
    }
}

Qiqiu* QiqiuPool::Make() {
    if (!qiqiuTemplate) return nullptr;
    engine::GameObject* go = engine::Instantiate(*qiqiuTemplate, transform(), true);
    Qiqiu* q = go ? go->GetComponent<Qiqiu>() : nullptr;
    if (!q) return nullptr;
    ++made;
    q->pool = this;
    go->SetActive(false);
    return q;
}

Qiqiu* QiqiuPool::GetQiqiu() {
    Qiqiu* q = nullptr;
    if (!unuseQueue.empty()) {
        q = unuseQueue.front();
        unuseQueue.pop_front();
        q->pool = this;
    } else {
        q = Make();
    }
    if (q) usingList.push_back(q);
    return q;
}

void QiqiuPool::Add2Unuse(Qiqiu* q) {
    if (!q) return;
    q->gameObject()->SetActive(false);
    if (std::find(unuseQueue.begin(), unuseQueue.end(), q) == unuseQueue.end()) unuseQueue.push_back(q);
}

void QiqiuPool::RemoveFromUsing(Qiqiu* q) {
    auto it = std::find(usingList.begin(), usingList.end(), q);
    if (it != usingList.end()) usingList.erase(it);
}

void QiqiuPool::Add2Using(Qiqiu* q) {
    if (q) usingList.push_back(q);
}

void QiqiuPool::UnuseAll() {
    // Unuse erases the balloon from usingList and so invalidates the iterator, hence the fresh
    // rbegin each time. The loop ends because every pass shortens the list, which relies on each
    // balloon's pool pointing here.
    for (auto it = usingList.rbegin(); it != usingList.rend();) {
        Qiqiu* q = *it;
        ++it;
        q->Unuse();
        it = usingList.rbegin();
    }
}
