/*
 * Examines windows that have finished entering for drawing and touch faults, and reports each new
 * one through the runner. Look picks the windows from the manager's layers and remembers them by
 * handle; Examine builds the draw list of the whole screen, keeps the items under one window and
 * hands them to the text and image checks, then tests the window's selectable elements. The checks
 * only append lines to a shared fault list. Reporting, dropping repeats and failing the run are
 * left to Look, so Examine can be called alone.
 */
#include "UiCheck.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Screen.h"
#include "engine/Utf8.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Layout slack: half a pixel of rounding either way is no fault.
constexpr float kSlack = 1.0f;

// The walk starts at the object itself, so an object counts as under itself.
bool Under(const GameObject* go, const GameObject* root) {
    for (const GameObject* g = go; g; g = g->parent())
        if (g == root) return true;
    return false;
}

// The window an object belongs to, if any.
const BaseWindow* WindowOf(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (auto* w = g->GetComponent<BaseWindow>()) return w;
    return nullptr;
}

// Under a list, a pager or a carousel the player drags: its rows scroll in and out of view by design.
bool InScrollList(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        if (g->GetComponent<engine::ScrollRect>() || g->GetComponent<engine::IDragHandler>()) return true;
    return false;
}

// Control characters and the plain, no-break (0xA0) and ideographic (0x3000) spaces count as
// drawing nothing. CheckText compares its count with the glyphs in the mesh, so a change here
// shifts what it calls cut.
bool Invisible(char32_t cp) {
    return cp < 0x20 || cp == U' ' || cp == U'\t' || cp == 0x3000 || cp == 0xA0;
}

// Rich text tags draw no glyphs; left in, they would be counted as missing ones.
std::string Shown(const engine::Text& text) {
    return text.supportRichText() ? engine::Text::StripRichText(text.text()) : text.text();
}

