#include "shell/WaitingWindow.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "shell/UIManager.h"
#include "shell/UIRotate.h"
#include "shell/WindowRegistry.h"

engine::Routine WaitingWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    co_return;
}

void WaitingWindow::OnExit() {
    // The next showing of the cached window waits the whole delay again.
    count = 0.0f;
}

void WaitingWindow::Update() {
    // Waiting is up only for a hold. One placed after its last hold ended (it was queued behind a loading
    // window, say) would block the screen for good: it closes itself instead.
    if (WaitingHold::Count() == 0) {
        if (curState == UIWindowState::Enter || curState == UIWindowState::DidEnter)
            if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::Waiting, true, false);
        return;
    }
    if (count < limite) count += engine::Time::deltaTime();
    if (count >= limite) canvasGroup->SetAlpha(1.0f);
}

namespace {

std::vector<WaitingHold*>& Holds() {
    static std::vector<WaitingHold*> holds;
    return holds;
}

}  // namespace

void WaitingHold::Begin(float limitSeconds, std::function<void()> onTimeout) {
    static const bool registered = [] {
        engine::Engine::AddSystem(engine::SystemPhase::Early, &WaitingHold::Expire);
        // The objects are gone after a reset; their holds are forgotten without closing anything.
        engine::Engine::AddResetHook([] {
            for (WaitingHold* h : Holds()) h->held_ = false;
            Holds().clear();
        });
        return true;
    }();
    (void)registered;
    deadline_ = limitSeconds > 0.0f ? engine::Time::realtimeSinceStartupAsDouble() + limitSeconds : 0.0;
    onTimeout_ = std::move(onTimeout);
    if (held_) return;
    held_ = true;
    Holds().push_back(this);
    if (UIManager* ui = UIManager::Instance(); ui && Holds().size() == 1) ui->Show(UIWindowName::Waiting, false);
}

void WaitingHold::End() {
    if (!held_) return;
    held_ = false;
    onTimeout_ = nullptr;
    auto& holds = Holds();
    holds.erase(std::remove(holds.begin(), holds.end(), this), holds.end());
    if (UIManager* ui = UIManager::Instance(); ui && holds.empty()) ui->Close(UIWindowName::Waiting, true, false);
}

int WaitingHold::Count() { return static_cast<int>(Holds().size()); }

void WaitingHold::Expire() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // A copy: a time-out action may begin or end holds.
    std::vector<WaitingHold*> due;
    for (WaitingHold* h : Holds())
        if (h->deadline_ > 0.0 && now >= h->deadline_) due.push_back(h);
    for (WaitingHold* h : due) {
        auto& holds = Holds();
        if (std::find(holds.begin(), holds.end(), h) == holds.end()) continue;
        std::function<void()> action = std::move(h->onTimeout_);
        h->End();
        if (action) action();
    }
}

namespace {

void BuildWaiting(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<WaitingWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Top);
    WindowFactory::AddFullScreenImage("block", root->transform(), engine::Color(0, 0, 0, 0.5f));
    engine::Image* icon = WindowFactory::AddImage("icon", root->transform(), {160, 160});
    WindowFactory::SetPicture(icon, "ui/waiting");
    icon->SetRaycastTarget(false);
    icon->gameObject()->AddComponent<UIRotate>()->speed = 6.0f;
}

}  // namespace

REGISTER_WINDOW(Waiting, BuildWaiting);
