/*
 * Answers scripts' questions about windows by asking the window manager afresh at each call, so
 * nothing is cached between frames. A missing manager is no error: no window shows then, and the
 * description says so.
 */
#include "UIManagerWindowQuery.h"

#include "shell/UIManager.h"
#include "shell/UIWindowName.h"

namespace {

const char* StateName(UIWindowState state) {
    switch (state) {
        case UIWindowState::None:
            return "None";
        case UIWindowState::Enter:
            return "Enter";
        case UIWindowState::DidEnter:
            return "DidEnter";
        case UIWindowState::Pause:
            return "Pause";
        case UIWindowState::Exit:
            return "Exit";
    }
    // The switch has no default case, so a compiler that warns about unhandled enumerators points
    // at a state added later.
    return "?";
}

}  // namespace

bool UIManagerWindowQuery::IsKnown(const std::string& name) const {
    auto id = UIWindowNameFromString(name);
    return id && *id != UIWindowName::None;
}

bool UIManagerWindowQuery::IsShowing(const std::string& name) const {
    auto id = UIWindowNameFromString(name);
    UIManager* manager = UIManager::Instance();
    // An unknown name reads the same as a window that is not showing; IsKnown tells the two apart.
    return id && manager && manager->IsWindowInShowing(*id);
}

std::string UIManagerWindowQuery::Describe() const {
    UIManager* manager = UIManager::Instance();
    if (!manager) return "no window manager";
    std::string all;
    for (UIWindowLayer layer :
         {UIWindowLayer::Normal, UIWindowLayer::Fix, UIWindowLayer::Pop, UIWindowLayer::Top})
        for (BaseWindow* w : manager->LayerWindows(layer))
            all += (all.empty() ? "" : ", ") + std::string(w->WindowNameString()) + " (" +
                   StateName(w->CurState()) + ")";
    return all.empty() ? "none" : all;
}
