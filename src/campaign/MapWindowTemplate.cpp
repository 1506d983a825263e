// The map's template: the scroll list with its level-button template and the star bar with its boxes.
#include "campaign/MapWindow.h"

#include <memory>
#include <string>
#include <tuple>

#include "campaign/SingleLevel.h"
#include "engine/Resources.h"
#include "engine/ui/Mask.h"
#include "shell/ProjectConst.h"
#include "shell/WindowRegistry.h"

namespace {

// Sets both the bar's size and the first spacing of the boxes. InitStarProgress reads the width
// from the bar itself and so follows a change made here.
constexpr float kBarWidth = 700.0f;

std::shared_ptr<engine::Sprite> MapSprite(const std::string& name) {
    return engine::Resources::Load<engine::Sprite>("map/" + name);
}

// Builds one level tile on an object made by the map's button template. Children are drawn in the
// order they are added, so the order of the calls below decides what covers what.
void BuildLevelButton(engine::GameObject* rootObject, const std::shared_ptr<engine::Sprite>& normal,
                      const std::shared_ptr<engine::Sprite>& special) {
    engine::Transform* t = rootObject->transform();
    // Anchored to the top centre of the path, so a tile's position is counted downwards from the
    // path's upper edge.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->SetAnchorMin({0.5f, 1.0f});
        rt->SetAnchorMax({0.5f, 1.0f});
        rt->SetSizeDelta({160, 160});
    }
    auto* image = rootObject->AddComponent<engine::Image>();
    image->SetSprite(normal);
    auto* button = rootObject->AddComponent<engine::Button>();
    auto* level = rootObject->AddComponent<SingleLevel>();
    // The captured component sits on the same object as the button, so both go away together.
    button->onClick.AddListener(level, [level] { level->OnClickSelf(); });
    level->special = special;
    // Covers start hidden, so a new tile shows no state until one is set. They take no touches,
    // which leaves the tile's own image as the target for its button.
    auto cover = [t](const char* name, const engine::Color& color) {
        engine::Image* img = WindowFactory::AddImage(name, t, {160, 160}, color);
        img->SetRaycastTarget(false);
        img->gameObject()->SetActive(false);
        return img->gameObject();
    };
    // The current level's glow lies under its number; the locks lie over it.
    level->current = cover("current", engine::Color(1, 0.85f, 0.2f, 0.6f));
    level->levelTxt = WindowFactory::AddText("levelTxt", t, {150, 80}, 48);
    level->locked = cover("locked", engine::Color(0.2f, 0.2f, 0.2f, 0.85f));
    level->locked->GetComponent<engine::Image>()->SetSprite(normal);
    level->videoLocked = cover("videoLocked", engine::Color(0.3f, 0.5f, 0.9f, 0.85f));
    level->videoLocked->GetComponent<engine::Image>()->SetSprite(normal);
    // What each cover says, over it: the cover itself takes the level's shape.
    for (auto [cover, picture, side] : {std::tuple{level->locked, "ui/lock", 99.0f},
                                        std::tuple{level->videoLocked, "ui/video_symbol", 96.0f}}) {
        // The sign is a child of its cover, so it appears and disappears with it and needs no
        // field of its own.
        engine::Image* sign = WindowFactory::AddImage("sign", cover->transform(), {side, side});
        sign->SetRaycastTarget(false);
        WindowFactory::SetPicture(sign, picture);
    }
    engine::GameObject** stars[3] = {&level->star1, &level->star2, &level->star3};
    // The stars are 44 wide and stand at -50, 0 and 50, which leaves a gap of 6. Centred at -70
    // they reach from -48 to -92, across the tile's edge at -80.
    for (int i = 0; i < 3; ++i) {
        engine::Image* s = WindowFactory::AddImage("star" + std::to_string(i + 1), t, {44, 44},
                                                   engine::Color(1, 0.9f, 0.1f, 1));
        s->SetRaycastTarget(false);
        WindowFactory::SetPicture(s, "ui/star");
        // Over the tile's lower edge: the map opens with the newest level 100 under the star bar, and the
        // stars of the level before it must lie wholly above the view then, not half under the bar.
        s->rectTransform()->SetAnchoredPosition({-50.0f + 50.0f * i, -70.0f});
        s->gameObject()->SetActive(false);
        *stars[i] = s->gameObject();
    }
}

