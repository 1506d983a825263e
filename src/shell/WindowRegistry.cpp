/*
 * Registers window templates with the resource system and supplies the building blocks their
 * factories use. Register derives a path and a name from the window id and stores the factory as a
 * template. The WindowFactory helpers build on one another: AddRect and AddStretched make the
 * object, AddImage and AddText add a component to it, and AddButton, Label and LabelledButton
 * combine those. Each returns the component just made, so a factory can go on adjusting it.
 */
#include "shell/WindowRegistry.h"

#include <utility>

#include "engine/Localization.h"
#include "engine/Localize.h"
#include "engine/Log.h"
#include "engine/Resources.h"

// For Home this gives "UIWindow/HomeWindow". The window lookup must use the same path, so a
// renamed id moves its template too.
std::string WindowRegistry::DefaultPath(UIWindowName id) {
    return std::string("UIWindow/") + ToString(id) + "Window";
}

bool WindowRegistry::Register(UIWindowName id, Factory factory) {
    return Register(DefaultPath(id), std::string(ToString(id)) + "Window", std::move(factory));
}

bool WindowRegistry::Register(const std::string& path, const std::string& name, Factory factory) {
    engine::Resources::RegisterTemplate<engine::RectTransform>(path, name, std::move(factory));
    return true;
}

engine::RectTransform* WindowFactory::AddRect(const std::string& name, engine::Transform* parent,
                                              const engine::Vector2& size) {
    engine::RectTransform* rt = engine::UI::CreateObject(name, parent);
    rt->SetSizeDelta(size);
    return rt;
}

engine::RectTransform* WindowFactory::AddStretched(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* rt = engine::UI::CreateObject(name, parent);
    rt->StretchToParent();
    return rt;
}

engine::Image* WindowFactory::AddImage(const std::string& name, engine::Transform* parent,
                                       const engine::Vector2& size, const engine::Color& color) {
    auto* image = AddRect(name, parent, size)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

namespace {

// A missing picture is logged and comes back as null; both callers pass that null on to the
// component.
std::shared_ptr<engine::Sprite> Picture(const std::string& path) {
    auto sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) engine::Debug::LogError("WindowFactory: the sprite table has no picture " + path);
    return sprite;
}

}  // namespace

engine::Image* WindowFactory::SetPicture(engine::Component* on, const std::string& path) {
    // The image is looked up on the component's object, so `on` may be a Button or another
    // component beside the image.
    auto* image = on ? on->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) {
        engine::Debug::LogError("WindowFactory: no image to show " + path);
        return nullptr;
    }
    // The image is returned even when the picture was not found, so a non-null result does not
    // prove that the path exists.
    image->SetSprite(Picture(path));
    return image;
}

engine::Text* WindowFactory::SetLeadingPicture(engine::Text* text, const std::string& path) {
    // With a null text the picture is not even loaded, so a wrong path goes unlogged.
    if (text) text->SetLeadingSprite(Picture(path));
    return text;
}

engine::Image* WindowFactory::AddFullScreenImage(const std::string& name, engine::Transform* parent,
                                                 const engine::Color& color) {
    auto* image = AddStretched(name, parent)->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* WindowFactory::AddText(const std::string& name, engine::Transform* parent,
                                     const engine::Vector2& size, int fontSize, engine::TextAnchor anchor) {
    auto* text = AddRect(name, parent, size)->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(anchor);
    // Text takes no touches, so a label lying over a button does not block its clicks.
    text->SetRaycastTarget(false);
    return text;
}

engine::Button* WindowFactory::AddButton(const std::string& name, engine::Transform* parent,
                                         const engine::Vector2& size, const engine::Object* owner,
                                         std::function<void()> onClick) {
    // The image goes on the button's own object; LabelledButton relies on finding it there to tint
    // it.
    engine::Image* image = AddImage(name, parent, size);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    // Without an action the button gets no listener; one can still be added to onClick later.
    if (onClick) button->onClick.AddListener(owner, std::move(onClick));
    return button;
}

engine::Text* WindowFactory::Label(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                                   int fontSize, const std::string& text, const engine::Vector2& at,
                                   engine::TextAnchor anchor) {
    engine::Text* t = AddText(name, parent, size, fontSize, anchor);
    t->SetRaycastTarget(false);
    t->rectTransform()->SetAnchoredPosition(at);
    if (!text.empty()) t->SetText(text);
    return t;
}

engine::Text* WindowFactory::TermLabel(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                                       int fontSize, const std::string& term, const engine::Vector2& at,
                                       engine::TextAnchor anchor) {
    // The label is made blank because FollowTerm sets its text straight away.
    return FollowTerm(Label(name, parent, size, fontSize, "", at, anchor), term);
}

engine::Text* WindowFactory::FollowTerm(engine::Text* text, const std::string& term) {
    if (!text) return text;
    // Shows the current translation at once, without waiting for the Localize component to act.
    text->SetText(engine::LocalizationManager::GetTranslation(term));
    auto* follow = text->gameObject()->GetComponent<engine::Localize>();
    // An existing follower is reused, so a second call switches the term instead of leaving two
    // components writing to the same text.
    if (!follow) follow = text->gameObject()->AddComponent<engine::Localize>();
    follow->SetTerm(term);
    return text;
}

engine::Button* WindowFactory::LabelledButton(const std::string& name, engine::Transform* parent,
                                              const engine::Vector2& size, const engine::Object* owner,
                                              std::function<void()> onClick, const std::string& text,
                                              const engine::Vector2& at, const engine::Color& color, int fontSize,
                                              engine::Text** label) {
    engine::Button* b = AddButton(name, parent, size, owner, std::move(onClick));
    b->rectTransform()->SetAnchoredPosition(at);
    b->GetComponent<engine::Image>()->SetColor(color);
    // The label is inset by 20 in width and 10 in height: a 300 by 100 button named "btnOk" gets a
    // 280 by 90 label named "btnOkTxt". It is centred because no position is passed.
    engine::Text* t = Label(name + "Txt", b->transform(), {size.x - 20, size.y - 10}, fontSize, text);
    if (label) *label = t;
    return b;
}
