// The Match page of the home screen: the pager of the campaign, LAN and arena cards with its arrows, the
// bonus and wheel buttons beside the chest row, the login, rate and AR buttons, and the chest panel.
#include <memory>
#include <string>

#include "duel/SingleEntry.h"
#include "engine/Localization.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UI.h"
#include "home/HomeGamePanel.h"
#include "home/HomeTemplate.h"
#include "rewards/CardsWindow.h"
#include "shell/HomePageContent.h"
#include "shell/WindowRegistry.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;

constexpr int kArenaCards = 6;
constexpr float kCardWidth = 760.0f;

const Color kCard(0.22f, 0.3f, 0.45f, 1);
const Color kAction(0.95f, 0.62f, 0.15f, 1);
const Color kQuiet(0.55f, 0.6f, 0.68f, 1);

// A button's label that keeps showing its term in the language of the moment.
engine::Button* Follow(engine::Button* button, const char* term) {
    if (engine::Transform* label = button ? button->transform()->GetChild(0) : nullptr)
        WindowFactory::FollowTerm(label->gameObject()->GetComponent<engine::Text>(), term);
    return button;
}

RectTransform* CardPage(Transform* content, const std::string& name) {
    RectTransform* r = engine::UI::CreateObject(name, content);
    r->SetAnchorMin({0, 0.5f});
    r->SetAnchorMax({0, 0.5f});
    r->SetSizeDelta({kCardWidth, 1000});
    r->gameObject()->AddComponent<engine::Image>()->SetColor(kCard);
    return r;
}

// The pager with its first two cards, its arrows and the buttons around it.
void BuildPager(engine::GameObject* page) {
    auto* pageRoot = static_cast<RectTransform*>(page->transform());
    auto* panel = page->AddComponent<HomeGamePanel>();
    RectTransform* view = WindowFactory::AddRect("pager", pageRoot, {1080, 1040});
    view->SetAnchoredPosition({0, 200});
    view->gameObject()->AddComponent<engine::Image>()->SetColor(Color(0, 0, 0, 0));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    RectTransform* content = engine::UI::CreateObject("cards", view);
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({kCardWidth, 1000});
    content->SetAnchoredPosition({0, 0});

    RectTransform* single = CardPage(content, "campaignCard");
    WindowFactory::TermLabel("campaignTitle", single, {700, 90}, 56, "CAMPAIGN", {0, 400});
    engine::Image* singlePicture = WindowFactory::AddImage("campaignImg", single, {560, 460});
    singlePicture->SetRaycastTarget(false);
    singlePicture->rectTransform()->SetAnchoredPosition({0, 60});
    WindowFactory::SetPicture(singlePicture, "ui/aim");
    Follow(WindowFactory::LabelledButton(
               "btnSingle", single, {420, 130}, panel, [panel] { panel->OnClickSingle(); }, "", {0, -330},
               kAction),
           "PLAY");

    RectTransform* lan = CardPage(content, "lanCard");
    WindowFactory::TermLabel("lanTitle", lan, {700, 90}, 56, "LAN DUEL", {0, 400});
    engine::Image* lanPicture = WindowFactory::AddImage("lanImg", lan, {460, 460});
    lanPicture->SetRaycastTarget(false);
    lanPicture->rectTransform()->SetAnchoredPosition({0, 60});
    WindowFactory::SetPicture(lanPicture, "ui/bow");
    Follow(WindowFactory::LabelledButton(
               "btnWIFI", lan, {420, 130}, panel, [panel] { panel->OnClickWIFI(); }, "", {0, -330}, kAction),
           "PLAY");

    // Arrows beside the pager for those who would rather not flick it.
    WindowFactory::LabelledButton(
        "btnPagePrev", pageRoot, {90, 160}, panel, [panel] { panel->TurnPage(-1); }, "<", {-490, 200},
        kQuiet);
    WindowFactory::LabelledButton(
        "btnPageNext", pageRoot, {90, 160}, panel, [panel] { panel->TurnPage(1); }, ">", {490, 200}, kQuiet);

    // The side buttons: bonus on the left, the wheel on the right.
    panel->leftPanel = WindowFactory::AddRect("leftPanel", pageRoot, {188, 188});
    panel->leftPanel->SetAnchorMin({0, 0.5f});
    panel->leftPanel->SetAnchorMax({0, 0.5f});
    panel->leftPanel->SetAnchoredPosition({94, -470});
    engine::Button* bonus = WindowFactory::LabelledButton(
        "btnBonus", panel->leftPanel, {170, 170}, panel, [panel] { panel->OnCliclAllBonus(); }, "", {0, 0},
        kQuiet);
    bonus->GetComponent<engine::Image>()->SetColor(Color::white());
    WindowFactory::SetPicture(bonus, "ui/chest");
    WindowFactory::TermLabel("bonusTxt", panel->leftPanel, {200, 50}, 30, "BONUS", {0, -120});
    panel->leftDot = HomeTemplate::AddDot("leftDot", panel->leftPanel, {70, 70}, &panel->leftDotTxt);

    panel->rightPanel = WindowFactory::AddRect("rightPanel", pageRoot, {188, 188});
    panel->rightPanel->SetAnchorMin({1, 0.5f});
    panel->rightPanel->SetAnchorMax({1, 0.5f});
    panel->rightPanel->SetAnchoredPosition({-94, -470});
    RectTransform* wheel = WindowFactory::AddStretched("rightObj", panel->rightPanel);
    panel->rightObj = wheel->gameObject();
    engine::Button* wheelButton = WindowFactory::LabelledButton(
        "btnWheel", wheel, {170, 170}, panel, [panel] { panel->OnClickLuckyWheel(); }, "", {0, 0}, kQuiet);
    wheelButton->GetComponent<engine::Image>()->SetColor(Color::white());
    WindowFactory::SetPicture(wheelButton, "ui/star");
    panel->New_rewardTime =
        WindowFactory::Label("New_rewardTime", wheel, {220, 50}, 28, "FREE WHEEL", {-40, -120});
    // Nearer the middle than the bonus badge: the wheel sits against the screen's right edge.
    panel->rightDot = HomeTemplate::AddDot("rightDot", wheel, {55, 70}, &panel->rightDotTxt);
    panel->freeObj =
        WindowFactory::TermLabel("freeObj", wheel, {120, 44}, 30, "FREE", {-70, 80})->gameObject();

    panel->btnConnect = Follow(WindowFactory::LabelledButton(
                                   "btnConnect", pageRoot, {420, 120}, panel,
                                   [panel] { panel->OnClickLogin(); }, "", {0, -470}, kAction),
                               "Login")
                            ->gameObject();
    // In the margin beside the arena cards, clear of the chest row below them.
    engine::Button* rate = WindowFactory::LabelledButton(
        "btnRate", pageRoot, {110, 110}, panel, [panel] { panel->OnClickRate(); }, "", {-470, -170}, kQuiet);
    rate->GetComponent<engine::Image>()->SetColor(Color::white());
    WindowFactory::SetPicture(rate, "ui/rate");
    WindowFactory::LabelledButton(
        "btnCloseRate", rate->transform(), {50, 50}, panel, [panel] { panel->OnClickCLoseRate(); }, "x",
        {45, 45}, kQuiet, 26);
    panel->btnRate = rate->gameObject();
    panel->btnRate->SetActive(false);
    panel->btnAR =
        WindowFactory::LabelledButton(
            "btnAR", pageRoot, {120, 120}, panel, [panel] { panel->OnClickAR(); }, "AR", {470, -170}, kQuiet)
            ->gameObject();
    panel->btnAR->SetActive(false);
}

