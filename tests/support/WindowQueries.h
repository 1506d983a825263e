#pragma once
#include "shell/UIManager.h"

// Questions about the game's windows for fixtures that run the whole game; all answer "no" before the
// window manager exists.
struct WindowQueries {
    static UIManager* UI() { return UIManager::Instance(); }
    static bool Showing(UIWindowName id) { return UI() && UI()->IsWindowInShowing(id); }
    static bool Entered(UIWindowName id) {
        BaseWindow* w = UI() ? UI()->GetWindow(id) : nullptr;
        return Showing(id) && w->CurState() == UIWindowState::DidEnter;
    }
    template <class T>
    static T* Win(UIWindowName id) {
        return UI() ? dynamic_cast<T*>(UI()->GetWindow(id)) : nullptr;
    }
};
