#pragma once
// The base of every window: a component on the root of a window template. UIManager places the window,
// starts it with Enter, pauses, hides and resumes it under stacked pop windows and ends it with Exit; the
// window class fills in the virtual steps.
//
// Life cycle: None -> (Enter) None for one frame, then Enter -> DidEnter when the enter animation ends;
// Pause/Resume while a pop window lies above; Exit -> None when the exit animation ends, and OnDidExit hands
// the window back to the manager (destroyed or cached). The show callback of UIManager::Show runs right
// after Enter, so what it sets is in place for OnEnter one frame later.
//
// Two template settings cover what most windows would otherwise override:
//   w->SetFade(0.3f);                  // enter: alpha 0 and a linear fade to 1; exit: a linear fade to 0
//   w->SetFade(0.6f, 0.3f);            // the same with their own lengths
//   w->SetInteractableByState();       // the canvas group takes touches only in DidEnter: off at OnEnter,
//                                      // OnPause and OnExit, on at OnDidEnter and OnResume
// A window that plays more than the fade overrides EnterAnimatoion and awaits BaseWindow::EnterAnimatoion()
// where the fade belongs (a panel's pop scale started first runs beside it).
//
// Message listeners: RegisterWindowEvent calls Listen (see Subscriptions) for each message the window
// listens to while it is shown; what it listens to ends by itself when the window exits.
//
// Overrides of Awake, Start and OnDidExit must call the base step first.
#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Hook.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "shell/Subscriptions.h"
#include "shell/UIWindowName.h"

enum class UIWindowState { None = 0, Enter = 1, DidEnter = 2, Pause = 3, Exit = 4 };
enum class UIWindowLayer { Hide = 0, Normal = 1, Fix = 2, Pop = 3, Top = 4 };
enum class UIWindowAnimationType { Animator = 0, Script = 1 };
// How long a window closed without destroy stays cached: Short 10 s, Normal 20 s, Mid 30 s, Long 60 s,
// VeryLong 300 s, Custom the window's StayTime.
enum class CacheImportance { Short = 0, Normal = 1, Mid = 2, Long = 3, VeryLong = 4, Custom = 5 };

class UIManager;

class BaseWindow : public engine::MonoBehaviour, public engine::IAnimationEventReceiver, public Subscriptions {
public:
    // Told the id name of every window that enters (the platform bridge reports it as the current screen).
    static inline engine::Hook<void(const std::string& screen)> OnScreenEntered;

    // Template settings, made by the window factories.
    void SetWindowLayer(UIWindowLayer layer) { _windowLayer = layer; }
    void SetCacheLevel(CacheImportance level) { _cacheLevel = level; }
    void SetHidePrevious(bool hidePrevious) { _hidePrevious = hidePrevious; }
    void SetAnimType(UIWindowAnimationType type) { AnimType = type; }
    void SetAnimator(engine::Animator* a) { animator = a; }
    // The scripted enter and exit fades of the canvas group, in seconds (0: none).
    void SetFade(float enterSeconds, float exitSeconds) {
        _fadeIn = enterSeconds;
        _fadeOut = exitSeconds;
    }
    void SetFade(float seconds) { SetFade(seconds, seconds); }
    // The canvas group is interactable exactly while the window is fully entered (see above).
    void SetInteractableByState(bool on = true) { _interactableByState = on; }

    UIWindowState CurState() const { return curState; }
    UIWindowName WindowName() const { return _windowName; }
    const char* WindowNameString() const { return ToString(_windowName); }
    UIWindowLayer WindowLayer() const { return _windowLayer; }
    CacheImportance CacheLevel() const { return _cacheLevel; }
    float StayTime() const { return _stayTime; }
    // Only on the Custom level; refused with a log line otherwise.
    void SetStayTime(float seconds);
    float HideMoment() const { return _hideMoment; }
    bool HidePrevious() const { return _hidePrevious; }
    bool IsHide() const { return isHide; }
    UIWindowAnimationType EnterAnimType() const { return _enterAnimType; }
    UIWindowAnimationType ExitAnimType() const { return _exitAnimType; }
    engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup; }

    // Called by the manager.
    void Enter();
    void Exit(bool anim, bool destroy);
    void Pause();
    void Resume();
    void Hide();
    void Show();
    void BackPress();

    // Ends of the animator's "enter" and "exit" clips (clip events by these names).
    void OnAnimatorEnterOver();
    void OnAnimatorExitOver();
    bool OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent& event) override;

    // The creation step: takes (or adds) the canvas group.
    void Awake() override;
    // The start step: decides the animation kinds.
    void Start() override;
    void OnDestroy() override;

protected:
    // Each showing: the window's Listen calls (removed again at its exit, after RemoveWindowEvent).
    virtual void RegisterWindowEvent() {}
    virtual void RemoveWindowEvent() {}
    // Asked once a frame from the frame after the window is placed, while it is still invisible, until it
    // says yes; then it enters. A window that makes its content over several frames (one part a call) says
    // no until the content is made.
    virtual bool ReadyToEnter() { return true; }
    virtual void OnEnter() {}
    // The fade of SetFade, if any.
    virtual engine::Routine EnterAnimatoion();
    virtual void OnDidEnter() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnExit() {}
    // The fade of SetFade, if any.
    virtual engine::Routine ExitAnimatoion();
    // Records the hide moment and hands the window back to the manager.
    virtual void OnDidExit();
    virtual void OnBack() {}

    UIWindowLayer _windowLayer = UIWindowLayer::Normal;
    CacheImportance _cacheLevel = CacheImportance::Normal;
    float _stayTime = 30.0f;
    UIWindowAnimationType AnimType = UIWindowAnimationType::Script;
    UIWindowAnimationType _enterAnimType = UIWindowAnimationType::Script;
    UIWindowAnimationType _exitAnimType = UIWindowAnimationType::Script;
    engine::CanvasGroup* canvasGroup = nullptr;
    UIWindowState curState = UIWindowState::None;
    bool isHide = false;
    float _hideMoment = 0.0f;
    bool _hidePrevious = false;
    bool destroy = false;
    engine::Animator* animator = nullptr;

private:
    friend class UIManager;

    engine::CanvasGroup* EnsureCanvasGroup();
    void RegisterAnimEvent();
    bool AddAnimEvent(const char* clip, const char* function);
    engine::Routine EnterAct();
    engine::Routine ExitAct();
    void FinishExit();
    void FollowState(bool interactable);
    std::string Label() const { return std::string("UI: ") + WindowNameString(); }

    UIWindowName _windowName = UIWindowName::None;
    float _fadeIn = 0.0f;
    float _fadeOut = 0.0f;
    bool _interactableByState = false;
    // Alpha taken away for the frame before OnEnter, owed back until EnterAct gives it.
    float _rememberedAlpha = 1.0f;
    bool _alphaOwed = false;
    // The alpha the window takes when its close ends (set when it closes while owed or hidden).
    float _alphaAfterExit = 1.0f;
    bool _restoreAlphaAfterExit = false;
};