// Arena cards `first` to `last`, in the pager after the cards before them; the last card sets up the pager.
void BuildArenaCards(engine::GameObject* page, int first, int last) {
    auto* panel = page->GetComponent<HomeGamePanel>();
    Transform* view = page->transform()->Find("pager");
    auto* content = view ? dynamic_cast<RectTransform*>(view->Find("cards")) : nullptr;
    if (!panel || !content) return;
    for (int i = first; i <= last; ++i)
        panel->pvpEntrys.push_back(SingleEntry::BuildCard(CardPage(content, "arena" + std::to_string(i)), i));
    if (last < kArenaCards) return;
    auto pageTemplate = std::make_shared<engine::GameObjectTemplate>(
        "MatchCard",
        [](engine::GameObject* go) {
            if (auto* r = dynamic_cast<RectTransform*>(go->transform())) r->SetSizeDelta({kCardWidth, 1000});
        },
        [](const std::string& n) { return engine::GameObject::CreateWith<RectTransform>(n, nullptr); });
    panel->page = view->gameObject()->AddComponent<UIPageView>();
    panel->page->SetContent(content);
    panel->page->SetVertical(false);
    panel->page->prefab = pageTemplate;
}

}  // namespace

// In parts: the page is made over the frames before Home enters at it.
REGISTER_HOME_PAGE(Match, {.build = nullptr,
                           .onBack = nullptr,
                           .showAgain = nullptr,
                           .parts = {BuildPager, [](engine::GameObject* page) { BuildArenaCards(page, 1, 3); },
                                     [](engine::GameObject* page) { BuildArenaCards(page, 4, kArenaCards); },
                                     [](engine::GameObject* page) { CardsWindow::Build(page->transform()); }}});
