// The template of the Rank page of the home screen: the three tabs with their captions, the countdown line,
// the national and global board pages (this week's list, last week's list, the rules with the prizes, the
// loading mark) and the ladder tab (the division header with every division's bonus, this week's group with
// its markers and the own line, the locked view and the rules), and the row templates of both.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "home/LadderGroupList.h"
#include "home/RankBoardList.h"
#include "home/RankCell.h"
#include "home/RankNationalPage.h"
#include "home/RankPage.h"
#include "home/RankPageTemplate.h"
#include "home/RankWindow.h"
#include "shell/HomePageContent.h"
#include "shell/WindowRegistry.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::Vector2;

// Heights are centres measured from the middle of the page, upwards positive. The tabs (100 high)
// span 740 to 640, the countdown (60) 640 to 580 and the header buttons (90) 580 to 490, just
// above the list's top at 470. The own line (130) starts at -585, 25 below the list's end, so
// changing one value usually means moving its neighbours.
constexpr float kTabsY = 690, kCountdownY = 610, kHeaderY = 535;
constexpr float kListTop = 470, kListBottom = -560, kOwnY = -650;
constexpr float kRowW = 1000, kRowH = 150;

const Color kPanel(0.14f, 0.18f, 0.27f, 1);
// Board rows take the colour of their template index; the last entry also colours the ladder rows.
const Color kRowColors[4] = {{0.62f, 0.5f, 0.16f, 1}, {0.45f, 0.5f, 0.58f, 1}, {0.5f, 0.33f, 0.2f, 1},
                             {0.2f, 0.26f, 0.38f, 1}};
const Color kTabOff(0.22f, 0.27f, 0.36f, 1), kTabOn(0.95f, 0.65f, 0.15f, 1);
const Color kButton(0.25f, 0.45f, 0.75f, 1);

// The term is translated at the moment of the call, so the labels below receive finished text and
// not the term.
std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

Text* Label(const std::string& name, Transform* parent, Vector2 size, int font, const std::string& text, Vector2 at,
            engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter) {
    return WindowFactory::Label(name, parent, size, font, text, at, anchor);
}

// An empty path leaves the image without a picture, as for a row's flag, which depends on the
// player. Pictures ignore taps so that they do not block the button of the row they lie on.
engine::Image* Picture(const std::string& name, Transform* parent, Vector2 size, Vector2 at, const std::string& path) {
    engine::Image* img = WindowFactory::AddImage(name, parent, size);
    if (!path.empty()) WindowFactory::SetPicture(img, path);
    img->rectTransform()->SetAnchoredPosition(at);
    img->SetRaycastTarget(false);
    return img;
}

RectTransform* Area(const std::string& name, Transform* parent, Vector2 size, Vector2 at) {
    RectTransform* r = WindowFactory::AddRect(name, parent, size);
    r->SetAnchoredPosition(at);
    return r;
}

}  // namespace

