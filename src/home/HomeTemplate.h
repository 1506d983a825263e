#pragma once
// The template of the home screen: the five page objects between the top bar and the tab row, the tab
// toggles with the inbox and equipment dots, and the Match page's pager with its cards and side buttons.
// Pages other than Match are filled by the feature registered for them (HomePageContent).
#include "engine/GameObject.h"
#include "shell/ProjectConst.h"

namespace HomeTemplate {

// The height the lobby's top bar takes at the top of the screen, and the tab row at the bottom.
inline constexpr float kTopBarHeight = ProjectConst::LobbyBarHeight;
inline constexpr float kTabRowHeight = 170.0f;

void Build(engine::GameObject* root);

}  // namespace HomeTemplate