// In UTF-8 every byte of a character beyond ASCII is 0x80 or above, so Chinese text has letters,
// while "12/30" has none and is not looked up as a term.
bool HasLetter(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

std::string Number(float v) {
    return std::to_string(static_cast<int>(std::lround(v)));
}

// All four corners are transformed, since under a rotation any of them may be the outermost. World
// x and y are taken as screen pixels.
Rect ScreenBounds(const engine::Transform* t, const Rect& local) {
    const auto m = t->localToWorldMatrix();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (Vector2 p : {Vector2(local.xMin(), local.yMin()), Vector2(local.xMin(), local.yMax()),
                      Vector2(local.xMax(), local.yMin()), Vector2(local.xMax(), local.yMax())}) {
        Vector3 w = m.MultiplyPoint3x4(Vector3(p.x, p.y, 0));
        x0 = std::min(x0, w.x), x1 = std::max(x1, w.x), y0 = std::min(y0, w.y), y1 = std::max(y1, w.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// A picture whose sprite was asked for and not found draws as a plain panel in its colour; one that never
// had a sprite nor a colour of its own draws as a plain white square.
bool MissingSprite(const engine::DrawItem& item) {
    // Without a failed sprite request, only a nearly white colour of at least half opacity counts.
    // A dark or faint panel without a sprite is taken as a deliberate block of colour.
    auto* image = dynamic_cast<engine::Image*>(item.graphic);
    if (!image || image->sprite() || !item.visible) return false;
    if (image->spriteMissing()) return true;
    const engine::Color c = item.color;
    return c.a >= 0.5f && c.r >= 0.9f && c.g >= 0.9f && c.b >= 0.9f;
}

void CheckText(const engine::DrawItem& item, engine::Text& text, std::vector<std::string>& faults,
               const std::string& path) {
    const std::string shown = Shown(text);
    size_t glyphs = 0;
    for (char32_t cp : engine::DecodeUtf8(shown))
        if (!Invisible(cp)) ++glyphs;
    if (glyphs == 0) return;
    const std::string what = "text " + Quote(text.text());
    if (HasLetter(text.text())) {
        std::string translation;
        // The raw text is the lookup key, tags included. A translation equal to the key is no
        // fault, as the player sees the same words either way.
        if (engine::LocalizationManager::WasUntranslated(text.text()))
            faults.push_back(path + ": " + what + " is a term with no text in the current language");
        else if (engine::LocalizationManager::TryGetTranslation(text.text(), translation) &&
                 translation != text.text())
            faults.push_back(path + ": " + what + " is a term key; its text is " + Quote(translation));
    }
    auto* rt = text.rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const auto& verts = text.mesh().vertices();
    // A glyph takes six vertices, two triangles of three: 60 vertices are 10 drawn glyphs, and
    // with 12 visible characters the report says "10 of 12".
    const size_t drawn = verts.size() / 6;
    if (drawn < glyphs) {
        faults.push_back(path + ": " + what + " is cut: " + std::to_string(drawn) + " of " +
                         std::to_string(glyphs) + " glyphs fit its " + Number(r.width) + " x " +
                         Number(r.height) + " rect");
        // With no vertices the box below would keep its infinite bounds.
        if (drawn == 0) return;
    }
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& v : verts) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    const Rect glyphBox = Rect::MinMaxRect(x0, y0, x1, y1);
    // Vertices and rect are both in the text's local space, so they compare directly. A text that
    // is too wide is not also reported as too high.
    if (x0 < r.xMin() - kSlack || x1 > r.xMax() + kSlack)
        faults.push_back(path + ": " + what + " overflows its rect: " + Number(glyphBox.width) +
                         " wide in " + Number(r.width));
    else if (y0 < r.yMin() - kSlack || y1 > r.yMax() + kSlack)
        faults.push_back(path + ": " + what + " overflows its rect: " + Number(glyphBox.height) +
                         " high in " + Number(r.height));
    const Rect onScreen = ScreenBounds(rt, glyphBox);
    const Rect screen(0, 0, static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height()));
    // A text wholly off the screen is not a cut one and stays quiet; only one that crosses the
    // edge is reported.
    const bool offScreen = onScreen.xMax() <= 0 || onScreen.yMax() <= 0 || onScreen.xMin() >= screen.xMax() ||
                           onScreen.yMin() >= screen.yMax();
    // A list or pager scrolls its rows in and out of view by design.
    if (offScreen || InScrollList(text.gameObject())) return;
    if (!Inside(onScreen, screen))
        faults.push_back(path + ": " + what + " is cut by the screen edge");
    else if (item.hasClip && !Inside(onScreen, item.clipRect))
        faults.push_back(path + ": " + what + " is cut by the mask around it");
}

void CheckImage(const engine::DrawItem& item, engine::Image& image, std::vector<std::string>& faults,
                const std::string& path) {
    if (MissingSprite(item)) faults.push_back(path + ": a picture whose sprite is missing (drawn as a plain white square)");
    // Independent of the sprite test, so one image can give both faults.
    if (image.type() == engine::Image::Type::Filled && !engine::SoftwareRenderer::DrawsFill(image.fillMethod()))
        faults.push_back(path + ": a Filled image of a method the renderer draws full (radial)");
}

void CheckInteractable(engine::Selectable& s, std::vector<std::string>& faults, const std::string& path) {
    GameObject* go = s.gameObject();
    if (!s.isActiveAndEnabled() || !s.IsInteractable()) return;
    // Touches pass through a group that does not block raycasts, so the element is not reachable
    // at present and cannot be called covered.
    if (!engine::CanvasGroup::Effective(go).blocksRaycasts) return;
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rt) return;
    // Corners 0 and 2 are diagonal; min and max keep the box the right way round when a negative
    // scale swaps them.
    const auto c = rt->GetWorldCorners();
    const Rect box = Rect::MinMaxRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                                      std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y));
    if (box.width < 1 || box.height < 1 || InScrollList(go)) return;
    const float sw = static_cast<float>(engine::Screen::width()), sh = static_cast<float>(engine::Screen::height());
    const float inW = std::max(0.0f, std::min(box.xMax(), sw) - std::max(box.xMin(), 0.0f));
    const float inH = std::max(0.0f, std::min(box.yMax(), sh) - std::max(box.yMin(), 0.0f));
    // At least half the area must be on the screen. A 200 x 100 box starting at x = -120 shows 80
    // x 100 = 8000 of 20000 and is reported; starting at -90 it shows 11000 and passes.
    if (inW * inH < 0.5f * box.width * box.height) {
        faults.push_back(path + ": an interactable element outside the screen");
        return;
    }
    const Vector2 centre = box.center();
    if (centre.x < 0 || centre.y < 0 || centre.x > sw || centre.y > sh) {
        faults.push_back(path + ": an interactable element whose middle is outside the screen");
        return;
    }
    // Finds what a tap on the middle would reach: the first hit, then the object that handles its
    // click. A cover without a click handler is no fault, nor is a handler that is the element
    // itself, its ancestor or its descendant.
    auto hits = engine::EventSystem::current()->RaycastAll(centre);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    GameObject* receiver = engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(hit);
    if (!receiver || receiver == go || Under(receiver, go) || Under(go, receiver)) return;
    // Another window drawn over this one takes its touches by design (a page over Home, a pop over a page).
    if (WindowOf(receiver) != WindowOf(go)) return;
    faults.push_back(path + ": an interactable element covered by " + ScriptRunner::PathOf(receiver));
}

}  // namespace