// Builds the window's tree and fills the fields that the star bar code later paints. The
// background, the path and the bar are added in that order, so the bar is drawn last.
void BuildMap(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<MapWindow>(rootObject);
    w->SetFade(0.6f, 0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = rootObject->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.16f, 0.3f, 0.2f, 1));

    // The level path.
    engine::RectTransform* view = WindowFactory::AddStretched("scroll", t);
    // The lobby's top bar lies over the map's top: the star bar and the path start below it.
    view->SetOffsetMax({0, -320 - ProjectConst::LobbyBarHeight});
    // Fully transparent, but still a target for touches, so a drag that starts between two tiles
    // also scrolls the path.
    view->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    // Cuts the tiles off at the edge of the view; without it they would scroll on underneath the
    // star bar.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    w->scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    w->scroll->SetHorizontal(false);
    w->scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    w->root = engine::UI::CreateObject("root", view);
    // Stretched over the view's width and hung from its top edge, so added height grows downwards.
    // A width of 0 in the size then means as wide as the view.
    w->root->SetAnchorMin({0, 1});
    w->root->SetAnchorMax({1, 1});
    w->root->SetPivot({0.5f, 1});
    // One margin above, one below and a step between neighbouring levels: 10 levels need nine
    // steps. MaxLevel is read here, so it must hold its value when the window is built.
    w->root->SetSizeDelta({0, 2 * MapWindow::kPathTop + MapWindow::kPathStep * (w->MaxLevel - 1)});
    w->root->SetAnchoredPosition({0, 0});
    w->scroll->SetContent(w->root);
    // Loaded once and captured by the template's builder, so the tiles share both pictures and the
    // template keeps them alive.
    auto normal = MapSprite("map_level");
    auto special = MapSprite("map_level_special");
    w->buttonTemplate = std::make_shared<engine::GameObjectTemplate>(
        "SingleLevel", [normal, special](engine::GameObject* go) { BuildLevelButton(go, normal, special); },
        [](const std::string& name) {
            // Created with a RectTransform from the start, because BuildLevelButton leaves out
            // anchors and size when it finds a plain Transform.
            return engine::GameObject::CreateWith<engine::RectTransform>(name, nullptr);
        });

    // The star bar and its boxes.
    engine::RectTransform* top = WindowFactory::AddRect("top", t, {1080, 320});
    // Hangs from the window's top edge, just below the lobby bar. Its height of 320 is also the
    // 320 in the scroll view's offset, so the two must change together.
    top->SetAnchorMin({0.5f, 1});
    top->SetAnchorMax({0.5f, 1});
    top->SetPivot({0.5f, 1});
    top->SetAnchoredPosition({0, -ProjectConst::LobbyBarHeight});
    engine::Button* back = WindowFactory::AddButton("btnBack", top, {120, 120}, w, [w] { w->OnClickBack(); });
    WindowFactory::SetPicture(back, "ui/back");
    back->rectTransform()->SetAnchoredPosition({-460, 80});
    w->starNum = WindowFactory::AddText("starNum", top, {300, 80}, 44);
    w->starNum->rectTransform()->SetAnchoredPosition({0, 90});
    w->progressBar =
        WindowFactory::AddImage("progressBar", top, {kBarWidth, 40}, engine::Color(1, 0.8f, 0.2f, 1));
    // Only a filled image shows its fill amount, which is what InitStarProgress animates; filling
    // from the left matches the boxes, whose places are counted from the left too.
    w->progressBar->SetType(engine::Image::Type::Filled);
    w->progressBar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    w->progressBar->SetFillOrigin(engine::Image::Left);
    w->progressBar->SetFillAmount(0.0f);
    w->progressBar->rectTransform()->SetAnchoredPosition({0, -60});
    engine::Button** boxes[3] = {&w->box1, &w->box2, &w->box3};
    engine::Text** nums[3] = {&w->num1, &w->num2, &w->num3};
    engine::Image** imgs[3] = {&w->img1, &w->img2, &w->img3};
    // The order must follow the boxes: entry i becomes the click of box i + 1, and that handler
    // reads the matching level field.
    void (MapWindow::*const kClaims[3])() = {&MapWindow::OnClickBox1, &MapWindow::OnClickBox2,
                                             &MapWindow::OnClickBox3};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Copied into a local that the click captures by value, since the table is gone once this
        // function returns.
        void (MapWindow::*claim)() = kClaims[i];
        engine::Button* box = WindowFactory::AddButton("box" + n, w->progressBar->rectTransform(), {120, 120},
                                                       w, [w, claim] { (w->*claim)(); });
        // The button's own image is invisible and only catches touches. The chest that is seen is
        // the child image, which PaintBox swaps and grays.
        box->GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
        // Anchored to the left end of the bar, so x is the distance along it and InitStarProgress
        // can set a share of the width directly.
        box->rectTransform()->SetAnchorMin({0, 0.5f});
        box->rectTransform()->SetAnchorMax({0, 0.5f});
        // Thirds of the bar, at about 233, 467 and 700. Boxes 1 and 2 are moved when the bar is
        // painted, while box 3 keeps this place at the end.
        box->rectTransform()->SetAnchoredPosition({kBarWidth * (i + 1) / 3.0f, 0});
        *boxes[i] = box;
        *imgs[i] = WindowFactory::AddImage("img" + n, box->transform(), {110, 110});
        (*imgs[i])->SetRaycastTarget(false);
        (*imgs[i])->SetSprite(MapSprite("box_closed_1"));
        *nums[i] = WindowFactory::AddText("num" + n, box->transform(), {120, 50}, 34);
        (*nums[i])->rectTransform()->SetAnchoredPosition({0, -85});
    }
    // Filled in order of quality, because PaintBox takes entry q - 1: quality 4 is entry 3 in both
    // lists.
    for (int q = 1; q <= 4; ++q) {
        w->sps.push_back(MapSprite("box_closed_" + std::to_string(q)));
        w->spsOpen.push_back(MapSprite("box_open_" + std::to_string(q)));
    }
}

}  // namespace

REGISTER_WINDOW(Map, BuildMap);
