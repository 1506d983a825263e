/*
 * Builds one page tab from layered images: a dark box that carries the toggle, a bright image the
 * toggle uses as its graphic, and a label drawn over both.
 */
#include "home/CardTabs.h"

#include "shell/WindowRegistry.h"

namespace CardTabs {

engine::Toggle* Tab(engine::Transform* parent, const std::string& name, const std::string& term, float x, float width,
                    engine::ToggleGroup* group) {
    engine::Image* box = WindowFactory::AddImage(name, parent, {width, 100}, engine::Color(0.22f, 0.27f, 0.4f, 1));
    box->rectTransform()->SetAnchoredPosition({x, 0});
    engine::Image* on = WindowFactory::AddImage("on", box->transform(), {width, 100}, engine::Color(0.95f, 0.7f, 0.2f, 1));
    // The highlight covers the whole box, so it must let taps through to the toggle on the box
    // below.
    on->SetRaycastTarget(false);
    auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
    toggle->SetGraphic(on);
    toggle->SetGroup(group);
    WindowFactory::TermLabel("label", box->transform(), {width - 20, 90}, 42, term);
    return toggle;
}

}  // namespace CardTabs