bool UiCheck::ParseMode(const std::string& word, Mode& out) {
    // `out` is not written for an unknown word, so the caller's earlier mode stays.
    static const std::map<std::string, Mode> modes = {
        {"off", Mode::Off}, {"report", Mode::Report}, {"fail", Mode::Fail}};
    auto it = modes.find(word);
    if (it == modes.end()) return false;
    out = it->second;
    return true;
}

UiCheck::UiCheck(ScriptRunner& runner, Mode mode) : runner_(runner), mode_(mode) {}

std::vector<std::string> UiCheck::Examine(BaseWindow& window) {
    std::vector<std::string> faults;
    GameObject* root = window.gameObject();
    const std::vector<engine::DrawItem> items = engine::UI::BuildScreenDrawList();
    bool drawsSomething = false;
    for (const engine::DrawItem& item : items) {
        // The draw list spans every window on the screen; items of the others are passed over.
        if (!item.gameObject || !Under(item.gameObject, root)) continue;
        const std::string path = ScriptRunner::PathOf(item.gameObject);
        // Nearly transparent items are neither checked nor counted as something drawn.
        const bool seen = item.visible && item.color.a > 0.05f;
        if (!seen) continue;
        if (auto* text = dynamic_cast<engine::Text*>(item.graphic)) {
            CheckText(item, *text, faults, path);
            if (!Shown(*text).empty()) drawsSomething = true;
        } else if (auto* image = dynamic_cast<engine::Image*>(item.graphic)) {
            CheckImage(item, *image, faults, path);
            // A picture with a missing sprite does not count as content, so a Waiting window with
            // nothing else gives two faults.
            if (!MissingSprite(item)) drawsSomething = true;
        } else {
            drawsSomething = true;
        }
    }
    for (engine::Selectable* s : root->GetComponentsInChildren<engine::Selectable>())
        CheckInteractable(*s, faults, ScriptRunner::PathOf(s->gameObject()));

    const engine::Text* tip = nullptr;
    bool isTip = false;
    if (auto* single = dynamic_cast<TipsSingleButtonWindow*>(&window)) isTip = true, tip = single->contentTxt;
    if (auto* twin = dynamic_cast<TipsDoubleButtonWindow*>(&window)) isTip = true, tip = twin->contentTxt;
    // A tip whose text component is unset and one whose text is only blanks are the same fault.
    if (isTip && (!tip || Shown(*tip).find_first_not_of(" \t\n") == std::string::npos))
        faults.push_back(ScriptRunner::PathOf(root) + ": a tip with no text");
    if (window.WindowName() == UIWindowName::Waiting && !drawsSomething)
        faults.push_back(ScriptRunner::PathOf(root) + ": a Waiting window with nothing drawn");
    return faults;
}

void UiCheck::Look() {
    if (mode_ == Mode::Off) return;
    UIManager* manager = UIManager::Instance();
    if (!manager) return;
    // Windows that left their entered state are looked at again when they next enter.
    std::erase_if(examined_, [](const engine::Handle<BaseWindow>& w) {
        // A destroyed window gives null and is forgotten, as is one on its way out, so its next
        // showing is examined anew. A paused window stays remembered and is not examined again
        // when it returns.
        BaseWindow* window = w.Get();
        return !window || window->CurState() == UIWindowState::None || window->CurState() == UIWindowState::Exit;
    });
    for (UIWindowLayer layer : {UIWindowLayer::Normal, UIWindowLayer::Fix, UIWindowLayer::Pop, UIWindowLayer::Top})
        for (BaseWindow* window : manager->LayerWindows(layer)) {
            // A window still entering is passed over without being remembered, so a later look can
            // take it.
            if (window->CurState() != UIWindowState::DidEnter) continue;
            // A window that waits before it shows (Waiting) is looked at once it does.
            if (const engine::CanvasGroup* group = window->GetCanvasGroup(); group && group->alpha() <= 0.01f)
                continue;
            if (std::any_of(examined_.begin(), examined_.end(),
                            [&](const engine::Handle<BaseWindow>& w) { return w.Get() == window; }))
                continue;
            // Remembered before the examination and whatever its result, so a window without
            // faults is not examined at every frame either.
            examined_.emplace_back(window);
            for (const std::string& fault : Examine(*window)) {
                const std::string line = std::string(window->WindowNameString()) + ": " + fault;
                // insert tells whether the line is new. The line starts with the window's name, so
                // the same fault text in two different windows is reported for each.
                if (!reported_.insert(line).second) continue;
                runner_.Report("ui-check", line);
                if (mode_ == Mode::Fail) runner_.MarkFailed();
            }
        }
}
