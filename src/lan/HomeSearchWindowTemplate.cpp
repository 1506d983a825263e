// The template of the LAN room browser (window HomeSearch, 33), built in code on the 1080 x 1920 canvas: the
// title and close button, the arena picture, the room list with its cells and the create button, the
// creation panel (six arena pages, the stake stepper) and the room panel `myroom` with its two player
// cards, Ready and Quit.
#include <memory>
#include <string>

#include "data/EntryData.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "lan/HomeSearchWindow.h"

#include "engine/Resources.h"
#include "lan/RoomCell.h"
#include "lan/RoomPanel.h"
#include "shell/UIPageView.h"
#include "shell/UIRotate.h"
#include "shell/WindowRegistry.h"

namespace {

using HSW = HomeSearchWindow;

// Takes the translation once, at the call, so a label gets finished words and not the term.
std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// Builds one row of the room list. The labels start empty because a row is made before its advert
// is known. Anchored to the top middle of its parent, the row is 170 - 14 = 156 high, so rows
// placed kCellHeight apart keep a gap of 14.
void BuildRoomCell(engine::GameObject* go) {
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (rt) {
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        rt->SetSizeDelta({940, HSW::kCellHeight - 14});
    }
    go->AddComponent<engine::Image>()->SetColor(engine::Color(0.93f, 0.9f, 0.8f, 1));
    auto* cell = go->AddComponent<RoomCell>();
    engine::Transform* t = go->transform();
    cell->arana = WindowFactory::Label("arana", t, {420, 60}, 42, "", {-230, 30}, engine::TextAnchor::MiddleLeft);
    cell->bet = WindowFactory::Label("bet", t, {420, 50}, 34, "", {-230, -35}, engine::TextAnchor::MiddleLeft);
    cell->owner = WindowFactory::Label("owner", t, {260, 50}, 34, "", {110, 30}, engine::TextAnchor::MiddleLeft);
    cell->playerCount = WindowFactory::Label("playerCount", t, {260, 50}, 34, "", {110, -35}, engine::TextAnchor::MiddleLeft);
    // The button is a child of the cell's own object, so the raw pointer in the handler goes away
    // together with the button.
    WindowFactory::LabelledButton("btnJoin", t, {190, 100}, cell, [cell] { cell->OnClickJoin(); }, T("wifi_join"), {355, 0},
                   engine::Color(0.25f, 0.65f, 0.3f, 1));
}

// Builds the controls and stores in the window's fields those it needs later. The handlers keep
// the raw window pointer, which works because every button hangs below the object that carries the
// window. The list, the creation panel and the room panel share the same part of the canvas; of
// the three, only the room panel is hidden here.
void BuildHomeSearch(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<HomeSearchWindow>(rootObject);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    w->SetCacheLevel(CacheImportance::Short);
    engine::Transform* t = rootObject->transform();
    const engine::Color panel(0.16f, 0.22f, 0.3f, 0.96f);
    const engine::Color action(0.95f, 0.62f, 0.15f, 1);
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.1f, 0.18f, 0.26f, 1));

    WindowFactory::Label("titleTxt", t, {700, 100}, 60, T("wifi_title"), {0, 850});
    engine::Button* close = WindowFactory::LabelledButton("btnClose", t, {120, 120}, w, [w] { w->OnClickClose(); },
                                                          "", {-450, 850}, engine::Color(0.85f, 0.3f, 0.25f, 1));
    WindowFactory::SetPicture(close, "ui/close");

    // The arena picture.
    w->sceneImg = WindowFactory::AddImage("sceneImg", t, {1000, 380});
    // 380 high around y 580, the picture covers 390 to 770. The list below ends at -210 + 580 =
    // 370, so 20 stay free between them.
    w->sceneImg->rectTransform()->SetAnchoredPosition({0, 580});
    // A plain picture must not take touches meant for other controls.
    w->sceneImg->SetRaycastTarget(false);
    w->sceneImg->SetPreserveAspect(true);
    // The same old and new pictures of the first arena as its card on the Match page.
    w->oldTex = engine::Resources::Load<engine::Sprite>("arena/scene_old");
    w->newTex = engine::Resources::Load<engine::Sprite>("arena/scene_new");

    // The room list.
    engine::Image* list = WindowFactory::AddImage("content", t, {1000, 1160}, panel);
    list->rectTransform()->SetAnchoredPosition({0, -210});
    w->content = list->gameObject();
    WindowFactory::Label("listTitle", list->transform(), {900, 80}, 46, T("wifi_rooms"), {0, 530});
    // The view covers y -390 to 470 inside the list, between the title (from 490) and the create
    // button (up to -425). Changing one of the three heights means checking the other two.
    engine::RectTransform* view = WindowFactory::AddRect("scroll", list->transform(), {960, 860});
    view->SetAnchoredPosition({0, 40});
    w->root = WindowFactory::ScrollList(view, "root", engine::Color(0, 0, 0, 0), true);
    // No cell is made here. The last function creates the bare object and BuildRoomCell fills it;
    // the object has to come with a RectTransform, since BuildRoomCell skips anchors and size
    // without one.
    w->cellTemplate = std::make_shared<engine::GameObjectTemplate>("RoomCell", BuildRoomCell, [](const std::string& n) {
        return engine::GameObject::CreateWith<engine::RectTransform>(n, nullptr);
    });
    // The window keeps the label's object and not its Text, as the words are final and it is only
    // shown or hidden.
    w->empty = WindowFactory::Label("empty", list->transform(), {900, 120}, 40, T("wifi_no_room"), {0, 200})->gameObject();
    WindowFactory::LabelledButton("btnCreate", list->transform(), {520, 130}, w, [w] { w->OnClickBetWindow(); }, T("wifi_create"),
                   {0, -490}, action);

    // The creation panel: six arena pages and the bet stepper.
    engine::Image* bw = WindowFactory::AddImage("betWindow", t, {1000, 1240}, engine::Color(0.2f, 0.28f, 0.38f, 1));
    bw->rectTransform()->SetAnchoredPosition({0, -160});
    w->betWindow = bw->gameObject();
    engine::Transform* b = bw->transform();
    w->title = WindowFactory::Label("title", b, {700, 90}, 50, "", {0, 520});
    engine::RectTransform* pv = WindowFactory::AddRect("page", b, {700, 440});
    pv->SetAnchoredPosition({0, 200});
    // Clips the strip to the 700 x 440 opening, so that pages to the left and right of the current
    // one stay out of sight.
    pv->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* pages = engine::UI::CreateObject("pages", pv);
    // Anchors and pivot sit on the left edge, so position 0 puts the start of the strip at the
    // start of the opening and further pages extend to the right.
    pages->SetAnchorMin({0, 0.5f});
    pages->SetAnchorMax({0, 0.5f});
    pages->SetPivot({0, 0.5f});
    pages->SetSizeDelta({700, 440});
    pages->SetAnchoredPosition({0, 0});
    // Shared by the six pages below and by the page view, which receives it as its prefab. A page
    // of 640 x 420 leaves 30 at each side and 10 above and below within the opening.
    auto pageTemplate = std::make_shared<engine::GameObjectTemplate>(
        "ArenaPage",
        [](engine::GameObject* go) {
            if (auto* r = dynamic_cast<engine::RectTransform*>(go->transform())) r->SetSizeDelta({640, 420});
        },
        [](const std::string& n) { return engine::GameObject::CreateWith<engine::RectTransform>(n, nullptr); });
    // The loop counts from 0 but names, pictures and match ids count from 1: i = 0 gives arena_1
    // and match id 1, i = 5 gives arena_6 and match id 6.
    for (int i = 0; i < HomeSearchWindow::kArenaPages; ++i) {
        engine::GameObject* p = engine::Instantiate(*pageTemplate, pages, false);
        p->SetName("arena_" + std::to_string(i + 1));
        // The unchecked cast relies on the page template creating its objects with a
        // RectTransform.
        auto* r = static_cast<engine::RectTransform*>(p->transform());
        // Only the anchors are set, to the strip's left edge. The pages get no position here; the
        // strip is handed to the page view below.
        r->SetAnchorMin({0, 0.5f});
        r->SetAnchorMax({0, 0.5f});
        WindowFactory::SetPicture(p->AddComponent<engine::Image>(), "arena/arena_" + std::to_string(i + 1));
        // The table may have no arena for this id; the page then keeps its picture and shows an
        // empty name.
        const EntryData* arena = HSW::Arena(i + 1);
        WindowFactory::Label("name", r, {600, 80}, 44, arena ? T(arena->name) : "", {0, -160});
    }
    // The page view sits on the clipped opening, not on the strip it moves, and gets the strip
    // once the six pages are in it.
    w->page = pv->gameObject()->AddComponent<UIPageView>();
    w->page->SetContent(pages);
    w->page->SetVertical(false);
    w->page->prefab = pageTemplate;
    // The arrows stand outside the opening: 425 - 55 = 370 against its half width of 350, which
    // leaves 20 on each side.
    w->btnLeft = WindowFactory::LabelledButton("btnLeft", b, {110, 150}, w, [w] { w->OnClickLeft(); }, "<", {-425, 200},
                                engine::Color(0.9f, 0.9f, 0.9f, 1));
    w->btnRight = WindowFactory::LabelledButton("btnRight", b, {110, 150}, w, [w] { w->OnClickRight(); }, ">", {425, 200},
                                 engine::Color(0.9f, 0.9f, 0.9f, 1));
    WindowFactory::Label("betTitle", b, {700, 70}, 40, T("ENTRY FEE:"), {0, -90});
    w->betNum = WindowFactory::Label("betNum", b, {360, 100}, 56, "0", {0, -190});
    w->btnDecrease = WindowFactory::LabelledButton("btnDecrease", b, {130, 130}, w, [w] { w->OnClickDecrease(); }, "-",
                                    {-290, -190}, engine::Color(0.9f, 0.9f, 0.9f, 1));
    w->btnAdd = WindowFactory::LabelledButton("btnAdd", b, {130, 130}, w, [w] { w->OnClickAdd(); }, "+", {290, -190},
                               engine::Color(0.9f, 0.9f, 0.9f, 1));
    WindowFactory::LabelledButton("btnCancel", b, {380, 130}, w, [w] { w->OnClickCancelCreate(); }, T("Cancel"), {-220, -480},
                   engine::Color(0.6f, 0.6f, 0.65f, 1));
    WindowFactory::LabelledButton("btnSure", b, {380, 130}, w, [w] { w->OnClickSureCreate(); }, T("wifi_create"), {220, -480},
                   action);

    // The room panel: number, arena and stake, the two cards, the waiting line, Ready and Quit.
    engine::Image* mr = WindowFactory::AddImage("myroom", t, {1000, 1160}, panel);
    mr->rectTransform()->SetAnchoredPosition({0, -210});
    w->myroom = mr->gameObject();
    engine::Transform* m = mr->transform();
    engine::Text* roomId = WindowFactory::Label("roomId", m, {900, 90}, 54, "", {0, 490});
    engine::Text* arenaName = WindowFactory::Label("arena", m, {900, 80}, 46, "", {0, 390});
    // Groups the caption and the stake under one object, so the room panel can switch both with a
    // single reference. The caption is right-aligned up to x -15 and the number left-aligned from
    // 50, so the pair stays together whatever the length of the number.
    engine::RectTransform* betObj = WindowFactory::AddRect("betObj", m, {900, 80});
    betObj->SetAnchoredPosition({0, 300});
    WindowFactory::Label("betTitle", betObj, {420, 70}, 42, T("ENTRY FEE:"), {-225, 0}, engine::TextAnchor::MiddleRight);
    engine::Text* betNum = WindowFactory::Label("betNum", betObj, {400, 70}, 46, "", {250, 0}, engine::TextAnchor::MiddleLeft);
    WindowFactory::SetLeadingPicture(betNum, "ui/coin");
    // Makes one player card and returns its component with head and name already linked. The cards
    // are 400 wide at x -230 and 230, so their inner edges are at -30 and 30. Name and picture are
    // left for the room to fill.
    auto card = [&](const std::string& name, float x, const engine::Color& nameColor) {
        engine::Image* bg = WindowFactory::AddImage(name, m, {400, 420}, engine::Color(0.24f, 0.31f, 0.42f, 1));
        bg->rectTransform()->SetAnchoredPosition({x, 20});
        bg->SetRaycastTarget(false);
        auto* c = bg->gameObject()->AddComponent<WifiPlayerInfoComponent>();
        c->head = WindowFactory::AddImage("head", bg->rectTransform(), {220, 220}, engine::Color::white());
        c->head->SetRaycastTarget(false);
        c->head->rectTransform()->SetAnchoredPosition({0, 50});
        c->myName = WindowFactory::Label("name", bg->rectTransform(), {380, 70}, 40, "", {0, -140});
        c->myName->SetColor(nameColor);
        return c;
    };
    WifiPlayerInfoComponent* player1 = card("player1", -230, engine::Color(0.45f, 0.78f, 1.0f, 1));
    WifiPlayerInfoComponent* player2 = card("player2", 230, engine::Color(1.0f, 0.5f, 0.45f, 1));
    WindowFactory::Label("vs", m, {120, 90}, 60, "VS", {0, 20});
    engine::GameObject* waitingTxt = WindowFactory::Label("waitingTxt", m, {900, 80}, 38, T("wifi_waiting"), {0, -280})->gameObject();
    // Centred on the second card, at the same (230, 20). It is a sibling of the card and not its
    // child, so either can be hidden without the other.
    engine::Image* circle = WindowFactory::AddImage("waitingCircle", m, {80, 80}, engine::Color(1, 1, 1, 0.9f));
    circle->SetRaycastTarget(false);
    WindowFactory::SetPicture(circle, "lan/waiting");
    circle->rectTransform()->SetAnchoredPosition({230, 20});
    circle->gameObject()->AddComponent<UIRotate>();
    // The handler reads roomPanel at the click, not now: the field is still null at this point,
    // because the panel component is added further down and needs this button's object.
    engine::Button* ready = WindowFactory::LabelledButton(
        "btnReady", m, {420, 130}, w, [w] { if (w->roomPanel) w->roomPanel->OnClickReady(); },
        T("wifi_ready"), {220, -460}, action);
    // Quit goes through the room panel, which owns the leaving of a room, and not straight to the
    // window's OnQuitRoom.
    engine::Button* quit = WindowFactory::LabelledButton(
        "btnQuit", m, {420, 130}, w, [w] { if (w->roomPanel) w->roomPanel->OnClickQuitRoom(); }, T("Cancel"),
        {-220, -460}, engine::Color(0.6f, 0.6f, 0.65f, 1));
    // The panel takes the room over once it is first shown; it starts hidden.
    w->myroom->SetActive(false);
    // Added only after the object is hidden, so the component does not start working before the
    // references below are filled. Keep this order, and set any new reference here as well.
    auto* rp = w->myroom->AddComponent<RoomPanel>();
    rp->roomId = roomId;
    rp->arena = arenaName;
    rp->betNum = betNum;
    rp->betObj = betObj->gameObject();
    rp->waitingTxt = waitingTxt;
    rp->waitingCircle = circle->gameObject();
    rp->readyObj = ready->gameObject();
    rp->cancelObj = quit->gameObject();
    rp->player1 = player1;
    rp->player2 = player2;
    // The two point at each other: the panel returns to browsing through parentPanel, and the
    // window's buttons reach the panel through roomPanel.
    rp->parentPanel = w;
    w->roomPanel = rp;
}

}  // namespace

// The builder is local to this file, so this registration is the only way for the rest of the
// program to reach it.
REGISTER_WINDOW(HomeSearch, BuildHomeSearch);