namespace RankPageTemplate {

// Fills an empty root with one row. The root must already have a RectTransform, which the cast
// below relies on and RowTemplate provides. For a board row `templateIndex` has to be 0 to 3,
// since it indexes the row colours.
void BuildRow(engine::GameObject* root, bool ladder, int templateIndex) {
    auto* rt = static_cast<RectTransform*>(root->transform());
    // Anchoring to the top centre makes the row's position count from the top edge of its parent,
    // however tall that parent becomes.
    rt->SetAnchorMin({0.5f, 1});
    rt->SetAnchorMax({0.5f, 1});
    rt->SetSizeDelta({kRowW, kRowH});
    auto* bg = root->AddComponent<engine::Image>();
    bg->SetColor(kRowColors[ladder ? 3 : templateIndex]);
    // Both kinds are held as a RankCell, so the shared fields are wired once below; LadderCell
    // adds only the chest.
    RankCell* cell = ladder ? root->AddComponent<LadderCell>() : root->AddComponent<RankCell>();
    root->AddComponent<engine::Button>()->onClick.AddListener(cell, [cell] { cell->OnClickSelf(); });
    cell->rank = Label("rank", rt, {110, 100}, 48, "", {-435, 0});
    cell->head = Picture("head", rt, {110, 110}, {-320, 0}, "head/head_1");
    // The frame has the same centre as the avatar and is 16 units larger, which leaves a border of
    // 8 on every side.
    cell->headFrame = Picture("headFrame", rt, {126, 126}, {-320, 0}, "head/head_frame_1");
    cell->flag = Picture("flag", rt, {72, 48}, {-215, 0}, "");
    cell->playerName = Label("playerName", rt, {400, 70}, 40, "", {40, 22}, engine::TextAnchor::MiddleLeft);
    cell->coin = Label("coin", rt, {400, 60}, 34, "", {40, -32}, engine::TextAnchor::MiddleLeft);
    cell->coin->SetColor(Color(1, 0.85f, 0.3f, 1));
    if (ladder) {
        // The cast is valid because the same `ladder` flag chose LadderCell above.
        auto* chest = static_cast<LadderCell*>(cell);
        engine::Button* box = WindowFactory::AddButton("boxImg", rt, {120, 120}, chest, [chest] { chest->OnClickBox(); });
        // The chest covers x 360 to 480, inside the row's right edge at 500 and clear of the name,
        // which ends at 240.
        box->rectTransform()->SetAnchoredPosition({420, 0});
        chest->boxImg = box->GetComponent<engine::Image>();
    }
    // Stored inactive: the list activates a row once its record is set.
    root->SetActive(false);
}

// Board templates are named "RankCell1" to "RankCell4" for indexes 0 to 3. The build function
// captures its arguments by value because the template outlives this call and builds rows later.
// Roots are created without a parent.
std::shared_ptr<engine::GameObjectTemplate> RowTemplate(bool ladder, int templateIndex) {
    const std::string name = ladder ? "LadderCell" : "RankCell" + std::to_string(templateIndex + 1);
    return std::make_shared<engine::GameObjectTemplate>(
        name, [ladder, templateIndex](engine::GameObject* root) { BuildRow(root, ladder, templateIndex); },
        [](const std::string& n) { return engine::GameObject::CreateWith<RectTransform>(n, nullptr); });
}

}  // namespace RankPageTemplate

