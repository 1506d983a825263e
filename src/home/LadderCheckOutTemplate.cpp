// The template of the ladder check-out: the division reached (badge, name, bonus, the avatar and frame it
// unlocks, the result arrow), the own place, the chest panel with its bonus lines, last week's group and the
// buttons; and the template of the ladder chest window.
#include <string>

#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "home/LadderCheckOutWindow.h"
#include "home/LadderGroupList.h"
#include "home/LadderPackWindow.h"
#include "home/RankPageTemplate.h"
#include "shell/WindowRegistry.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;

const Color kBody(0.14f, 0.18f, 0.27f, 1);
const Color kClaim(0.25f, 0.7f, 0.3f, 1), kBlue(0.25f, 0.45f, 0.75f, 1), kOk(0.95f, 0.62f, 0.15f, 1);

// The term is looked up at the moment of the call, so a caption made with it holds the text of the
// language in use when the template is built.
std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

Text* Label(const std::string& name, Transform* parent, Vector2 size, int font, const std::string& text, Vector2 at) {
    return WindowFactory::Label(name, parent, size, font, text, at);
}

// An empty path leaves the image without a picture. Raycasts are switched off, so a picture laid
// over a button or a list takes no touches itself.
engine::Image* Picture(const std::string& name, Transform* parent, Vector2 size, Vector2 at, const std::string& path) {
    engine::Image* img = WindowFactory::AddImage(name, parent, size);
    if (!path.empty()) WindowFactory::SetPicture(img, path);
    img->rectTransform()->SetAnchoredPosition(at);
    img->SetRaycastTarget(false);
    return img;
}

// The amounts of a chest: the coins and cards of the normal or the shop layout, and the rare and legend
// cards, under `parent`; `bonusX` > 0 adds the bonus lines of the panel beside them.
void PackLayout(LadderPackView& v, Transform* parent, LadderPackPanel* panel) {
    v.pack = Picture("pack", parent, {260, 260}, {-260, 40}, "chest/ui_chest_3");
    // Both layouts lie on the same spot, so their texts would cover each other if both showed.
    // Nothing here hides either one; the view gets both objects in order to choose.
    RectTransform* normal = WindowFactory::AddRect("mormalBoxPanl", parent, {520, 300});
    normal->SetAnchoredPosition({150, 80});
    RectTransform* shop = WindowFactory::AddRect("shopBoxPanl", parent, {520, 300});
    shop->SetAnchoredPosition({150, 80});
    v.mormalBoxPanl = normal->gameObject();
    v.shopBoxPanl = shop->gameObject();
    v.coinNum = Label("coinNum", normal, {260, 60}, 40, "", {-90, 80});
    WindowFactory::SetLeadingPicture(v.coinNum, "ui/coin");
    v.cardsNum = Label("cardsNum", normal, {260, 60}, 40, "", {-90, 0});
    WindowFactory::SetLeadingPicture(v.cardsNum, "ui/cards");
    v.coinNumShop = Label("coinNumShop", shop, {260, 60}, 40, "", {-90, 80});
    WindowFactory::SetLeadingPicture(v.coinNumShop, "ui/coin");
    v.cardsNumShop = Label("cardsNumShop", shop, {260, 60}, 40, "", {-90, 0});
    WindowFactory::SetLeadingPicture(v.cardsNumShop, "ui/cards");
    // The rare and legend lines hang under `parent`, not under one of the two layouts, so
    // switching between normal and shop leaves them in view.
    Label("rareTitle", parent, {200, 50}, 32, T("Rare"), {40, -110})->SetColor(Color(0.4f, 0.7f, 1, 1));
    v.rareNum = Label("rareNum", parent, {140, 50}, 34, "", {170, -110});
    Label("epicTitle", parent, {200, 50}, 32, T("Legend"), {40, -170})->SetColor(Color(1, 0.6f, 0.2f, 1));
    v.epicNum = Label("epicNum", parent, {140, 50}, 34, "", {170, -170});
    // The chest window passes null and stops here with the plain amounts; only the check-out's
    // panel has bonus lines to fill.
    if (!panel) return;
    const Color bonus(0.55f, 0.95f, 0.45f, 1);
    // The bonus on the total exists twice, once in each layout, so it appears and vanishes with
    // the amounts it belongs to. The rare and legend bonuses need one line each, because their
    // amounts are outside the layouts.
    panel->ladder_normalTotalNum = Label("ladder_normalTotalNum", normal, {300, 50}, 28, "", {130, -60});
    panel->ladder_totalNum = Label("ladder_totalNum", shop, {300, 50}, 28, "", {130, -60});
    panel->ladder_rareNum = Label("ladder_rareNum", parent, {260, 50}, 28, "", {380, -110});
    panel->ladder_epicNum = Label("ladder_epicNum", parent, {260, 50}, 28, "", {380, -170});
    for (Text* line : {panel->ladder_normalTotalNum, panel->ladder_totalNum, panel->ladder_rareNum, panel->ladder_epicNum})
        line->SetColor(bonus);
}

