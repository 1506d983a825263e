/*
 * Drives a window through its states, from Enter to DidEnter, with Pause beside them, then Exit
 * and back to None. Entry keeps the window invisible until it is ready, calls OnEnter, and ends
 * either by an event at the end of an animator clip or by a scripted fade. Exit takes the same two
 * roads out, and both meet in FinishExit, which reports to the manager. Entry, fades, Hide and
 * Show all write the one canvas group alpha, so flags record what has to be given back.
 */
#include "shell/BaseWindow.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "shell/AnimatorExtension.h"
#include "shell/UIManager.h"

namespace {

void TraceWindow(const char* what, const BaseWindow& w) {
    if (engine::Trace::Enabled())
        engine::Trace::Event(std::string("window ") + what + " " + w.WindowNameString());
}

}  // namespace

// Accepted only at the Custom cache level, so the level has to be set before the time.
void BaseWindow::SetStayTime(float seconds) {
    if (_cacheLevel != CacheImportance::Custom) {
        engine::Debug::Log("UI: 不是自定义级别，无法设置滞留时间");
        return;
    }
    _stayTime = seconds;
}

void BaseWindow::Awake() {
    EnsureCanvasGroup();
}

// Takes a group already on the object before adding one, so it can be called at any time, as often
// as needed.
engine::CanvasGroup* BaseWindow::EnsureCanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    return canvasGroup;
}

void BaseWindow::Start() {
    RegisterAnimEvent();
    engine::Debug::Log(Label() + "Awake!");
}

void BaseWindow::OnDestroy() {
    if (UIManager* manager = UIManager::Instance()) manager->ForgetWindow(this);
}

// Chooses the road for each direction separately: a window with an enter clip but no exit clip
// enters by animator and leaves by script.
void BaseWindow::RegisterAnimEvent() {
    if (AnimType == UIWindowAnimationType::Script) {
        _enterAnimType = _exitAnimType = UIWindowAnimationType::Script;
        return;
    }
    _enterAnimType = _exitAnimType = UIWindowAnimationType::Animator;
    if (!animator) {
        engine::Debug::LogError(Label() + " 界面animator为空，检查一下！！！");
        // Without an animator nothing would ever end the animations: play them by script.
        _enterAnimType = _exitAnimType = UIWindowAnimationType::Script;
        return;
    }
    if (!AddAnimEvent("enter", "OnAnimatorEnterOver")) _enterAnimType = UIWindowAnimationType::Script;
    if (!AddAnimEvent("exit", "OnAnimatorExitOver")) _exitAnimType = UIWindowAnimationType::Script;
}

// The event sits at the clip's end, at 0.5 for a clip of 0.5 seconds. The length lookup is loose
// but the event wants the exact name, so "PanelEnter" alone returns false and the script takes
// over.
bool BaseWindow::AddAnimEvent(const char* clip, const char* function) {
    const std::string which(clip);
    float length = AnimatorExtension::GetClipLength(animator, which, false);
    if (length <= 0.0f) {
        engine::Debug::Log(Label() + " " + which + "动画长度为0，" + which + "将转换为脚本控制动画");
        return false;
    }
    engine::AnimationEvent event;
    event.functionName = function;
    event.time = length;
    event.messageOptions = engine::SendMessageOptions::RequireReceiver;
    if (AnimatorExtension::AddClipEvent(animator, which, event, false, true)) {
        engine::Debug::Log(Label() + " " + which + "动画添加事件成功！");
        return true;
    }
    engine::Debug::Log(Label() + " " + which + "动画添加事件失败，" + which + "将转换为脚本控制动画");
    return false;
}

// These names must match the ones given in RegisterAnimEvent; otherwise the end of a clip would go
// unnoticed and the window would stay in Enter or Exit.
bool BaseWindow::OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent&) {
    if (functionName == "OnAnimatorEnterOver") {
        OnAnimatorEnterOver();
        return true;
    }
    if (functionName == "OnAnimatorExitOver") {
        OnAnimatorExitOver();
        return true;
    }
    return false;
}

void BaseWindow::Enter() {
    TraceWindow("show", *this);
    // Listeners are in place before the coroutine starts, so a message can arrive before OnEnter
    // has run.
    RegisterWindowEvent();
    StartCoroutine(EnterAct());
}

engine::Routine BaseWindow::EnterAct() {
    // The alpha is owed from here until the window is ready; an Exit in between has to repay it.
    _rememberedAlpha = EnsureCanvasGroup()->alpha();
    _alphaOwed = true;
    EnsureCanvasGroup()->SetAlpha(0.0f);
    co_await engine::NextFrame();
    while (!ReadyToEnter()) co_await engine::NextFrame();

    _alphaOwed = false;
    // A window hidden meanwhile stays invisible until the manager shows it again.
    if (!isHide) EnsureCanvasGroup()->SetAlpha(_rememberedAlpha);
    curState = UIWindowState::Enter;
    FollowState(false);
    OnEnter();
    engine::Debug::Log(Label() + "OnEnter!");
    TraceWindow("enter", *this);
    if (OnScreenEntered) OnScreenEntered(WindowNameString());

    if (_enterAnimType == UIWindowAnimationType::Animator && animator) {
        // The coroutine ends here on this road; OnAnimatorEnterOver later sets DidEnter.
        animator->Play("enter", 0, 0.0f);
    } else {
        co_await EnterAnimatoion();
        curState = UIWindowState::DidEnter;
        FollowState(true);
        OnDidEnter();
    }
}

