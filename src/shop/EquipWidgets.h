#pragma once
// The pieces the equipment templates are built of besides the window kit's labels: labelled buttons sized
// to their text, horizontal fill bars and dots.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace equip_widgets {

// A button of that colour with a centred label "<name>Txt".
engine::Button* TextButton(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                           const engine::Object* owner, std::function<void()> onClick, const std::string& text,
                           const engine::Vector2& at, const engine::Color& color);
// A dark track with a fill image "<name>" over it, filled from the left; returns the fill.
engine::Image* Bar(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                   const engine::Vector2& at, const engine::Color& fill);
// A small round red dot.
engine::GameObject* Dot(const std::string& name, engine::Transform* parent, const engine::Vector2& at);

}  // namespace equip_widgets