void BuildCheckOut(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LadderCheckOutWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, Color(0, 0, 0, 0.65f));
    // Everything that must shrink on closing has to be a child of this body: the exit animation
    // scales and moves `bg` alone. The shade is its sibling and keeps covering the screen
    // meanwhile.
    engine::Image* body = WindowFactory::AddImage("bg", t, {1060, 1500}, kBody);
    w->bg = body->rectTransform();
    Transform* b = body->transform();
    Label("title", b, {900, 90}, 54, T("Weekly Ladder Result"), {0, 680});
    w->ladderIcon = Picture("ladderIcon", b, {220, 220}, {-300, 480}, "ladder/ladder_0");
    // The decorations "ladder_4" to "ladder_6" are made hidden. As children of the badge they
    // follow its position and scale, and each has its own object, so one can be switched on
    // without the others.
    for (int d = 4; d <= 6; ++d)
        Picture("ladder_" + std::to_string(d), w->ladderIcon->transform(), {240, 240}, {0, 0},
                "ladder/deco_" + std::to_string(d))
            ->gameObject()
            ->SetActive(false);
    w->ladderName = Label("ladderName", b, {460, 80}, 46, "", {120, 540});
    w->ladderIncome = Label("ladderIncome", b, {460, 60}, 38, "", {120, 470});
    w->ladderIncome->SetColor(Color(0.55f, 0.95f, 0.45f, 1));
    // Head and frame share the centre (-40, 360). The frame is 140 wide and the head 120, which
    // leaves a rim of 10 on each side; a change to one position needs the same change to the
    // other.
    w->ladderHead = Picture("ladderHead", b, {120, 120}, {-40, 360}, "head/head_16");
    w->ladderFrame = Picture("ladderFrame", b, {140, 140}, {-40, 360}, "head/head_frame_1");
    Label("unlockTxt", b, {360, 60}, 30, T("Unlocked"), {160, 360});
    // Both arrows stand on one spot because Init shows at most one of them: down for a drop, up
    // for a rise, none when the player stayed.
    w->up = Picture("up", b, {80, 80}, {-430, 480}, "ui/arrow_up")->rectTransform();
    w->down = Picture("down", b, {80, 80}, {-430, 480}, "ui/arrow_down")->rectTransform();
    w->ladderRank = Label("ladderRank", b, {800, 70}, 42, "", {0, 250});

    // The chest of the own place.
    RectTransform* box = WindowFactory::AddRect("boxPanel", b, {940, 560});
    box->SetAnchoredPosition({0, -60});
    box->gameObject()->AddComponent<engine::Image>()->SetColor(Color(0.2f, 0.25f, 0.36f, 1));
    auto* panel = box->gameObject()->AddComponent<LadderPackPanel>();
    // The panel is passed twice: first as the view that receives the amounts, then as the panel
    // that receives the bonus lines.
    PackLayout(*panel, box, panel);
    w->boxPanel = panel;

    // Last week's group.
    RectTransform* group = WindowFactory::AddRect("rankPanel", b, {1010, 700});
    // The group covers the chest's area: with centred pivots it spans -540 to 160 and the chest
    // -340 to 220. The window therefore shows one or the other. The buttons reach up to -595, so
    // they stay clear of both.
    group->SetAnchoredPosition({0, -190});
    RectTransform* view = WindowFactory::AddStretched("viewport", group);
    RectTransform* content = WindowFactory::ScrollList(view, "content", Color(0, 0, 0, 0.2f), false);
    auto* last = group->gameObject()->AddComponent<LadderLastPage>();
    last->root = content;
    // CreateCells clones this row under `root` for each place that has no row yet.
    last->cellTemplate = RankPageTemplate::RowTemplate(true, 3);
    // The markers are children of the same content as the rows, because PlaceMarkers moves them
    // between the rows by sibling index. Under another parent that index would mean nothing.
    auto marker = [&](const char* name, const char* term, Color c) {
        engine::Image* m = WindowFactory::AddImage(name, content, {1000, 60}, c);
        m->rectTransform()->SetAnchorMin({0.5f, 1});
        m->rectTransform()->SetAnchorMax({0.5f, 1});
        m->SetRaycastTarget(false);
        Label(std::string(name) + "Txt", m->transform(), {900, 56}, 32, T(term), {0, 0});
        return m->gameObject();
    };
    last->up = marker("up", "Promotion zone", Color(0.2f, 0.55f, 0.25f, 1));
    last->down = marker("down", "Relegation zone", Color(0.65f, 0.22f, 0.2f, 1));
    w->rankPanel = group->gameObject();

    w->btnRank = WindowFactory::LabelledButton("btnRank", b, {300, 110}, w, [w] { w->OnClickLastRank(); },
                                               T("Last Week"), {-320, -650}, kBlue, 36)->gameObject();
    w->btnBack = WindowFactory::LabelledButton("btnBack", b, {300, 110}, w, [w] { w->OnClickBack(); }, T("Chest"),
                                               {0, -650}, kBlue, 36)->gameObject();
    w->btnClaim = WindowFactory::LabelledButton("btnClaim", b, {300, 110}, w, [w] { w->OnClickClaim(); }, T("Claim"),
                                                {320, -650}, kClaim, 40)->gameObject();
    // OK stands where Claim does. Init shows Claim for a week with a chest and OK for a week
    // without, and a granted claim swaps the first for the second.
    w->btnOK = WindowFactory::LabelledButton("btnOK", b, {300, 110}, w, [w] { w->OnClickOK(); }, T("OK"),
                                             {320, -650}, kOk, 40)->gameObject();
    // Where the body shrinks to on closing: the Rank tab of Home.
    RectTransform* pos = WindowFactory::AddRect("rankPos", t, {10, 10});
    // Equal anchors pin the point to a share of the root, not to pixels: on a root of 1000 x 2000
    // it lies 900 from the left and 80 from the bottom. It belongs to the root, so it stays put
    // while the body shrinks towards it.
    pos->SetAnchorMin({0.9f, 0.04f});
    pos->SetAnchorMax({0.9f, 0.04f});
    w->rankPos = pos;
}

