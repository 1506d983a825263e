#pragma once
// Window templates are built in code. Each window's .cpp registers one factory under the window's path in
// the "UIPath" table ("UIWindow/<Name>Window") from a static initialiser, so the game library only has to
// be linked:
//
//   namespace {
//   void BuildHome(engine::GameObject* root) {
//       auto* w = WindowFactory::MakeWindow<HomeWindow>(root);
//       w->SetWindowLayer(UIWindowLayer::Normal);
//       auto* close = WindowFactory::AddButton("btnClose", root->transform(), {120, 120}, w,
//                                              [w] { w->OnClickClose(); });
//       ...
//   }
//   }  // namespace
//   REGISTER_WINDOW(Home, BuildHome);
//
// The factory fills the template's root (a rect transform); the tree wakes up as a whole afterwards, so the
// window's Awake sees the fields the factory set. Objects are named so that scripts and tests find them
// ("btnOk", "contentTxt").
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/UIWindowName.h"

class WindowRegistry {
public:
    using Factory = std::function<void(engine::GameObject* root)>;

    // "UIWindow/<Name>Window", the path the window table gives the id.
    static std::string DefaultPath(UIWindowName id);
    // Registers the template of the id under DefaultPath(id), named "<Name>Window". Returns true so that it
    // can initialise a static.
    static bool Register(UIWindowName id, Factory factory);
    static bool Register(const std::string& path, const std::string& name, Factory factory);
};

#define REGISTER_WINDOW(ID, FACTORY)                            \
    [[maybe_unused]] static const bool kWindowRegistered_##ID = \
        WindowRegistry::Register(UIWindowName::ID, FACTORY)

// The usual pieces of a window tree.
class WindowFactory {
public:
    // The root stretched over its parent, with a canvas group and the window component T.
    template <class T>
    static T* MakeWindow(engine::GameObject* root) {
        auto* rt = dynamic_cast<engine::RectTransform*>(root->transform());
        if (rt) rt->StretchToParent();
        root->AddComponent<engine::CanvasGroup>();
        return root->AddComponent<T>();
    }

    // A rect of that size centred in its parent.
    static engine::RectTransform* AddRect(const std::string& name, engine::Transform* parent,
                                          const engine::Vector2& size);
    // A rect filling its parent.
    static engine::RectTransform* AddStretched(const std::string& name, engine::Transform* parent);
    static engine::Image* AddImage(const std::string& name, engine::Transform* parent,
                                   const engine::Vector2& size,
                                   const engine::Color& color = engine::Color::white());
    // A full-screen image that takes every touch over it.
    static engine::Image* AddFullScreenImage(const std::string& name, engine::Transform* parent,
                                             const engine::Color& color);
    static engine::Text* AddText(const std::string& name, engine::Transform* parent,
                                 const engine::Vector2& size, int fontSize = 40,
                                 engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
    // The picture of the sprite table's row at `path` (the rows say how each is drawn), for the image on
    // the component's object; a path the table lacks is an error in the log. Returns the image.
    static engine::Image* SetPicture(engine::Component* on, const std::string& path);
    // The same picture for a text, drawn just before its first glyph (a coin before a price).
    static engine::Text* SetLeadingPicture(engine::Text* text, const std::string& path);
    // A button (an image and a Button) whose click runs `onClick` while `owner` lives.
    static engine::Button* AddButton(const std::string& name, engine::Transform* parent,
                                     const engine::Vector2& size, const engine::Object* owner,
                                     std::function<void()> onClick);

    // The builders' layout pieces. A label: a text that takes no touch, placed at `at` in its parent, with
    // `text` (already translated; empty leaves it blank).
    static engine::Text* Label(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                               int fontSize, const std::string& text, const engine::Vector2& at = {0, 0},
                               engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
    // A label that always shows the term `term`: its translation now and after every language change
    // (engine::Localize), so an open window follows the language choice. Only for texts no code rewrites.
    static engine::Text* TermLabel(const std::string& name, engine::Transform* parent, const engine::Vector2& size,
                                   int fontSize, const std::string& term, const engine::Vector2& at = {0, 0},
                                   engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter);
    // The same for a text made already (a LabelledButton's label); returns it.
    static engine::Text* FollowTerm(engine::Text* text, const std::string& term);
    // A button tinted `color` at `at`, with its label "<name>Txt" filling it (`fontSize`); the label is handed
    // back through `label` when asked for.
    static engine::Button* LabelledButton(const std::string& name, engine::Transform* parent,
                                          const engine::Vector2& size, const engine::Object* owner,
                                          std::function<void()> onClick, const std::string& text,
                                          const engine::Vector2& at, const engine::Color& color,
                                          int fontSize = 40, engine::Text** label = nullptr);
};
