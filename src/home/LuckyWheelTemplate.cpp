// The layout of the two lucky wheels: counters and close at the top, the title, the disc with its ten
// sector cells and the pointer, the showcase row, the spin button and the button to the other wheel.
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "home/LuckyWheelSuperWindow.h"
#include "home/LuckyWheelWindow.h"
#include "shell/WindowRegistry.h"

namespace {

using engine::Color;
using engine::LocalizationManager;

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// Returns the label rather than its background, because the caller keeps it to write the balance;
// the text starts empty.
engine::Text* Counter(const std::string& name, engine::Transform* parent, float x, const char* icon) {
    engine::Image* bg = WindowFactory::AddImage(name + "Bg", parent, {330, 90}, Color(0, 0, 0, 0.45f));
    bg->rectTransform()->SetAnchoredPosition({x, 880});
    engine::Text* text = WindowFactory::Label(name, bg->transform(), {250, 80}, 42, "");
    WindowFactory::SetLeadingPicture(text, icon);
    return text;
}

WheelItemCell* ShowcaseCell(engine::Transform* parent, int i) {
    engine::Image* bg = WindowFactory::AddImage("showCell" + std::to_string(i), parent, {160, 200});
    // Six cells 170 apart centre the row: cell 0 sits at -425 and cell 5 at -425 + 850 = 425. With
    // a width of 160 this leaves gaps of 10, and the outer edges at 505 stay inside the row's half
    // width of 520.
    bg->rectTransform()->SetAnchoredPosition({-425.0f + 170.0f * i, 0});
    auto* cell = bg->gameObject()->AddComponent<WheelItemCell>();
    cell->bgImg = bg;
    // All four colours are loaded here, because the item this cell will show is not known while
    // the layout is built.
    cell->greenSprite = engine::Resources::Load<engine::Sprite>("wheel/cell_green");
    cell->blueSprite = engine::Resources::Load<engine::Sprite>("wheel/cell_blue");
    cell->yellowSprite = engine::Resources::Load<engine::Sprite>("wheel/cell_yellow");
    cell->redSprite = engine::Resources::Load<engine::Sprite>("wheel/cell_red");
    cell->itemImg = WindowFactory::AddImage("itemImg", bg->transform(), {110, 110});
    cell->itemImg->rectTransform()->SetAnchoredPosition({0, 25});
    cell->itemImg->SetRaycastTarget(false);
    // Both icons lie on the same spot as itemImg, so the three are alternatives and not a stack.
    // The kind names the object and its picture, and picks the field: "coin" gives "coinObj",
    // "ui/coin" and cell->coinObj.
    for (const char* kind : {"coin", "cash"}) {
        engine::Image* icon = WindowFactory::AddImage(std::string(kind) + "Obj", bg->transform(), {100, 100});
        WindowFactory::SetPicture(icon, std::string("ui/") + kind);
        icon->rectTransform()->SetAnchoredPosition({0, 25});
        icon->SetRaycastTarget(false);
        (std::string(kind) == "coin" ? cell->coinObj : cell->cashObj) = icon->gameObject();
    }
    cell->itemName = WindowFactory::Label("itemName", bg->transform(), {156, 60}, 26, "", {0, -65});
    return cell;
}

// What both wheels carry; `super` picks the title and the colours.
void BuildWheel(LuckyWheelBase* w, engine::GameObject* root, bool super) {
    w->SetFade(0.3f);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, super ? Color(0.22f, 0.08f, 0.2f, 0.96f) : Color(0.08f, 0.12f, 0.28f, 0.96f));
    w->CoinN = Counter("CoinN", t, -300, "ui/coin");
    w->CashN = Counter("CashN", t, 90, "ui/cash");
    // Each wheel declares its own OnClickClose, which hides the base's non-virtual one. A plain
    // w->OnClickClose() would run the base version and skip the normal wheel's interstitial, so
    // the real type is looked up first.
    engine::Button* close = WindowFactory::AddButton("btnClose", t, {110, 110}, w, [w] {
        if (auto* normal = dynamic_cast<LuckyWheelWindow*>(w))
            normal->OnClickClose();
        else if (auto* paid = dynamic_cast<LuckyWheelSuperWindow*>(w))
            paid->OnClickClose();
    });
    WindowFactory::SetPicture(close, "ui/close");
    close->rectTransform()->SetAnchoredPosition({440, 880});
    w->btnClose = close->gameObject();
    // OnClickHead is the same for both wheels, so the base pointer is enough here.
    engine::Button* head = WindowFactory::AddButton("btnHead", t, {100, 100}, w, [w] { w->OnClickHead(); });
    WindowFactory::SetPicture(head, "ui/guest");
    head->rectTransform()->SetAnchoredPosition({-460, 760});

