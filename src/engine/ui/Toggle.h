#pragma once
// Toggles and toggle groups. In a group at most one toggle is on; unless the group
// allows switching off, turning the on toggle off keeps it on.
#include <vector>

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    Event<bool> onValueChanged;

    bool isOn() const { return is_on_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group) { SetToggleGroup(group, true); }
    // The check mark: shown (renderer alpha 1) when on, hidden when off.
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleTransition toggleTransition() const { return toggle_transition_; }
    void SetToggleTransition(ToggleTransition t) { toggle_transition_ = t; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool on, bool sendCallback);
    void SetToggleGroup(ToggleGroup* group, bool setMember);
    void PlayEffect();

    bool is_on_ = false;
    Handle<ToggleGroup> group_;
    Handle<Graphic> graphic_;
    ToggleTransition toggle_transition_ = ToggleTransition::Fade;
};

class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return allow_switch_off_; }
    void SetAllowSwitchOff(bool on) { allow_switch_off_ = on; }

    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Without switch-off, turns the first toggle on when none is; with several on, keeps the first.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Start() override { EnsureValidState(); }
    void OnEnable() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Live() const;
    // The live toggles, added at the end of `out`.
    void AppendLive(std::vector<Toggle*>& out) const;

    bool allow_switch_off_ = false;
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
