#pragma once
// The bonus window (AllBonus = 4): two tabs, the hourly and video bonus panel (BonusWindow) and the
// seven-day panel (DailyWindow), both components of its template that live as long as its instance. Each
// entry picks the tab (the seven-day one while its reward waits) and lays the frame out for it. Opened by
// the Match page's bonus button, or by Home's pop-up chain with `autoJump` set in the Show callback; such a
// window continues the chain through ContinueChain once it has closed. Close and the back key (once
// entered) close it, kept in the cache.
#include "engine/GameObject.h"
#include "engine/Hook.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "shell/BaseWindow.h"

class AllBonusWindow : public BaseWindow {
public:
    // Home's chain after the bonus page (set by the Match page).
    static inline engine::Hook<void()> ContinueChain;

    engine::RectTransform* bg = nullptr;
    engine::RectTransform* coins = nullptr;
    engine::RectTransform* bonus = nullptr;
    engine::GameObject* bonusPanel = nullptr;
    engine::GameObject* dailyPanel = nullptr;
    engine::Toggle* bonusToggle = nullptr;
    engine::Toggle* dailyToggle = nullptr;
    engine::GameObject* bonusOnTxt = nullptr;
    engine::GameObject* bonusOffTxt = nullptr;
    engine::GameObject* dailyOnTxt = nullptr;
    engine::GameObject* dailyOffTxt = nullptr;
    bool autoJump = false;

    void Init();
    void OnBonusChange(bool on);
    void OnDailyChange(bool on);
    void OnClickClose();

protected:
    void OnEnter() override;
    void OnDidExit() override;
    void OnBack() override;
};