// With no fade time the alpha stays as EnterAct left it.
engine::Routine BaseWindow::EnterAnimatoion() {
    if (_fadeIn <= 0.0f) co_return;
    engine::CanvasGroup* group = EnsureCanvasGroup();
    group->SetAlpha(0.0f);
    auto fade = engine::DOFade(group, 1.0f, _fadeIn)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

engine::Routine BaseWindow::ExitAnimatoion() {
    if (_fadeOut <= 0.0f) co_return;
    auto fade = engine::DOFade(EnsureCanvasGroup(), 0.0f, _fadeOut)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

void BaseWindow::FollowState(bool interactable) {
    if (_interactableByState) EnsureCanvasGroup()->SetInteractable(interactable);
}

void BaseWindow::OnAnimatorEnterOver() {
    if (curState == UIWindowState::Enter) {
        curState = UIWindowState::DidEnter;
        FollowState(true);
        OnDidEnter();
    } else if (curState == UIWindowState::Pause) {
        isHide = false;
        curState = UIWindowState::DidEnter;
        TraceWindow("resume", *this);
        FollowState(true);
        OnResume();
    }
}

void BaseWindow::Exit(bool anim, bool destroyAtEnd) {
    if (curState == UIWindowState::Exit) return;
    engine::Debug::Log(std::string("UI: Remove =>") + WindowNameString());
    // Stops an entry still waiting for its turn, so OnEnter cannot run on a window already
    // closing.
    StopAllCoroutines();
    TraceWindow("close", *this);

    // A cached window must not come back invisible: give back the alpha taken for the frame before OnEnter,
    // or the one a hiding pop window above took, once the close is over.
    if (_alphaOwed) {
        _alphaAfterExit = _rememberedAlpha;
        _restoreAlphaAfterExit = true;
    } else if (isHide) {
        // Hide keeps no earlier value, so the window gets the same full alpha that Show would
        // give.
        _alphaAfterExit = 1.0f;
        _restoreAlphaAfterExit = true;
    }
    _alphaOwed = false;
    isHide = false;

    // Kept in a field because OnDidExit needs it only after the exit animation.
    destroy = destroyAtEnd;
    // Set before the hooks below, so an Exit called again from within OnExit returns at once.
    curState = UIWindowState::Exit;
    FollowState(false);
    OnExit();
    RemoveWindowEvent();
    StopListening();

    // An inactive object could run neither the clip nor the coroutine, so the close is finished
    // directly.
    if (!anim || !isActiveAndEnabled()) {
        FinishExit();
    } else if (_exitAnimType == UIWindowAnimationType::Animator && animator) {
        animator->Play("exit", 0, 0.0f);
    } else {
        StartCoroutine(ExitAct());
    }
}

engine::Routine BaseWindow::ExitAct() {
    co_await ExitAnimatoion();
    FinishExit();
}

void BaseWindow::OnAnimatorExitOver() {
    // The state check ignores an end event that arrives when no exit is under way.
    if (curState == UIWindowState::Exit) FinishExit();
}

void BaseWindow::FinishExit() {
    curState = UIWindowState::None;
    // The alpha is restored before OnDidExit, because that call gives the window to the manager
    // for removal.
    if (_restoreAlphaAfterExit) {
        _restoreAlphaAfterExit = false;
        EnsureCanvasGroup()->SetAlpha(_alphaAfterExit);
    }
    OnDidExit();
}

void BaseWindow::OnDidExit() {
    _hideMoment = engine::Time::realtimeSinceStartup();
    if (UIManager* manager = UIManager::Instance()) manager->RemoveWindow(_windowName, destroy);
}

// Ignored while the window is closing or already paused, so OnPause is not called twice in a row.
void BaseWindow::Pause() {
    if (curState != UIWindowState::None && curState != UIWindowState::Enter &&
        curState != UIWindowState::DidEnter)
        return;
    curState = UIWindowState::Pause;
    TraceWindow("pause", *this);
    FollowState(false);
    OnPause();
}

void BaseWindow::Resume() {
    if (curState != UIWindowState::Pause) return;
    curState = UIWindowState::DidEnter;
    TraceWindow("resume", *this);
    FollowState(true);
    OnResume();
}

// Only the alpha changes: the object stays active and its coroutines run on. During an exit it is
// refused, which leaves the closing animation visible.
void BaseWindow::Hide() {
    if (isHide || curState == UIWindowState::Exit) return;
    isHide = true;
    EnsureCanvasGroup()->SetAlpha(0.0f);
}

// Undoes an earlier Hide only, so it cannot cut into the fade of a window that was not hidden.
void BaseWindow::Show() {
    if (!isHide || curState == UIWindowState::Exit) return;
    isHide = false;
    EnsureCanvasGroup()->SetAlpha(1.0f);
}

// Back counts only once entry is complete; while entering, paused or closing it is dropped.
void BaseWindow::BackPress() {
    if (curState == UIWindowState::DidEnter) OnBack();
}
