#pragma once
// The template of the home screen: the five page objects between the top bar and the tab row and the tab
// toggles with the inbox and equipment dots. Each page is filled by what is registered for it
// (HomePageContent): the Match page by MatchPageTemplate.cpp, the others by their features. The window
// fills a page when it is first needed (HomeWindow::EnsurePageBuilt), not with the template.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "shell/HomePageEnum.h"
#include "shell/ProjectConst.h"

namespace engine {
class Text;
}

namespace HomeTemplate {

// The height the lobby's top bar takes at the top of the screen, and the tab row at the bottom.
inline constexpr float kTopBarHeight = ProjectConst::LobbyBarHeight;
inline constexpr float kTabRowHeight = 170.0f;

// The window with its tabs and the five empty page objects.
void Build(engine::GameObject* root);
// One page's content, on its page object.
void FillPage(engine::GameObject* pageRoot, HomePageEnum page);
// A red dot with its number, hidden until counted.
engine::GameObject* AddDot(const std::string& name, engine::Transform* parent, engine::Vector2 at,
                           engine::Text** text);

}  // namespace HomeTemplate
