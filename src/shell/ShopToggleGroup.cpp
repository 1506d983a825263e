#include "shell/ShopToggleGroup.h"

void ShopToggleGroup::RefreshToggle(int index) {
    // The chosen one first: in a toggle group the one that is on cannot be switched off directly.
    if (index >= 0 && index < static_cast<int>(toggles.size()) && toggles[index])
        toggles[index]->SetIsOn(true);
    for (int i = 0; i < static_cast<int>(toggles.size()); ++i)
        if (i != index && toggles[i]) toggles[i]->SetIsOn(false);
}
