#pragma once
// The pieces the equipment templates are built of: labels, labelled buttons and horizontal fill bars.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace equip_widgets {

engine::Text* Label(const std::string& name, engine::Transform* parent, const engine::Vector2& size, int fontSize,
                    const std::string& text, const engine::Vector2& at,
                    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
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
