#include "home/HomeTemplate.h"

#include <memory>
#include <string>

#include "duel/SingleEntry.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UI.h"
#include "home/HomeGamePanel.h"
#include "home/HomeWindow.h"
#include "rewards/CardsWindow.h"
#include "shell/HomePageContent.h"
#include "shell/WindowRegistry.h"

namespace HomeTemplate {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;

constexpr int kArenaCards = 6;
constexpr float kCardWidth = 760.0f;

const char* kPageNames[HomeWindow::kPages] = {"InboxPage", "EquipPage", "MatchPage", "ShopPage", "RankPage"};
const char* kToggleNames[HomeWindow::kPages] = {"InboxToggle", "EquipToggle", "MatchToggle", "ShopToggle",
                                                "RankToggle"};
const char* kTabTerms[HomeWindow::kPages] = {"Inbox", "Equip", "Match", "Shop", "Rank"};
const char* kTabPictures[HomeWindow::kPages] = {"ui/mail", "ui/bow", "ui/target", "ui/cart", "ui/trophy"};

const Color kCard(0.22f, 0.3f, 0.45f, 1);
const Color kAction(0.95f, 0.62f, 0.15f, 1);
const Color kQuiet(0.55f, 0.6f, 0.68f, 1);
const Color kDot(0.86f, 0.15f, 0.15f, 1);

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// A button's label that keeps showing its term in the language of the moment.
engine::Button* Follow(engine::Button* button, const char* term) {
    if (engine::Transform* label = button ? button->transform()->GetChild(0) : nullptr)
        WindowFactory::FollowTerm(label->gameObject()->GetComponent<engine::Text>(), term);
    return button;
}

// A red dot with its number, hidden until counted.
engine::GameObject* AddDot(const std::string& name, Transform* parent, Vector2 at, engine::Text** text) {
    engine::Image* dot = WindowFactory::AddImage(name, parent, {64, 64}, kDot);
    dot->SetRaycastTarget(false);
    dot->rectTransform()->SetAnchoredPosition(at);
    *text = WindowFactory::Label(name + "Txt", dot->transform(), {60, 60}, 34, "", {0, 0});
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

RectTransform* CardPage(Transform* content, const std::string& name) {
    RectTransform* r = engine::UI::CreateObject(name, content);
    r->SetAnchorMin({0, 0.5f});
    r->SetAnchorMax({0, 0.5f});
    r->SetSizeDelta({kCardWidth, 1000});
    r->gameObject()->AddComponent<engine::Image>()->SetColor(kCard);
    return r;
}

engine::CanvasGroup* AddFace(const std::string& name, Transform* card) {
    RectTransform* face = WindowFactory::AddStretched(name, card);
    return face->gameObject()->AddComponent<engine::CanvasGroup>();
}

void BuildArenaCard(RectTransform* card, HomeGamePanel* panel, int arena) {
    auto* entry = card->gameObject()->AddComponent<SingleEntry>();
    panel->pvpEntrys.push_back(entry);
    entry->imgBg = AddFace("imgBg", card);
    Transform* front = entry->imgBg->transform();
    entry->entryImg = WindowFactory::AddImage("entryImg", front, {660, 420}, Color(0.35f, 0.55f, 0.4f, 1));
    entry->entryImg->rectTransform()->SetAnchoredPosition({0, 200});
    entry->entryImg->SetRaycastTarget(false);
    WindowFactory::SetPicture(entry->entryImg, "arena/arena_" + std::to_string(arena));
    entry->sceneImg = WindowFactory::AddImage("sceneImg", front, {160, 110});
    entry->sceneImg->rectTransform()->SetAnchoredPosition({250, 360});
    entry->sceneImg->SetRaycastTarget(false);
    if (arena == 1) {
        // The first arena's corner shows which of its two scenes the player plays in.
        entry->oldTex = engine::Resources::Load<engine::Sprite>("arena/scene_old");
        entry->newTex = engine::Resources::Load<engine::Sprite>("arena/scene_new");
        entry->sceneImg->SetSprite(entry->newTex);
    } else {
        WindowFactory::SetPicture(entry->sceneImg, "arena/scene_" + std::to_string(arena));
    }
    entry->arenaName = WindowFactory::Label("arenaName", front, {700, 80}, 50, "", {0, 440});
    entry->Fee = WindowFactory::Label("Fee", front, {700, 70}, 40, T("ENTRY FEE:"), {0, -60});
    WindowFactory::SetLeadingPicture(entry->Prize = WindowFactory::Label("Prize", front, {700, 70}, 44, "", {0, -140}), "ui/coin");
    const bool hasVideo = arena <= 2;
    entry->self = Follow(WindowFactory::LabelledButton("btnDuel", front, {340, 120}, entry, [entry] { entry->OnClickSelf(); }, "", {hasVideo ? -180.0f : 0.0f, -270}, kAction), "DUEL");
    if (hasVideo) {
        entry->video = WindowFactory::LabelledButton("btnVideo", front, {340, 120}, entry, [entry] { entry->OnClickVideo(); }, T("Videon in loading"), {180, -270}, Color(0.3f, 0.65f, 0.35f, 1), 40, &entry->videoTxt);
        entry->video->SetInteractable(false);
    }
    Follow(WindowFactory::LabelledButton("btnLan", front, {300, 100}, entry, [entry] { entry->OnClickWIFI(); }, "", {-180, -410}, kQuiet), "LAN");
    Follow(WindowFactory::LabelledButton("btnReward", front, {300, 100}, entry, [entry] { entry->OnClickBtnReward(); }, "", {180, -410}, kQuiet), "Rewards");

    entry->rewardBg = AddFace("rewardBg", card);
    Transform* back = entry->rewardBg->transform();
    WindowFactory::TermLabel("rewardTitle", back, {700, 80}, 46, "Rewards", {0, 400});
    for (int i = 0; i < 3; ++i) {
        engine::Text* t = WindowFactory::Label("reward" + std::to_string(i + 1), back, {300, 80}, 44, "", {100, 250.0f - 110.0f * i});
        WindowFactory::SetLeadingPicture(t, "ui/chest");
        entry->rewardTxt.push_back(t);
    }
    entry->ladderBuff = WindowFactory::Label("ladder", back, {700, 80}, 34, "", {0, -120});
    entry->ladderBuff->gameObject()->SetActive(false);
    Follow(WindowFactory::LabelledButton("btnBack", back, {300, 110}, entry, [entry] { entry->OnClickBtnBack(); }, "", {0, -400}, kQuiet), "Back");
    entry->rewardBg->SetAlpha(0.0f);
    entry->rewardBg->SetInteractable(false);
    entry->rewardBg->gameObject()->SetActive(false);
}

void BuildMatchPage(RectTransform* pageRoot, HomeGamePanel* panel) {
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
    Follow(WindowFactory::LabelledButton("btnSingle", single, {420, 130}, panel, [panel] { panel->OnClickSingle(); }, "", {0, -330}, kAction), "PLAY");

    RectTransform* lan = CardPage(content, "lanCard");
    WindowFactory::TermLabel("lanTitle", lan, {700, 90}, 56, "LAN DUEL", {0, 400});
    engine::Image* lanPicture = WindowFactory::AddImage("lanImg", lan, {460, 460});
    lanPicture->SetRaycastTarget(false);
    lanPicture->rectTransform()->SetAnchoredPosition({0, 60});
    WindowFactory::SetPicture(lanPicture, "ui/bow");
    Follow(WindowFactory::LabelledButton("btnWIFI", lan, {420, 130}, panel, [panel] { panel->OnClickWIFI(); }, "", {0, -330}, kAction), "PLAY");

    for (int i = 1; i <= kArenaCards; ++i) BuildArenaCard(CardPage(content, "arena" + std::to_string(i)), panel, i);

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

    // Arrows beside the pager for those who would rather not flick it.
    WindowFactory::LabelledButton("btnPagePrev", pageRoot, {90, 160}, panel, [panel] { panel->TurnPage(-1); }, "<", {-490, 200}, kQuiet);
    WindowFactory::LabelledButton("btnPageNext", pageRoot, {90, 160}, panel, [panel] { panel->TurnPage(1); }, ">", {490, 200}, kQuiet);

    // The side buttons: bonus on the left, the wheel on the right.
    panel->leftPanel = WindowFactory::AddRect("leftPanel", pageRoot, {188, 188});
    panel->leftPanel->SetAnchorMin({0, 0.5f});
    panel->leftPanel->SetAnchorMax({0, 0.5f});
    panel->leftPanel->SetAnchoredPosition({94, -470});
    engine::Button* bonus = WindowFactory::LabelledButton("btnBonus", panel->leftPanel, {170, 170}, panel, [panel] { panel->OnCliclAllBonus(); }, "", {0, 0}, kQuiet);
    bonus->GetComponent<engine::Image>()->SetColor(Color::white());
    WindowFactory::SetPicture(bonus, "ui/chest");
    WindowFactory::TermLabel("bonusTxt", panel->leftPanel, {200, 50}, 30, "BONUS", {0, -120});
    panel->leftDot = AddDot("leftDot", panel->leftPanel, {70, 70}, &panel->leftDotTxt);

    panel->rightPanel = WindowFactory::AddRect("rightPanel", pageRoot, {188, 188});
    panel->rightPanel->SetAnchorMin({1, 0.5f});
    panel->rightPanel->SetAnchorMax({1, 0.5f});
    panel->rightPanel->SetAnchoredPosition({-94, -470});
    RectTransform* wheel = WindowFactory::AddStretched("rightObj", panel->rightPanel);
    panel->rightObj = wheel->gameObject();
    engine::Button* wheelButton = WindowFactory::LabelledButton("btnWheel", wheel, {170, 170}, panel, [panel] { panel->OnClickLuckyWheel(); }, "", {0, 0}, kQuiet);
    wheelButton->GetComponent<engine::Image>()->SetColor(Color::white());
    WindowFactory::SetPicture(wheelButton, "ui/star");
    panel->New_rewardTime = WindowFactory::Label("New_rewardTime", wheel, {220, 50}, 28, "FREE WHEEL", {-40, -120});
    // Nearer the middle than the bonus badge: the wheel sits against the screen's right edge.
    panel->rightDot = AddDot("rightDot", wheel, {55, 70}, &panel->rightDotTxt);
    panel->freeObj = WindowFactory::TermLabel("freeObj", wheel, {120, 44}, 30, "FREE", {-70, 80})->gameObject();

    panel->btnConnect = Follow(WindowFactory::LabelledButton("btnConnect", pageRoot, {420, 120}, panel, [panel] { panel->OnClickLogin(); }, "", {0, -470}, kAction), "Login")
                            ->gameObject();
    // In the margin beside the arena cards, clear of the chest row below them.
    engine::Button* rate = WindowFactory::LabelledButton("btnRate", pageRoot, {110, 110}, panel, [panel] { panel->OnClickRate(); }, "", {-470, -170}, kQuiet);
    rate->GetComponent<engine::Image>()->SetColor(Color::white());
    WindowFactory::SetPicture(rate, "ui/rate");
    WindowFactory::LabelledButton("btnCloseRate", rate->transform(), {50, 50}, panel, [panel] { panel->OnClickCLoseRate(); }, "x", {45, 45}, kQuiet, 26);
    panel->btnRate = rate->gameObject();
    panel->btnRate->SetActive(false);
    panel->btnAR = WindowFactory::LabelledButton("btnAR", pageRoot, {120, 120}, panel, [panel] { panel->OnClickAR(); }, "AR", {470, -170}, kQuiet)
                       ->gameObject();
    panel->btnAR->SetActive(false);
}

}  // namespace

void Build(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<HomeWindow>(root);
    w->SetFade(0.0f, 0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.13f, 0.17f, 0.26f, 1));