void BuildLadderPack(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LadderPackWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetFade(0.3f, 0.0f);
    w->SetInteractableByState();
    Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, Color(0, 0, 0, 0.6f));
    engine::Image* body = WindowFactory::AddImage("Bg", t, {940, 700}, kBody);
    w->Bg = body->rectTransform();
    Label("title", body->transform(), {800, 80}, 48, T("Ladder Chest"), {0, 290});
    RectTransform* inner = WindowFactory::AddRect("contents", body->transform(), {940, 500});
    inner->SetAnchoredPosition({0, 0});
    // Here the window itself is the view. This call also sets `w->pack`, so it has to come before
    // the animator is added to that picture.
    PackLayout(*w, inner, nullptr);
    w->boxAnim = w->pack->gameObject()->AddComponent<engine::Animator>();
    // The controller is made on the first build and shared by later ones, since a static local is
    // initialised once.
    static const auto controller = [] {
        auto c = std::make_shared<engine::RuntimeAnimatorController>("ladder_pack");
        c->AddState("PackInfo_anim", std::make_shared<engine::AnimationClip>("PackInfo_anim", 1.0f, true));
        c->SetDefaultState("PackInfo_anim");
        return c;
    }();
    w->boxAnim->SetRuntimeAnimatorController(controller);
    // The animator starts switched off, so the default state waits until something enables it.
    w->boxAnim->SetEnabled(false);
    WindowFactory::LabelledButton("btnClose", body->transform(), {300, 100}, w, [w] { w->OnClickClose(); }, T("OK"),
                                  {0, -290}, kOk, 40);
}

}  // namespace

// The build functions are local to this source file, so these registrations are what makes them
// reachable from outside.
REGISTER_WINDOW(LadderCheckOut, BuildCheckOut);
REGISTER_WINDOW(LadderPack, BuildLadderPack);
