/*
 * Builds the Home window's object tree: a background, the page area, five page objects and a
 * toggle for each. Build leaves the pages empty and switched off and hands pages, toggles, tab
 * images and dots to the HomeWindow, which later calls FillPage for the content. Page index, tab
 * index and HomePageEnum value are the same number throughout.
 */
#include "home/HomeTemplate.h"

#include <string>

#include "engine/Localization.h"
#include "engine/ui/UI.h"
#include "home/HomeWindow.h"
#include "shell/HomePageContent.h"
#include "shell/WindowRegistry.h"

namespace HomeTemplate {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

// These arrays are read by the enum's value, so a page must keep the same place in the names,
// terms and pictures alike; Build also relies on slots 0 and 1 for the two dots.
const char* kPageNames[HomeWindow::kPages] = {"InboxPage", "EquipPage", "MatchPage", "ShopPage", "RankPage"};
const char* kToggleNames[HomeWindow::kPages] = {"InboxToggle", "EquipToggle", "MatchToggle", "ShopToggle",
                                                "RankToggle"};
const char* kTabTerms[HomeWindow::kPages] = {"Inbox", "Equip", "Match", "Shop", "Rank"};
const char* kTabPictures[HomeWindow::kPages] = {"ui/mail", "ui/bow", "ui/target", "ui/cart", "ui/trophy"};

const Color kAction(0.95f, 0.62f, 0.15f, 1);
const Color kDot(0.86f, 0.15f, 0.15f, 1);

}  // namespace

// The dot takes no raycasts, so a tap on it reaches the tab beneath. The caller gets the object
// back, and its label through text.
engine::GameObject* AddDot(const std::string& name, Transform* parent, Vector2 at, engine::Text** text) {
    engine::Image* dot = WindowFactory::AddImage(name, parent, {64, 64}, kDot);
    dot->SetRaycastTarget(false);
    dot->rectTransform()->SetAnchoredPosition(at);
    *text = WindowFactory::Label(name + "Txt", dot->transform(), {60, 60}, 34, "", {0, 0});
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

void FillPage(engine::GameObject* pageRoot, HomePageEnum page) {
    if (const HomePageContent* content = HomePageContent::Of(page); content && content->build) {
        content->build(pageRoot);
    } else {
        WindowFactory::TermLabel("titleTxt", pageRoot->transform(), {800, 120}, 60, kTabTerms[static_cast<int>(page)],
                                 {0, 500});
    }
}

void Build(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<HomeWindow>(root);
    w->SetFade(0.0f, 0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.13f, 0.17f, 0.26f, 1));

    RectTransform* area = WindowFactory::AddStretched("pages", t);
    // The area fills the window less 170 units at the bottom and kTopBarHeight at the top; the
    // upper offset is negative because it is measured from the top edge.
    area->SetOffsetMin({0, kTabRowHeight});
    area->SetOffsetMax({0, -kTopBarHeight});
    // The pages' content comes later (HomeWindow::EnsurePageBuilt): together they cost several frames' worth.
    for (int i = 0; i < HomeWindow::kPages; ++i) {
        RectTransform* pageRoot = WindowFactory::AddStretched(kPageNames[i], area);
        w->pages[i] = pageRoot->gameObject();
        pageRoot->gameObject()->SetActive(false);
    }

    RectTransform* tabs = WindowFactory::AddRect("tabs", t, {1080, kTabRowHeight});
    tabs->SetAnchorMin({0.5f, 0});
    tabs->SetAnchorMax({0.5f, 0});
    tabs->SetPivot({0.5f, 0});
    tabs->SetAnchoredPosition({0, 0});
    tabs->gameObject()->AddComponent<engine::Image>()->SetColor(Color(0.09f, 0.11f, 0.17f, 1));
    auto* group = tabs->gameObject()->AddComponent<engine::ToggleGroup>();
    for (int i = 0; i < HomeWindow::kPages; ++i) {
        engine::Image* box = WindowFactory::AddImage(kToggleNames[i], tabs, {200, 150});
        // Centres run -432, -216, 0, 216, 432: five steps of 216 fill the 1080 row and leave 16
        // between the 200-wide boxes.
        box->rectTransform()->SetAnchoredPosition({-432.0f + 216.0f * i, 0});
        WindowFactory::SetPicture(box, kTabPictures[i]);
        engine::Image* on = WindowFactory::AddImage("on", box->transform(), {210, 160}, kAction);
        WindowFactory::SetPicture(on, "ui/frame");
        on->SetRaycastTarget(false);
        auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
        toggle->SetGraphic(on);
        // Set without notice and before the listener is added, so this does not run OnTab.
        toggle->SetIsOnWithoutNotify(i == static_cast<int>(HomePageEnum::Match));
        toggle->SetGroup(group);
        const auto page = static_cast<HomePageEnum>(i);
        toggle->onValueChanged.AddListener(w, [w, page](bool isOn) { w->OnTab(page, isOn); });
        w->toggles[i] = toggle;
        WindowFactory::TermLabel("tabTxt", box->transform(), {200, 40}, 26, kTabTerms[i], {0, -58});
        // imgs holds the tabs that HomeWindow::OnEnter greys for a logged-out player; Match stays
        // open to them.
        if (page != HomePageEnum::Match) w->imgs.push_back(box);
    }
    w->InboxDot = AddDot("InboxDot", w->toggles[0]->transform(), {75, 55}, &w->InboxDotTxt);
    w->EquipDot = AddDot("EquipDot", w->toggles[1]->transform(), {75, 55}, &w->EquipDotTxt);
}

}  // namespace HomeTemplate