namespace {

// A vertical scrolling list between kListTop and kListBottom; returns the content.
RectTransform* ScrollList(Transform* parent) {
    // The height is 470 + 560 = 1030 and the centre lies at -45. The view is 40 wider than a row,
    // which leaves 20 on each side.
    const float h = kListTop - kListBottom;
    RectTransform* view = Area("viewport", parent, {kRowW + 40, h}, {0, (kListTop + kListBottom) * 0.5f});
    return WindowFactory::ScrollList(view, "content", Color(0, 0, 0, 0.2f), false);
}

// The player's own line under a list.
void OwnLine(Transform* parent, Text** rank, Text** name, Text** coin) {
    // The three labels start empty and are handed back through the pointers, so the list that owns
    // the line can fill them.
    engine::Image* line = WindowFactory::AddImage("myLine", parent, {kRowW, 130}, Color(0.3f, 0.4f, 0.2f, 1));
    line->rectTransform()->SetAnchoredPosition({0, kOwnY});
    Transform* l = line->transform();
    *rank = Label("myRank", l, {160, 100}, 44, "", {-400, 0});
    *name = Label("myName", l, {420, 70}, 40, "", {-60, 0}, engine::TextAnchor::MiddleLeft);
    *coin = Label("myWinCoin", l, {300, 70}, 36, "", {330, 0});
    (*coin)->SetColor(Color(1, 0.85f, 0.3f, 1));
}

// Needs `window->resetTimeObj` to exist already, since the page keeps that pointer and switches
// the window's single countdown through it. The panel ends up with two lists and a rules view
// lying over each other, and RankNationalPage decides which one shows.
void BuildBoardPage(engine::GameObject* panelObj, int rankType, RankWindow* window) {
    Transform* panel = panelObj->transform();
    auto* page = panelObj->AddComponent<RankNationalPage>();
    page->rankType = rankType;
    page->canvas = panelObj->AddComponent<engine::CanvasGroup>();
    page->resetTimeObj = window->resetTimeObj;

    // Each week is a complete view with its own buttons, title, rows and own line under one
    // object, so switching that object switches all of them together.
    RectTransform* week = WindowFactory::AddStretched("weekList", panel);
    auto* weekList = week->gameObject()->AddComponent<RankWeekPage>();
    RectTransform* last = WindowFactory::AddStretched("lastList", panel);
    auto* lastList = last->gameObject()->AddComponent<RankLastWeekPage>();
    // The casts give both lists the common base type, which the braced list needs and which lets
    // one loop wire them.
    for (RankBoardList* list : {static_cast<RankBoardList*>(weekList), static_cast<RankBoardList*>(lastList)}) {
        list->parentPage = page;
        Transform* at = list->transform();
        list->root = ScrollList(at);
        OwnLine(at, &list->myRank, &list->myName, &list->myWinCoin);
        for (int i = 0; i < 4; ++i) list->templates[static_cast<size_t>(i)] = RankPageTemplate::RowTemplate(false, i);
    }
    WindowFactory::LabelledButton("btnLast", week, {300, 90}, weekList, [weekList] { weekList->OnClickLast(); },
                                  T("Last Week"), {-330, kHeaderY}, kButton, 36);
    WindowFactory::LabelledButton("btnRule", week, {300, 90}, weekList, [weekList] { weekList->OnClickRule(); },
                                  T("Rules"), {330, kHeaderY}, kButton, 36);
    Label("weekTitle", week, {320, 90}, 40, T("This Week"), {0, kHeaderY});
    WindowFactory::LabelledButton("btnBack", last, {300, 90}, lastList, [lastList] { lastList->OnClickBack(); },
                                  T("Back"), {-330, kHeaderY}, kButton, 36);
    Label("lastTitle", last, {320, 90}, 40, T("Last Week"), {0, kHeaderY});
    page->rankPage = weekList;
    page->lastPage = lastList;

    // The rules, with the prizes of places 1 to 7.
    engine::Image* rules = WindowFactory::AddImage("rulePage", panel, {kRowW, 1300}, kPanel);
    rules->rectTransform()->SetAnchoredPosition({0, -60});
    Transform* r = rules->transform();
    Label("ruleTitle", r, {900, 80}, 48, T("Rules"), {0, 570});
    // Only the rules text differs between the two boards; the rest of this view is built alike.
    Label("ruleText", r, {900, 260}, 34, T(rankType == 0 ? "RankRuleNational" : "RankRuleGlobal"), {0, 400});
    Label("prizeTitle", r, {900, 70}, 40, T("Weekly prizes"), {0, 230});
    for (int i = 0; i < 7; ++i) {
        // Places step down by 95, from 140 for the first to 140 - 570 = -430 for the seventh,
        // which leaves 25 between labels 70 high.
        const float y = 140 - 95.0f * static_cast<float>(i);
        Label("place" + std::to_string(i + 1), r, {300, 70}, 38, "#" + std::to_string(i + 1), {-200, y});
        Text* prize = Label("reward" + std::to_string(i + 1), r, {300, 70}, 38, "", {150, y});
        WindowFactory::SetLeadingPicture(prize, "ui/coin");
        // Slot 0 is place 1, the same order in which RankNationalPage::Init reads the prizes.
        page->rewards[static_cast<size_t>(i)] = prize;
    }
    WindowFactory::LabelledButton("btnRuleBack", r, {300, 90}, page, [page] { page->ShowCurWeek(); }, T("Back"),
                                  {0, -590}, kButton, 36);
    page->rulePage = rules->gameObject();
    // The lists, the rules and this mark are all left active here; the page's first OnEnable after
    // Start hides the others and keeps the mark.
    page->waiting = Label("waiting", panel, {600, 100}, 44, T("Loading"), {0, 0})->gameObject();
}

// Like the board pages, this needs the window's countdown to exist first. The header is an object
// of its own above the list, so it stays visible while the list and the rules change places.
void BuildLadderTab(engine::GameObject* panelObj, RankWindow* window) {
    Transform* panel = panelObj->transform();
    auto* page = panelObj->AddComponent<RankPage>();
    page->canvas = panelObj->AddComponent<engine::CanvasGroup>();
    page->resetTimeObj = window->resetTimeObj;

    RectTransform* header = Area("iconObj", panel, {kRowW, 220}, {0, 440});
    page->iconObj = header->gameObject();
    page->rankLevelIcon = Picture("rankLevelIcon", header, {170, 170}, {-400, 10}, "ladder/ladder_0");
    // These names are what RankPage::ShowBadge looks up under the icon, so both sides must change
    // together. They start hidden until a division is known.
    for (int d = 4; d <= 6; ++d)
        Picture("ladder_" + std::to_string(d), page->rankLevelIcon->transform(), {190, 190}, {0, 0},
                "ladder/deco_" + std::to_string(d))
            ->gameObject()
            ->SetActive(false);
    page->rankLevelName = Label("rankLevelName", header, {500, 80}, 46, "", {-50, 55}, engine::TextAnchor::MiddleLeft);
    Label("buffTitle", header, {500, 50}, 30, T("Division bonus"), {-50, 5}, engine::TextAnchor::MiddleLeft);
    // The order of pushing matters: RankPage::Init matches label i with rule i. The columns run
    // from x -230 to 400 in steps of 105.
    for (int i = 0; i < 7; ++i) {
        const float x = -230 + 105.0f * static_cast<float>(i);
        Picture("buffIcon" + std::to_string(i), header, {60, 60}, {x, -45}, "ladder/ladder_" + std::to_string(i));
        page->buffs.push_back(Label("buff" + std::to_string(i), header, {100, 40}, 26, "", {x, -92}));
    }

    RectTransform* list = WindowFactory::AddStretched("rankLevelPage", panel);
    auto* group = list->gameObject()->AddComponent<RankLevelPage>();
    group->parentPage = page;
    const float top = kListTop;
    (void)top;
    group->root = ScrollList(list);
    // The ladder's list starts below the division header.
    auto* viewport = static_cast<RectTransform*>(group->root->parent());
    // The bottom edge stays at -560 while the top drops to 280: the height becomes 280 + 560 = 840
    // and the centre (280 - 560) / 2 = -140. The header ends at 330, so 50 units stay free between
    // them.
    viewport->SetSizeDelta({kRowW + 40, 280 - kListBottom});
    viewport->SetAnchoredPosition({0, (280 + kListBottom) * 0.5f});
    // For a ladder row the index changes neither the name nor the colour.
    group->cellTemplate = RankPageTemplate::RowTemplate(true, 3);
    // Markers are children of the scrolled content and use the same top-centre anchors as the
    // rows, so they move with them and can be placed on the same scale. They get no position here,
    // and they ignore taps.
    auto marker = [&](const char* name, const char* term, Color c) {
        engine::Image* m = WindowFactory::AddImage(name, group->root, {kRowW, 60}, c);
        m->rectTransform()->SetAnchorMin({0.5f, 1});
        m->rectTransform()->SetAnchorMax({0.5f, 1});
        m->SetRaycastTarget(false);
        Label(std::string(name) + "Txt", m->transform(), {900, 56}, 32, T(term), {0, 0});
        return m->gameObject();
    };
    group->up = marker("up", "Promotion zone", Color(0.2f, 0.55f, 0.25f, 1));
    group->down = marker("down", "Relegation zone", Color(0.65f, 0.22f, 0.2f, 1));
    OwnLine(list, &group->myRank, &group->myName, &group->myWinCoin);
    // Both arrows share one spot on the own line, just left of the name, which starts at x -270.
    group->myRankUpArrow = Picture("myRankUpArrow", list, {60, 60}, {-300, kOwnY}, "ui/arrow_up")->rectTransform();
    group->myRankDownArrow =
        Picture("myRankDownArrow", list, {60, 60}, {-300, kOwnY}, "ui/arrow_down")->rectTransform();
    // The button sits in the header, so it disappears with it while the tab is loading or locked.
    WindowFactory::LabelledButton("btnLadderRule", header, {200, 80}, group, [group] { group->OnClickRule(); },
                                  T("Rules"), {390, 55}, kButton, 32);
    page->rankPage = group;

    // At 840 high around -140 the rules cover exactly the list's area, from 280 to -560, and leave
    // the header free.
    engine::Image* rules = WindowFactory::AddImage("ladderRulePage", panel, {kRowW, 840}, kPanel);
    rules->rectTransform()->SetAnchoredPosition({0, -140});
    Label("ruleTitle", rules->transform(), {900, 80}, 48, T("Rules"), {0, 350});
    Label("ruleText", rules->transform(), {900, 500}, 34, T("LadderRule"), {0, 60});
    WindowFactory::LabelledButton("btnLadderRuleBack", rules->transform(), {300, 90}, page,
                                  [page] { page->ShowCurWeek(); }, T("Back"), {0, -350}, kButton, 36);
    page->rulePage = rules->gameObject();

    engine::Image* lock = WindowFactory::AddImage("lockObj", panel, {kRowW, 500}, kPanel);
    Picture("lockIcon", lock->transform(), {120, 120}, {0, 120}, "ui/lock");
    Label("lockTxt", lock->transform(), {900, 200}, 38, T("LadderLocked"), {0, -80});
    // The locked view must start hidden: RankPage::OnEnable does not touch it, so it would
    // otherwise show beside the loading mark until the first record is drawn.
    lock->gameObject()->SetActive(false);
    page->lockObj = lock->gameObject();
    page->waiting = Label("ladderWaiting", panel, {600, 100}, 44, T("Loading"), {0, 0})->gameObject();
}

// Builds one tab and returns its two caption objects through `onTxt` and `offTxt`, so the window
// can switch them. The toggle's graphic is the bright box laid over the dark one, which shows when
// the tab is off.
engine::Toggle* Tab(const std::string& name, Transform* parent, float x, const char* term, engine::ToggleGroup* group,
                    engine::GameObject** onTxt, engine::GameObject** offTxt) {
    engine::Image* box = WindowFactory::AddImage(name, parent, {330, 100}, kTabOff);
    box->rectTransform()->SetAnchoredPosition({x, kTabsY});
    engine::Image* on = WindowFactory::AddImage("on", box->transform(), {330, 100}, kTabOn);
    on->SetRaycastTarget(false);
    Text* onLabel = Label("onTxt", box->transform(), {310, 90}, 40, T(term), {0, 0});
    Text* offLabel = Label("offTxt", box->transform(), {310, 90}, 40, T(term), {0, 0});
    offLabel->SetColor(Color(0.7f, 0.74f, 0.8f, 1));
    *onTxt = onLabel->gameObject();
    *offTxt = offLabel->gameObject();
    auto* t = box->gameObject()->AddComponent<engine::Toggle>();
    t->SetGraphic(on);
    t->SetGroup(group);
    // Set without a notification, so building the tabs triggers no tab change.
    t->SetIsOnWithoutNotify(false);
    return t;
}

// The tabs, the countdown and the national board; the other two boards follow as parts of their own.
void BuildRankPage(engine::GameObject* pageObj) {
    Transform* t = pageObj->transform();
    auto* w = pageObj->AddComponent<RankWindow>();
    auto* group = Area("rankTabs", t, {1000, 100}, {0, kTabsY})->gameObject()->AddComponent<engine::ToggleGroup>();
    w->nationalToggle = Tab("nationalToggle", t, -340, "National", group, &w->nationalOnTxt, &w->nationalOffTxt);
    w->globalToggle = Tab("globalToggle", t, 0, "Global", group, &w->globalOnTxt, &w->globalOffTxt);
    w->rankToggle = Tab("rankToggle", t, 340, "Ladder", group, &w->rankOnTxt, &w->rankOffTxt);
    w->rankOnTxt->SetActive(false);
    w->resetTime = Label("resetTime", t, {900, 60}, 34, "", {0, kCountdownY});
    // This has to be set before any board or ladder is built, because their pages copy the
    // pointer.
    w->resetTimeObj = w->resetTime->gameObject();

    // All three panels are created now, although two stay empty at this point: the later parts
    // find theirs through the window.
    w->nationalPanel = WindowFactory::AddStretched("nationalPanel", t)->gameObject();
    w->globalPanel = WindowFactory::AddStretched("globalPanel", t)->gameObject();
    w->rankPanel = WindowFactory::AddStretched("rankPanel", t)->gameObject();
    BuildBoardPage(w->nationalPanel, 0, w);
}

// Only the national board shows at first: the others start, and ask for their data, when first shown.
void BuildGlobalBoard(engine::GameObject* pageObj) {
    // The window component on the page object is the link to what BuildRankPage made; without it
    // or its panel nothing is built.
    auto* w = pageObj->GetComponent<RankWindow>();
    if (!w || !w->globalPanel) return;
    BuildBoardPage(w->globalPanel, 1, w);
    w->globalPanel->SetActive(false);
}

void BuildLadder(engine::GameObject* pageObj) {
    auto* w = pageObj->GetComponent<RankWindow>();
    if (!w || !w->rankPanel) return;
    BuildLadderTab(w->rankPanel, w);
    w->rankPanel->SetActive(false);
}

// Returns false for a null page or one without a RankWindow; otherwise the window's own answer is
// passed on.
bool RankBack(engine::GameObject* page) {
    auto* w = page ? page->GetComponent<RankWindow>() : nullptr;
    return w && w->OnBack();
}

}  // namespace

// BuildRankPage has to run before the two parts, which look up its window and panels. The parts do
// not use each other's results.
REGISTER_HOME_PAGE(Rank, {.build = BuildRankPage,
                          .onBack = RankBack,
                          .showAgain = nullptr,
                          .parts = {BuildGlobalBoard, BuildLadder}});
