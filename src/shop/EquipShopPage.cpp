// The template of the Equip page of the home screen: the title, the owned filter and count, the three tabs
// with their red dots, the preview image, and per kind a panel with its item view, buttons and two
// carousels, all over a preview rig (the camera and one turntable per panel) far beside the page, drawn in
// the shop's preview layer only.
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "shell/HomePageContent.h"
#include "shell/UIPageView.h"
#include "shell/WindowRegistry.h"
#include "shop/EquipShopItemCell.h"
#include "shop/EquipShopPanel.h"
#include "shop/EquipShopWindow.h"
#include "shop/EquipWidgets.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using equip_widgets::Bar;
using equip_widgets::TextButton;

// Where the preview rig stands beside the page, out of sight of any other camera.
const Vector3 kRigAt(20000, 0, 0);
// These numbers size both the render texture and the image that shows it, so the picture keeps its
// proportions. Change them together with the camera's framing in mind: a different ratio of width
// to height changes how much the camera sees at the sides.
constexpr int kTextureW = 1000, kTextureH = 520;
constexpr float kPreviewY = 175;
constexpr float kTitleY = 590, kTabsY = 485;
// Each panel's turntable in the rig, so that its models stand in the camera's view (the camera looks along
// -z from its home position).
const Vector3 kTurntable[3] = {{0, -10, -420}, {-40, -50, -80}, {0, -175, -63}};
// The stand under each turntable: it shows a bow side on and tilts the sights so that their ring faces the
// camera (the turntable's own rotation is reset whenever a model shows).
const Vector3 kStandTilt[3] = {{0, 90, 0}, {0, 0, 0}, {90, 0, 0}};

// A button of TextButton whose label follows `term`, also through a language change made while it is hidden.
engine::Button* Following(engine::Button* button, const char* term) {
    // The label is found by name: the button's object name plus "Txt". Without such a child the
    // button comes back with its text unchanged, so a renamed button or label would lose its
    // translation. The callers pass an empty text because the term fills it in.
    if (engine::Transform* label = button->transform()->Find(button->gameObject()->name() + "Txt"))
        WindowFactory::FollowTerm(label->GetComponent<engine::Text>(), term);
    return button;
}

engine::GameObject* Badge(const std::string& name, engine::Transform* parent, const Vector2& size, const Vector2& at,
                          const std::string& sprite, const Color& color = Color::white()) {
    engine::Image* img = WindowFactory::AddImage(name, parent, size, color);
    WindowFactory::SetPicture(img, sprite);
    img->rectTransform()->SetAnchoredPosition(at);
    // A badge lies over something that can be tapped, such as an entry's button, so it must not
    // catch the touch itself.
    img->SetRaycastTarget(false);
    return img->gameObject();
}

// Fills the root of a carousel entry. BuildPanel passes this function to the template together
// with a creator that makes the root with a RectTransform, and the static_cast below relies on
// that.
void BuildCell(engine::GameObject* root) {
    auto* rt = static_cast<engine::RectTransform*>(root->transform());
    rt->SetSizeDelta({230, 250});
    // Anchored to the left edge of the content, so that the entry's x counts from there.
    // EquipShopItemCell::Update adds this x to the content's own to find the distance from the
    // centre.
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({0, 0.5f});
    auto* cell = root->AddComponent<EquipShopItemCell>();
    // The background sits on the root beside the button and is what receives the tap; the icon
    // above it lets touches through.
    cell->bgImg = root->AddComponent<engine::Image>();
    cell->button = root->AddComponent<engine::Button>();
    cell->img = WindowFactory::AddImage("img", rt, {170, 170});
    cell->img->rectTransform()->SetAnchoredPosition({0, 22});
    cell->img->SetRaycastTarget(false);
    // Two lines of 18 letters: the longer languages' names fit under the picture.
    cell->itemName = WindowFactory::Label("itemName", rt, {220, 52}, 20, "", {0, -97});
    cell->lockObj = Badge("lockObj", rt, {70, 70}, {70, 80}, "ui/lock");
    cell->equiped = Badge("equiped", rt, {70, 70}, {-70, 80}, "equip/equipped");
    cell->upable = Badge("upable", rt, {60, 60}, {75, -40}, "equip/upgradable");
    engine::Text* fresh = WindowFactory::Label("newLabel", rt, {110, 44}, 28, "NEW", {-60, -40});
    fresh->SetColor(Color(1, 0.85f, 0.2f, 1));
    cell->newLabel = fresh->gameObject();
    // Stored inactive: the pager activates an entry once it sits under the content.
    root->SetActive(false);
}

