/*
 * Builds the reveal's cards as object trees in code and wires the parts into the components'
 * fields. MakeBigCard picks a builder by id, and the coin and cash builders share CurrencyCard;
 * MakeSmallCard and MakeMarker serve the grid. Each card builder adds the component, copies the
 * card into data and attaches the pieces, while texts and visibility that depend on the item are
 * left to the component's Start. The counters and the bar's animator are found later with
 * GetComponent, so they must sit on the same objects as the text or image they drive.
 */
#include "rewards/OpenBoxCardTemplates.h"

#include <algorithm>
#include <string>

#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxCashPanel.h"
#include "rewards/OpenBoxCoinPanel.h"
#include "rewards/OpenBoxEquipPanel.h"
#include "shell/NumberChange.h"
#include "shell/ProgressChange.h"
#include "shell/UICoinAnimation.h"
#include "shell/WindowRegistry.h"

namespace OpenBoxCardTemplates {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Indexed by quality minus 1, in the same green, blue, yellow, red order as the names and slots in
// MakeSmallCard.
const Color kQualityColours[4] = {
    Color(0.30f, 0.70f, 0.30f), Color(0.25f, 0.50f, 0.90f), Color(0.95f, 0.75f, 0.20f), Color(0.85f, 0.25f, 0.25f)};

// Makes a part that starts hidden and takes no raycasts, so it can't swallow a tap; the card's
// component shows it when its moment comes.
GameObject* Glow(const char* name, engine::Transform* parent, Vector2 size, Color colour) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, colour);
    image->SetRaycastTarget(false);
    image->gameObject()->SetActive(false);
    return image->gameObject();
}

RectTransform* CardRoot(const char* name, RectTransform* parent, Vector2 size) {
    RectTransform* rt = WindowFactory::AddRect(name, parent, size);
    // OpenBoxBigCard looks for this group to fade the whole card as it leaves; without it the fade
    // tween is skipped.
    rt->gameObject()->AddComponent<engine::CanvasGroup>();
    return rt;
}

GameObject* MakeEquip(RectTransform* parent, const OpenBoxOneCard& card) {
    RectTransform* rt = CardRoot("equipCard", parent, {560, 720});
    engine::Transform* t = rt;
    auto* panel = rt->gameObject()->AddComponent<OpenBoxEquipPanel>();
    panel->data = card;
    panel->yellowPar = Glow("yellowPar", t, {600, 760}, Color(1, 0.85f, 0.2f, 0.25f));
    panel->redPar = Glow("redPar", t, {600, 760}, Color(1, 0.3f, 0.2f, 0.25f));
    panel->blueLight = Glow("blueLight", t, {580, 740}, Color(0.3f, 0.55f, 1, 0.3f));
    panel->yellowLight = Glow("yellowLight", t, {580, 740}, Color(1, 0.85f, 0.2f, 0.3f));
    panel->redLight = Glow("redLight", t, {580, 740}, Color(1, 0.3f, 0.2f, 0.3f));
    // Quality q ends up at bgs[q - 1], which is how the panel's Start looks it up, so the load
    // order matters.
    for (int q = 1; q <= 4; ++q)
        panel->bgs.push_back(engine::Resources::Load<engine::Sprite>("quality/bg_" + std::to_string(q)));
    panel->equipBg = WindowFactory::AddImage("equipBg", t, {460, 460});
    panel->equipBg->rectTransform()->SetAnchoredPosition({0, 90});
    panel->equipBg->SetRaycastTarget(false);
    panel->equip = WindowFactory::AddImage("equip", panel->equipBg->transform(), {380, 380});
    panel->equip->SetRaycastTarget(false);
    panel->firstUnlock = Glow("firstUnlock", t, {160, 60}, Color(0.95f, 0.3f, 0.3f));
    static_cast<RectTransform*>(panel->firstUnlock->transform())->SetAnchoredPosition({170, 300});
    WindowFactory::Label("newTxt", panel->firstUnlock->transform(), {160, 60}, 34, "", {0, 0})->SetText("NEW");
    panel->nameTxt = WindowFactory::Label("nameTxt", t, {540, 70}, 44, "", {0, 350});
    panel->levelTxt = WindowFactory::Label("levelTxt", t, {200, 60}, 36, "", {-170, -180});
    panel->numTxt = WindowFactory::Label("numTxt", t, {200, 60}, 44, "", {170, -180});
    engine::Image* frame = WindowFactory::AddImage("expFrame", t, {500, 56}, Color(0.1f, 0.1f, 0.15f));
    frame->rectTransform()->SetAnchoredPosition({0, -260});
    frame->SetRaycastTarget(false);
    panel->progress = WindowFactory::AddImage("progress", frame->transform(), {490, 46}, Color(0.3f, 0.8f, 0.35f));
    panel->progress->SetType(engine::Image::Type::Filled);
    panel->progress->SetRaycastTarget(false);
    panel->progress->gameObject()->AddComponent<ProgressChange>();
    panel->expTxt = WindowFactory::Label("expTxt", frame->transform(), {490, 50}, 34, "", {0, 0});
    panel->expTxt->gameObject()->AddComponent<NumberChange>();
    panel->upAbleLight = Glow("upAbleLight", t, {90, 90}, Color(0.4f, 1, 0.4f, 0.4f));
    static_cast<RectTransform*>(panel->upAbleLight->transform())->SetAnchoredPosition({240, -260});
    // Shares its position with upAbleLight, whose 90-unit square leaves a 10-unit rim around this
    // 70-unit one.
    panel->upAble = Glow("upAble", t, {70, 70}, Color(0.3f, 0.85f, 0.3f));
    static_cast<RectTransform*>(panel->upAble->transform())->SetAnchoredPosition({240, -260});
    WindowFactory::Label("upTxt", panel->upAble->transform(), {70, 70}, 44, "", {0, 0})->SetText("^");
    return rt->gameObject();
}

