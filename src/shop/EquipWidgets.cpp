/*
 * Builds three small UI pieces from WindowFactory calls and engine setters. Each function creates
 * its objects under the given parent, places them and hands back the part a caller may go on to
 * change: the button, the fill image or the dot's object. Nothing is kept between calls.
 */
#include "shop/EquipWidgets.h"

#include "shell/WindowRegistry.h"

namespace equip_widgets {

engine::Button* TextButton(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                           const engine::Object* owner, std::function<void()> onClick, const std::string& text,
                           const engine::Vector2& at, const engine::Color& color) {
    engine::Button* b = WindowFactory::AddButton(name, parent, size, owner, std::move(onClick));
    b->rectTransform()->SetAnchoredPosition(at);
    if (auto* img = b->gameObject()->GetComponent<engine::Image>()) img->SetColor(color);
    // The label is 16 narrower and 10 lower than the button, and its font is 42% of the height cut
    // to a whole number: a button 110 high gets 46.
    WindowFactory::Label(name + "Txt", b->transform(), {size.x - 16, size.y - 10},
                         static_cast<int>(size.y * 0.42f), text, {0, 0});
    return b;
}

engine::Image* Bar(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                   const engine::Vector2& at, const engine::Color& fill) {
    engine::Image* track = WindowFactory::AddImage(name + "Bg", parent, size, engine::Color(0.1f, 0.12f, 0.16f, 1));
    track->rectTransform()->SetAnchoredPosition(at);
    // The fill hangs under the track, so moving or hiding the returned image leaves the track as
    // it is.
    engine::Image* bar = WindowFactory::AddImage(name, track->transform(), size, fill);
    bar->SetType(engine::Image::Type::Filled);
    bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar->SetFillOrigin(0);
    bar->SetFillAmount(0.0f);
    return bar;
}

engine::GameObject* Dot(const std::string& name, engine::Transform* parent, const engine::Vector2& at) {
    engine::Image* dot = WindowFactory::AddImage(name, parent, {36, 36}, engine::Color(0.9f, 0.12f, 0.1f, 1));
    WindowFactory::SetPicture(dot, "equip/dot");
    dot->rectTransform()->SetAnchoredPosition(at);
    return dot->gameObject();
}

}  // namespace equip_widgets