    engine::Image* disc = WindowFactory::AddImage("Circle", t, {720, 720});
    WindowFactory::SetPicture(disc, super ? "wheel/disc_super" : "wheel/disc");
    disc->rectTransform()->SetAnchoredPosition({0, 220});
    disc->SetRaycastTarget(false);
    w->Circle = disc->rectTransform();
    // A child of the disc, so whatever is placed under it turns along.
    w->root = WindowFactory::AddRect("root", disc->transform(), {10, 10});
    // The hub shares the disc's centre but hangs from the window, so it stands still while the
    // disc turns; the same holds for the pointer.
    engine::Image* hub = WindowFactory::AddImage("hub", t, {130, 130});
    WindowFactory::SetPicture(hub, "wheel/hub");
    hub->rectTransform()->SetAnchoredPosition({0, 220});
    hub->SetRaycastTarget(false);
    engine::Image* pointer = WindowFactory::AddImage("pointer", t, {90, 110});
    WindowFactory::SetPicture(pointer, "wheel/pointer");
    // The disc's centre is at 220 and its radius is 360, which puts the rim at 580; a pointer 110
    // high centred at 600 reaches across it.
    pointer->rectTransform()->SetAnchoredPosition({0, 600});
    pointer->SetRaycastTarget(false);

    engine::RectTransform* show = WindowFactory::AddRect("showCells", t, {1040, 210});
    show->SetAnchoredPosition({0, -320});
    // The cells are pushed in order, so the index in showCells is also the place from left to
    // right.
    for (int i = 0; i < 6; ++i) w->showCells.push_back(ShowcaseCell(show, i));
}

}  // namespace

// Builds one empty sector cell at its default position; placing it on the circle and filling it
// are left to the caller.
WheelCell* LuckyWheelBase::MakeCell(engine::RectTransform* parent) {
    engine::RectTransform* rt = WindowFactory::AddRect("cell", parent, {130, 200});
    auto* cell = rt->gameObject()->AddComponent<WheelCell>();
    // Coin and cash are kept as sprites for the single img below, unlike the showcase cell, which
    // has an object for each.
    cell->coin = engine::Resources::Load<engine::Sprite>("ui/coin");
    cell->cash = engine::Resources::Load<engine::Sprite>("ui/cash");
    // The two equipment backgrounds lie on the same spot and are handed over as objects, so the
    // cell can switch each of them. They are added before img, which shares their centre and is
    // smaller.
    engine::Image* eq = WindowFactory::AddImage("equipBg", rt, {100, 100});
    WindowFactory::SetPicture(eq, "wheel/equip_bg");
    eq->rectTransform()->SetAnchoredPosition({0, 20});
    engine::Image* red = WindowFactory::AddImage("redEquipBg", rt, {100, 100});
    WindowFactory::SetPicture(red, "wheel/red_equip_bg");
    red->rectTransform()->SetAnchoredPosition({0, 20});
    for (engine::Image* bg : {eq, red}) bg->SetRaycastTarget(false);
    cell->equipBg = eq->gameObject();
    cell->redEquipBg = red->gameObject();
    cell->img = WindowFactory::AddImage("img", rt, {84, 84});
    cell->img->rectTransform()->SetAnchoredPosition({0, 20});
    cell->img->SetRaycastTarget(false);
    cell->num = WindowFactory::Label("num", rt, {150, 50}, 30, "", {0, -50});
    return cell;
}