// The parts the coin and the cash cards share: the currency's picture, the name, the amount and the total.
template <class Panel>
Panel* CurrencyCard(RectTransform* parent, const OpenBoxOneCard& card, const std::string& currency,
                    engine::Image*& pic, engine::Image*& total) {
    // Panel decides the behaviour and currency names the objects and the picture, so "coin" gives
    // coinCard, coinPic and ui/coin. The picture and the total's bar go back through the reference
    // parameters because the coin card needs them as the ends of its flight.
    RectTransform* rt = CardRoot((currency + "Card").c_str(), parent, {560, 620});
    auto* panel = rt->gameObject()->AddComponent<Panel>();
    panel->data = card;
    pic = WindowFactory::AddImage(currency + "Pic", rt, {320, 320});
    WindowFactory::SetPicture(pic, "ui/" + currency);
    pic->rectTransform()->SetAnchoredPosition({0, 110});
    pic->SetRaycastTarget(false);
    panel->nameTxt = WindowFactory::Label("nameTxt", rt, {540, 70}, 44, "", {0, 330});
    panel->numTxt = WindowFactory::Label("numTxt", rt, {540, 80}, 60, "", {0, -110});
    total = WindowFactory::AddImage("totalBg", rt, {420, 70}, Color(0.1f, 0.1f, 0.15f));
    total->rectTransform()->SetAnchoredPosition({0, -230});
    total->SetRaycastTarget(false);
    panel->totalTxt = WindowFactory::Label("totalTxt", total->transform(), {400, 64}, 40, "", {0, 0});
    // The template keyword is required because the type of panel depends on Panel.
    panel->totalTxt->gameObject()->template AddComponent<NumberChange>();
    return panel;
}

