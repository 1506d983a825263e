#pragma once
// The page tabs of the career card and of the avatar and frame choice: a toggle in a group with its
// highlighted look and a label that follows the language.
#include <string>

#include "engine/ui/Toggle.h"
#include "engine/Transform.h"

namespace CardTabs {

// A tab `width` wide at x in its parent, a member of `group`.
engine::Toggle* Tab(engine::Transform* parent, const std::string& name, const std::string& term, float x, float width,
                    engine::ToggleGroup* group);

}  // namespace CardTabs