    RectTransform* area = WindowFactory::AddStretched("pages", t);
    area->SetOffsetMin({0, kTabRowHeight});
    area->SetOffsetMax({0, -kTopBarHeight});
    for (int i = 0; i < HomeWindow::kPages; ++i) {
        RectTransform* pageRoot = WindowFactory::AddStretched(kPageNames[i], area);
        w->pages[i] = pageRoot->gameObject();
        const auto page = static_cast<HomePageEnum>(i);
        if (page == HomePageEnum::Match) {
            auto* panel = pageRoot->gameObject()->AddComponent<HomeGamePanel>();
            BuildMatchPage(pageRoot, panel);
            CardsWindow::Build(pageRoot);
        } else if (const HomePageContent* content = HomePageContent::Of(page); content && content->build) {
            content->build(pageRoot->gameObject());
        } else {
            WindowFactory::TermLabel("titleTxt", pageRoot, {800, 120}, 60, kTabTerms[i], {0, 500});
        }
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
        box->rectTransform()->SetAnchoredPosition({-432.0f + 216.0f * i, 0});
        WindowFactory::SetPicture(box, kTabPictures[i]);
        engine::Image* on = WindowFactory::AddImage("on", box->transform(), {210, 160}, kAction);
        WindowFactory::SetPicture(on, "ui/frame");
        on->SetRaycastTarget(false);
        auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
        toggle->SetGraphic(on);
        toggle->SetIsOnWithoutNotify(i == static_cast<int>(HomePageEnum::Match));
        toggle->SetGroup(group);
        const auto page = static_cast<HomePageEnum>(i);
        toggle->onValueChanged.AddListener(w, [w, page](bool isOn) { w->OnTab(page, isOn); });
        w->toggles[i] = toggle;
        WindowFactory::TermLabel("tabTxt", box->transform(), {200, 40}, 26, kTabTerms[i], {0, -58});
        if (page != HomePageEnum::Match) w->imgs.push_back(box);
    }
    w->InboxDot = AddDot("InboxDot", w->toggles[0]->transform(), {75, 55}, &w->InboxDotTxt);
    w->EquipDot = AddDot("EquipDot", w->toggles[1]->transform(), {75, 55}, &w->EquipDotTxt);
}

}  // namespace HomeTemplate
