/*
 * Keeps on/off controls and the groups that link them in step. A toggle changes in Set, which
 * stores its state, lets an active group switch the other members off, and then updates the
 * graphic and calls listeners. The group holds handles in registration order and drops dead ones
 * when a toggle registers or unregisters. Enabling and disabling a toggle moves it in and out of
 * that list.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <vector>

namespace engine {

// ---------------------------------------------------------------- Toggle

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    PlayEffect();
}

void Toggle::PlayEffect() {
    if (Graphic* g = graphic_.Get()) g->canvasRenderer().SetAlpha(is_on_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool on, bool sendCallback) {
    if (is_on_ == on) return;
    // Stored before the group is told: each member being switched off checks AnyTogglesOn, and
    // must find this one on to be allowed to stay off.
    is_on_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // Switching off the last toggle of a group that forbids it is undone here, and listeners
        // then receive true.
        if (is_on_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            is_on_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect();
    if (sendCallback) onValueChanged.Invoke(is_on_);
}

void Toggle::SetToggleGroup(ToggleGroup* group, bool setMember) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    // OnEnable and OnDisable pass false, so group_ outlives a disabled spell and the toggle can
    // register again with the same group.
    if (setMember) group_ = group;
    if (group && IsActive()) {
        // Registered before notifying, so AnyTogglesOn already counts this toggle while the others
        // go off.
        group->RegisterToggle(this);
        if (is_on_) group->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!is_on_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    SetToggleGroup(group_.Get(), false);
    PlayEffect();
}

void Toggle::OnDisable() {
    SetToggleGroup(nullptr, false);
    Selectable::OnDisable();
}

// ---------------------------------------------------------------- ToggleGroup

void ToggleGroup::AppendLive(std::vector<Toggle*>& out) const {
    for (auto& h : toggles_)
        if (Toggle* t = h.Get()) out.push_back(t);
}

std::vector<Toggle*> ToggleGroup::Live() const {
    std::vector<Toggle*> out;
    out.reserve(toggles_.size());
    AppendLive(out);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Clears out dead handles before looking for a duplicate; registering twice changes nothing.
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h.Get(); });
    for (auto& h : toggles_)
        if (h.Raw() == toggle) return;
    toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Handle<Toggle>& h) { return h.Raw() == toggle || !h.Get(); });
}

namespace {
// The toggles a group switches off, one slice per call on a shared list: switching one off runs its
// listeners, which may switch toggles of this or another group (a nested call works above this slice).
constinit std::vector<Toggle*> switching_off;
}  // namespace

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    const size_t base = switching_off.size();
    // Cuts the shared list back to its old length on every way out, including an exception from a
    // listener.
    struct Slice {
        size_t base;
        ~Slice() { switching_off.resize(base); }
    } slice{base};
    AppendLive(switching_off);
    const size_t end = switching_off.size();
    for (size_t i = base; i < end; ++i) {
        // Read by index, since a nested call may grow the list and move its storage.
        Toggle* t = switching_off[i];
        if (t == toggle) continue;
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& h) {
        const Toggle* t = h.Get();
        return t && t->isOn();
    });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Live())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::EnsureValidState() {
    auto live = Live();
    if (!allow_switch_off_ && !AnyTogglesOn() && !live.empty()) {
        live.front()->SetIsOn(true);
        // Also switches the others off when the group is inactive, in which case Set leaves it
        // out.
        NotifyToggleOn(live.front());
    }
    auto on = ActiveToggles();
    // With several on, the earliest registered one stays.
    if (on.size() > 1) {
        Toggle* first = on.front();
        for (Toggle* t : on)
            if (t != first) t->SetIsOn(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allow_switch_off_;
    // Lifted for the loop, or Set would turn the last toggle straight back on.
    allow_switch_off_ = true;
    for (Toggle* t : Live()) {
        if (sendCallback)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allow_switch_off_ = old;
}

}  // namespace engine
