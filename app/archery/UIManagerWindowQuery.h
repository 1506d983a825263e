#pragma once
// Scripts' window questions answered by the live window manager: a window shows from the moment it is
// placed on its layer until its close begins.
#include <string>

#include "ScriptRunner.h"

class UIManagerWindowQuery : public IWindowQuery {
public:
    bool IsKnown(const std::string& name) const override;
    bool IsShowing(const std::string& name) const override;
    // "TipsSingleButton (DidEnter), Bg (DidEnter)" over the normal, fix, pop and top layers; "none".
    std::string Describe() const override;
};