namespace {

void BuildLuckyWheel(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LuckyWheelWindow>(root);
    BuildWheel(w, root, false);
    engine::Transform* t = root->transform();
    // Both titles share one place; LuckyWheelWindow::Init shows one and hides the other.
    w->dailyTitle = WindowFactory::Label("dailyTitle", t, {900, 100}, 64, T("DAILY WHEEL"), {0, 700})->gameObject();
    w->videoTitle = WindowFactory::Label("videoTitle", t, {900, 100}, 64, T("VIDEO WHEEL"), {0, 700})->gameObject();
    const Color green(0.25f, 0.8f, 0.35f, 1);
    // btnSpin, btnVideo and btnVideoUnable share the place {0, -560}. LuckyWheelWindow::Init
    // switches them by cost, cool-down and the free spin, so a change of position has to be made
    // in all three.
    w->btnSpin = WindowFactory::LabelledButton("btnSpin", t, {440, 150}, w, [w] { w->OnClickSpin(); }, T("SPIN"),
                                               {0, -560}, green, 60);
    w->btnVideo = WindowFactory::LabelledButton("btnVideo", t, {440, 150}, w, [w] { w->OnClickVideo(); }, T("SPIN"),
                                                {0, -560}, Color(0.95f, 0.6f, 0.15f, 1), 56);
    engine::Image* videoIcon = WindowFactory::AddImage("videoIcon", w->btnVideo->transform(), {70, 70});
    WindowFactory::SetPicture(videoIcon, "ui/video");
    videoIcon->rectTransform()->SetAnchoredPosition({-160, 0});
    videoIcon->SetRaycastTarget(false);
    // The caption is empty because videoTime, added inside it, shows the remaining time. The
    // button still reacts: a press during the cool-down leads to the super wheel.
    w->btnVideoUnable = WindowFactory::LabelledButton("btnVideoUnable", t, {440, 150}, w,
                                                      [w] { w->OnClickVideoUnable(); }, "", {0, -560},
                                                      Color(0.45f, 0.45f, 0.5f, 1), 40);
    // As a child of the button it disappears with it. Countdown relies on this, since it tests
    // activeInHierarchy, which includes the parent's state.
    w->videoTime = WindowFactory::Label("videoTime", w->btnVideoUnable->transform(), {400, 70}, 52, "", {0, 0});
    // Uses the handler of the cool-down button, because both presses do the same: close this
    // window and open the super wheel.
    w->btnSuper = WindowFactory::LabelledButton("btnSuper", t, {440, 110}, w, [w] { w->OnClickVideoUnable(); },
                                                T("SUPER WHEEL"), {0, -740}, Color(0.7f, 0.25f, 0.65f, 1), 44);
    // Comes last, once BuildWheel has set Circle and root.
    w->CreateCells();
}

void BuildSuperWheel(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LuckyWheelSuperWindow>(root);
    BuildWheel(w, root, true);
    engine::Transform* t = root->transform();
    WindowFactory::Label("title", t, {900, 100}, 64, T("SUPER WHEEL"), {0, 700});
    // The caption is left empty, as the price label inside shows the cost that Init writes.
    w->btnSpin = WindowFactory::LabelledButton("btnSpin", t, {440, 150}, w, [w] { w->OnClickSpin(); }, "",
                                               {0, -560}, Color(0.25f, 0.8f, 0.35f, 1), 56);
    w->price = WindowFactory::Label("price", w->btnSpin->transform(), {300, 90}, 56, "", {20, 0});
    WindowFactory::SetLeadingPicture(w->price, "ui/cash");
    // The spin button's upper right corner lies at (220, -485), so the badge at (210, -480) covers
    // it. Raycasts are off so that a press on the overlap still reaches the button.
    engine::Image* badge = WindowFactory::AddImage("offObj", t, {170, 80}, Color(0.9f, 0.15f, 0.15f, 1));
    badge->rectTransform()->SetAnchoredPosition({210, -480});
    badge->SetRaycastTarget(false);
    w->offObj = badge->gameObject();
    w->off = WindowFactory::Label("off", badge->transform(), {160, 70}, 34, "");
    // On this wheel btnSuper leads back to the normal one. It is kept in the base's field so that
    // the shared hiding and showing around a spin covers it as well.
    w->btnSuper = WindowFactory::LabelledButton("btnSuper", t, {440, 110}, w, [w] { w->OnClickNormal(); },
                                                T("LUCKY WHEEL"), {0, -740}, Color(0.25f, 0.4f, 0.75f, 1), 44);
    w->CreateCells();
}

}  // namespace

// The builders are local to this file, so these registrations are the way the rest of the program
// reaches them by window name.
REGISTER_WINDOW(LuckyWheel, BuildLuckyWheel);
REGISTER_WINDOW(SuperWheel, BuildSuperWheel);