// Builds the nesting pager, viewport, content that the entries count on: they climb one level to
// the content and three to the pager. Another level in between would break both their scaling and
// the tap that turns the pager.
UIPageView* Carousel(const std::string& name, engine::Transform* parent, float y,
                     const std::shared_ptr<engine::GameObjectTemplate>& cells) {
    engine::RectTransform* pager = WindowFactory::AddRect(name, parent, {1040, 270});
    pager->SetAnchoredPosition({0, y});
    engine::RectTransform* viewport = WindowFactory::AddStretched("viewport", pager);
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    engine::RectTransform* content = engine::UI::CreateObject("content", viewport);
    // Anchors and pivot at the left middle make the content's x 0 at rest and negative when it is
    // scrolled to the left, the form in which the entries read it.
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1040, 270});
    content->SetAnchoredPosition({0, 0});
    auto* view = pager->gameObject()->AddComponent<UIPageView>();
    view->SetContent(content);
    view->SetVertical(false);
    view->spacing = 20;
    view->prefab = cells;
    return view;
}

EquipShopPanel* BuildPanel(EquipShopWindow* w, engine::Transform* page, const EquipPanelMember& member,
                           engine::Transform* rig, engine::Camera* camera) {
    engine::RectTransform* r = WindowFactory::AddStretched(member.name, page);
    engine::GameObject* go = r->gameObject();
    // Switched off before the component is added, so that the panel wakes at its first showing,
    // when all the fields set below are in place.
    go->SetActive(false);
    auto* p = go->AddComponent<EquipShopPanel>();
    // The panel keeps the address, not a copy, so the member must outlive it.
    p->member = &member;
    p->pWindow = w;
    p->cam = camera->transform();
    // The same layer as in the preview camera's culling mask; a model on another layer would not
    // appear in the picture.
    p->modelLayer = engine::LayerMask::NameToLayer("shop1");
    // The kind is used as an index into kTurntable, kStandTilt and kBarNames, so its values must
    // run from 0 to 2 in the order bow, arrow, sight.
    const int kind = static_cast<int>(member.kind);
    engine::GameObject* stand = engine::GameObject::Create(std::string(member.name) + "Stand");
    stand->transform()->SetParent(rig, false);
    stand->transform()->SetLocalPosition(kTurntable[kind]);
    stand->transform()->SetLocalEulerAngles(kStandTilt[kind]);
    engine::GameObject* turntable = engine::GameObject::Create(std::string(member.name) + "Root");
    // With false the turntable keeps its local values, so it sits at the stand's origin and takes
    // over the stand's tilt. The model can then turn on it without disturbing the tilt.
    turntable->transform()->SetParent(stand->transform(), false);
    p->equipRoot = turntable->transform();
    // All three turntables belong to the same camera, so each starts hidden; two active at once
    // would be drawn into one picture.
    turntable->SetActive(false);

    p->itemName = WindowFactory::Label("itemName", r, {900, 70}, 48, "", {0, -125});
    // What an owned item shows.
    engine::RectTransform* unlock = WindowFactory::AddRect("unlockPanel", r, {1000, 120});
    // Lies in the same place as lockPanel, so one of the two should show at a time. The buttons
    // are children of these panels and come and go with them.
    unlock->SetAnchoredPosition({0, -200});
    p->unlockPanel = unlock->gameObject();
    WindowFactory::Label("levelTitle", unlock, {120, 60}, 36, "Lv.", {-420, 0});
    p->level = WindowFactory::Label("level", unlock, {100, 60}, 40, "", {-330, 0});
    p->progressBar = Bar("progressBar", unlock, {560, 40}, {40, 0}, Color(0.3f, 0.75f, 0.95f, 1));
    // The label becomes a sibling of progressBar, not its child, so resizing or scaling the bar
    // leaves the text alone. Being added later, it is drawn on top.
    p->progress =
        WindowFactory::Label("progress", p->progressBar->transform()->parent(), {560, 40}, 30, "", {0, 0});
    // What a locked item shows.
    engine::RectTransform* lock = WindowFactory::AddRect("lockPanel", r, {1000, 120});
    lock->SetAnchoredPosition({0, -200});
    p->lockPanel = lock->gameObject();
    Badge("lockIcon", lock, {70, 70}, {-420, 0}, "ui/lock");
    WindowFactory::FollowTerm(WindowFactory::Label("lockTxt", lock, {500, 60}, 36, "", {-100, 0}), "LOCKED");

    // One row per kind with room for two names. member.bars may therefore hold two entries at
    // most; the arrow uses one, and its second name is a filler.
    static const char* kBarNames[3][2] = {{"CONTROL", "PULL SPEED"}, {"DEFEND", ""}, {"AIM SPEED", "ZOOM"}};
    for (size_t i = 0; i < member.bars.size(); ++i) {
        // The first row stands at y -270, the second at -330.
        const float y = -270.0f - 60.0f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        // Wide enough for the longer languages' names on one line (up to 22 letters).
        WindowFactory::FollowTerm(WindowFactory::Label("attr" + n, r, {320, 50}, 24, "", {-350, y}, engine::TextAnchor::MiddleLeft),
                                  kBarNames[static_cast<int>(member.kind)][i]);
        // bars and nums grow together, so entry i of both belongs to entry i of member.bars.
        p->bars.push_back(Bar("progressBar" + n, r, {480, 30}, {60, y}, Color(0.95f, 0.7f, 0.2f, 1)));
        p->nums.push_back(WindowFactory::Label("Num" + n, r, {140, 50}, 30, "", {390, y}));
    }

    const Color green(0.25f, 0.7f, 0.3f, 1), orange(0.95f, 0.6f, 0.15f, 1), blue(0.2f, 0.5f, 0.9f, 1);
    p->btnUse = Following(TextButton("btnUse", unlock, {260, 100}, p, [p] { p->OnClickUse(); }, "", {-200, -210},
                                     blue),
                          "USE")
                    ->gameObject();
    engine::Button* up = Following(
        TextButton("upgradeBtn", unlock, {300, 100}, p, [p] { p->OnClickUpgrade(); }, "", {200, -210}, green),
        "UPGRADE");
    p->upgradeBtn = up->gameObject();
    p->upgradeArrow =
        WindowFactory::Label("upgradeArrow", up->transform(), {40, 60}, 44, "^", {125, 0})->gameObject();
    // Covers the button at its full size; an alpha of 0.2 lets the label and the arrow beneath
    // shine through.
    p->upgradeLight = WindowFactory::AddImage("upgradeLight", up->transform(), {300, 100}, Color(1, 1, 0.6f, 0.2f))
                          ->gameObject();
    p->BtnGet = Following(TextButton("BtnGet", lock, {300, 100}, p, [p] { p->OnClickGet(); }, "", {-160, -210}, orange),
                          "GET")
                    ->gameObject();
    // BtnBuy takes the very place of BtnGet, so a locked item should show one or the other.
    engine::Button* buy =
        Following(TextButton("BtnBuy", lock, {300, 100}, p, [p] { p->OnClickBuy(); }, "", {-160, -210}, green), "BUY");
    p->BtnBuy = buy->gameObject();
    p->TxtPrice = WindowFactory::Label("TxtPrice", lock, {300, 60}, 40, "", {200, -210});

    // The panel and both carousels share ownership of this one template, which lives as long as
    // one of them holds it.
    auto cells = std::make_shared<engine::GameObjectTemplate>(
        "EquipShopItemCell", BuildCell,
        [](const std::string& n) { return engine::GameObject::CreateWith<engine::RectTransform>(n, nullptr); });
    p->cellTemplate = cells;
    // Both carousels occupy the same strip at y -590, so one has to be hidden while the other
    // shows.
    p->allPageview = Carousel("allPageview", r, -590, cells);
    p->ownedPageview = Carousel("ownedPageview", r, -590, cells);
    return p;
}