GameObject* MakeCoin(RectTransform* parent, const OpenBoxOneCard& card) {
    engine::Image* pic = nullptr;
    engine::Image* total = nullptr;
    auto* panel = CurrencyCard<OpenBoxCoinPanel>(parent, card, "coin", pic, total);
    // The coins fly from the picture to the bar behind the total.
    panel->SpawnPos = pic->rectTransform();
    panel->DstPosCoin = total->rectTransform();
    panel->coinSprite = engine::Resources::Load<engine::Sprite>("ui/coin");
    RectTransform* fly = WindowFactory::AddStretched("coinFly", static_cast<RectTransform*>(panel->transform()));
    panel->anim = UICoinAnimation::AddTo(fly, {90, 90});
    // Stays inactive until Fly turns it on, 0.7 s after the card's Start.
    fly->gameObject()->SetActive(false);
    return panel->gameObject();
}

GameObject* MakeCash(RectTransform* parent, const OpenBoxOneCard& card) {
    engine::Image* pic = nullptr;
    engine::Image* total = nullptr;
    // The cash card has no flight, so both images are taken only to satisfy the call and then
    // dropped.
    return CurrencyCard<OpenBoxCashPanel>(parent, card, "cash", pic, total)->gameObject();
}

}  // namespace

GameObject* MakeBigCard(RectTransform* parent, const OpenBoxOneCard& card) {
    if (card.id == 800) return MakeCoin(parent, card);
    if (card.id == 900) return MakeCash(parent, card);
    return MakeEquip(parent, card);
}

OpenBoxCard* MakeSmallCard(RectTransform* parent, const OpenBoxOneCard& card) {
    RectTransform* rt = WindowFactory::AddRect("smallCard", parent, {kSmallSize, kSmallSize});
    auto* small = rt->gameObject()->AddComponent<OpenBoxCard>();
    small->data = card;
    small->bg = WindowFactory::AddImage("bg", rt, {kSmallSize, kSmallSize}, Color(0.2f, 0.2f, 0.25f));
    small->bg->SetRaycastTarget(false);
    const char* names[4] = {"green", "blue", "yellow", "red"};
    // Addresses of the four fields, so one loop can fill them; each frame stays hidden until Start
    // picks one by quality.
    engine::GameObject** slots[4] = {&small->green, &small->blue, &small->yellow, &small->red};
    for (int q = 0; q < 4; ++q) {
        engine::Image* frame = WindowFactory::AddImage(names[q], rt, {kSmallSize, kSmallSize}, kQualityColours[q]);
        frame->SetRaycastTarget(false);
        frame->gameObject()->SetActive(false);
        *slots[q] = frame->gameObject();
    }
    small->img = WindowFactory::AddImage("img", rt, {150, 150});
    small->img->SetRaycastTarget(false);
    small->img->rectTransform()->SetAnchoredPosition({0, 15});
    // OpenBoxCard::Start skips ids 800 and 900, so their picture is set here, and no quality frame
    // covers the dark bg.
    if (card.id == 800) WindowFactory::SetPicture(small->img, "ui/coin");
    if (card.id == 900) WindowFactory::SetPicture(small->img, "ui/cash");
    small->num = WindowFactory::Label("num", rt, {kSmallSize, 50}, 34, "", {0, -70});
    small->eff = Glow("eff", rt, {kSmallSize + 20, kSmallSize + 20}, Color(1, 1, 0.7f, 0.12f));
    // Moved behind its siblings: at 220 units against the card's 200 it shows as a 10-unit rim.
    small->eff->transform()->SetSiblingIndex(0);
    return small;
}

GameObject* MakeMarker(RectTransform* parent, int index, int total) {
    constexpr int kPerRow = 4;
    const int row = index / kPerRow;
    // The last row may be short and is centred on its own count. For index 5 of 6: row 1, inRow 2,
    // x = (1 - 0.5) * 230 = 115 and y = 250 - 230 = 20. Index 0 sits in a full row, so x = -1.5 *
    // 230 = -345.
    const int inRow = std::min(kPerRow, total - row * kPerRow);
    const float x = (index % kPerRow - (inRow - 1) * 0.5f) * kCell;
    const float y = 250.0f - row * kCell;
    RectTransform* rt = WindowFactory::AddRect("pos" + std::to_string(index), parent, {kSmallSize, kSmallSize});
    rt->SetAnchoredPosition({x, y});
    return rt->gameObject();
}

}  // namespace OpenBoxCardTemplates