engine::Toggle* Tab(const std::string& name, engine::Transform* parent, float x, const std::string& text,
                    engine::ToggleGroup* group, engine::GameObject** dot) {
    engine::Image* box = WindowFactory::AddImage(name, parent, {320, 100}, Color(0.22f, 0.27f, 0.36f, 1));
    box->rectTransform()->SetAnchoredPosition({x, kTabsY});
    // The highlight is the toggle's graphic and so is visible while the tab is on. The label is
    // added after it and stays readable above it.
    engine::Image* on = WindowFactory::AddImage("on", box->transform(), {320, 100}, Color(0.95f, 0.65f, 0.15f, 1));
    on->SetRaycastTarget(false);
    WindowFactory::FollowTerm(WindowFactory::Label("label", box->transform(), {300, 90}, 40, "", {0, 0}), text);
    auto* t = box->gameObject()->AddComponent<engine::Toggle>();
    t->SetGraphic(on);
    t->SetGroup(group);
    t->SetIsOnWithoutNotify(false);
    *dot = equip_widgets::Dot(name + "Dot", box->transform(), {145, 38});
    return t;
}

void BuildEquipPage(engine::GameObject* page) {
    engine::Transform* t = page->transform();
    auto* w = page->AddComponent<EquipShopWindow>();
    w->myEquipTxt = WindowFactory::FollowTerm(WindowFactory::Label("myEquipTxt", t, {600, 80}, 50, "", {0, kTitleY}), "MY EQUIPMENT");
    w->ownNum = WindowFactory::Label("ownNum", t, {220, 70}, 40, "", {-410, kTitleY});

    engine::Image* own = WindowFactory::AddImage("ownToggle", t, {220, 80}, Color(0.3f, 0.35f, 0.45f, 1));
    own->rectTransform()->SetAnchoredPosition({410, kTitleY});
    w->ownToggle = own->gameObject()->AddComponent<engine::Toggle>();
    w->ownToggle->SetIsOnWithoutNotify(false);
    w->ownTxt = WindowFactory::FollowTerm(WindowFactory::Label("ownTxt", own->transform(), {210, 70}, 36, "", {0, 0}), "OWNED");

    // The group must exist before the tabs are made. They join it through SetGroup; in the
    // hierarchy they are children of the page, not of this object.
    auto* group = WindowFactory::AddRect("tabs", t, {1000, 100})->gameObject()->AddComponent<engine::ToggleGroup>();
    w->bowToggle = Tab("bowToggle", t, -330, "BOW", group, &w->bowDot);
    w->arrowToggle = Tab("arrowToggle", t, 0, "ARROW", group, &w->arrowDot);
    w->sightToggle = Tab("sightToggle", t, 330, "SIGHT", group, &w->sightDot);
    // The bow tab starts selected without a notification, so no handler runs while the page is
    // still being built.
    w->bowToggle->SetIsOnWithoutNotify(true);

    // The preview: a camera far beside the page drawing the shop layer into the texture the image shows.
    engine::GameObject* rig = engine::GameObject::Create("EquipPreview");
    // As a child of the page the rig is switched and destroyed with it.
    rig->transform()->SetParent(t, false);
    rig->transform()->SetLocalPosition(kRigAt);
    engine::GameObject* camGo = engine::GameObject::Create("equipCamera");
    camGo->transform()->SetParent(rig->transform(), false);
    camGo->transform()->SetLocalPosition({0, 10, 0});
    // An unturned camera looks along +z; the half turn makes it look along -z, where the
    // turntables stand. The bow's, at {0, -10, -420}, is thus 420 in front of the camera and 20
    // below it, well between the clip planes.
    camGo->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->SetFieldOfView(45);
    camera->nearClipPlane = 1;
    camera->farClipPlane = 3000;
    // The mask holds one bit per layer, hence the shift: a layer number of 8 would give 256.
    camera->cullingMask = 1 << engine::LayerMask::NameToLayer("shop1");
    camera->backgroundColor = Color(0.1f, 0.13f, 0.19f, 1);
    w->equipCamera = camera;
    // The texture is created and handed to the window here, as are the camera and the image; this
    // function does not connect the three.
    w->renderTex = std::make_shared<engine::RenderTexture>(kTextureW, kTextureH);
    w->renderTex->name = "equipRenderTex";
    auto* preview = engine::UI::CreateObject("preview", t)->gameObject()->AddComponent<engine::RawImage>();
    preview->rectTransform()->SetSizeDelta({kTextureW, kTextureH});
    preview->rectTransform()->SetAnchoredPosition({0, kPreviewY});
    preview->SetRaycastTarget(false);
    w->previewImage = preview;

    // The panels come last because they need the rig and the camera, and because later children
    // are drawn over the preview. Each comes back inactive, so the page itself shows none of them
    // yet.
    w->bowPanel = BuildPanel(w, t, EquipPanelMember::Bow(), rig->transform(), camera)->gameObject();
    w->arrowPanel = BuildPanel(w, t, EquipPanelMember::Arrow(), rig->transform(), camera)->gameObject();
    w->sightPanel = BuildPanel(w, t, EquipPanelMember::Sight(), rig->transform(), camera)->gameObject();
}

}  // namespace

// Only the builder is supplied; the page registers no handler for going back or for being shown
// again.
REGISTER_HOME_PAGE(Equip, {.build = BuildEquipPage, .onBack = nullptr, .showAgain = nullptr});
