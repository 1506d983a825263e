// The layout of the challenge career (window ChallengeRecord = 12) and of its row, built in code on the
// 1080 x 1920 canvas: the header with the title, the close button and the totals and rates, the busy mark
// and the empty mark, and the scrolling list. A row shows the player on the left (set points and result),
// the other player's card on the right, and between them a column per set (totals and cups of both sides)
// and the shoot-off's distances, with the date under them; the columns' titles stand once over the list.
#include <string>

#include "duel/ChallengeCareerCell.h"
#include "duel/ChallengeRecordWindow.h"
#include "duel/WifiPlayerInfoComponent.h"
#include "engine/Localization.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "shell/WindowRegistry.h"

using engine::Color;
using engine::Vector2;

namespace {

const Color kPanel(0.10f, 0.14f, 0.24f, 0.95f);
const Color kRow(0.16f, 0.20f, 0.32f, 0.95f);
const Color kGold(1.0f, 0.80f, 0.20f, 1.0f);
const Color kBlue(0.25f, 0.65f, 1.0f, 1.0f);
const Color kRed(1.0f, 0.3f, 0.3f, 1.0f);
const Color kGrey(0.55f, 0.57f, 0.62f, 1.0f);
// The x of the set columns (sets 1 to 3 and the shoot-off), shared by the rows and the header over them.
const float kColumns[4] = {-230, -85, 60, 215};

// Looks the term up at the moment of the call; the header and the rows keep the string they were
// built with.
std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// A tinted picture that takes no raycasts. The colour is what tells apart marks drawn from the
// same file, such as the gold and the grey trophy.
engine::GameObject* Picture(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at,
                            const char* path, const Color& color) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, color);
    image->SetRaycastTarget(false);
    WindowFactory::SetPicture(image, path);
    image->rectTransform()->SetAnchoredPosition(at);
    return image->gameObject();
}

// A banner with a dark caption, hidden until the cell decides on the result. The caption is a
// child of the banner, so switching the returned object on or off takes both along.
engine::GameObject* Badge(const std::string& name, engine::Transform* parent, Vector2 at, const char* term,
                          const Color& color) {
    engine::GameObject* badge = Picture(name, parent, {150, 50}, at, "duel/win_banner", color);
    WindowFactory::Label(name + "Txt", badge->transform(), {150, 46}, 28, T(term))->SetColor(Color(0.1f, 0.1f, 0.15f, 1));
    badge->SetActive(false);
    return badge;
}

// Builds one row on an object that must already have a RectTransform, as the pointer is used
// unchecked; the template's creator function in BuildChallengeRecord provides it. Everything
// starts in a neutral state, with dashes, zeros and hidden marks.
void BuildCell(engine::GameObject* go) {
    auto* rt = go->GetComponent<engine::RectTransform>();
    // Anchored to the top middle of the list, because CreateCells places rows by negative offsets
    // from the top.
    rt->SetAnchorMin({0.5f, 1.0f});
    rt->SetAnchorMax({0.5f, 1.0f});
    // The row is 280 tall on a pitch of 300, which leaves 20 between neighbours. A change to
    // kRowHeight carries over to both the row and its spacing.
    rt->SetSizeDelta({1000, ChallengeRecordWindow::kRowHeight - 20});
    go->AddComponent<engine::Image>()->SetColor(kRow);
    auto* cell = go->AddComponent<ChallengeCareerCell>();
    engine::Transform* t = go->transform();

    cell->selfScore = WindowFactory::Label("selfScore", t, {180, 90}, 76, "0", {-410, 20});
    cell->selfWin = Badge("selfWin", t, {-410, -70}, "WIN", kGold);
    // Shares its place with the win badge, so no more than one of the two should be shown at a
    // time.
    cell->selfDraw = Badge("selfDraw", t, {-410, -70}, "DRAW", kGrey);

    // The card's parts are placed from its own centre, 40 above the row's: the avatar's centre
    // comes to 80 and the name's to 18 in the row, leaving room for the score at -45 and the badge
    // at -100.
    engine::RectTransform* card = WindowFactory::AddRect("opp", t, {180, 200});
    card->SetAnchoredPosition({410, 40});
    cell->opp = card->gameObject()->AddComponent<WifiPlayerInfoComponent>();
    cell->opp->head = WindowFactory::AddImage("head", card, {90, 90}, Color(0.55f, 0.6f, 0.7f, 1));
    cell->opp->head->SetRaycastTarget(false);
    cell->opp->head->rectTransform()->SetAnchoredPosition({0, 40});
    WindowFactory::SetPicture(cell->opp->head, "ui/guest");
    cell->opp->myName = WindowFactory::Label("myName", card, {200, 40}, 26, "", {0, -22});
    cell->oppObj = card->gameObject();
    // Hidden along with the badges until the cell has a player to show.
    cell->oppObj->SetActive(false);
    cell->oppScore = WindowFactory::Label("oppScore", t, {180, 70}, 60, "0", {410, -45});
    cell->oppWin = Badge("oppWin", t, {410, -100}, "WIN", kGold);
    cell->oppDraw = Badge("oppDraw", t, {410, -100}, "DRAW", kGrey);

    // The first three passes build the sets, the last the shoot-off. A set's figure moves 10 to
    // the left to make room for a cup, while the shoot-off gets double the width for its distance.
    // For set 1, x is -230: the figure is centred at -240 and the cup at -185. For the shoot-off,
    // x is 215 and the text covers 150 to 310, just short of the opponent's score, which begins at
    // 320.
    for (int i = 0; i < 4; ++i) {
        const float x = kColumns[i];
        const float width = i < 3 ? 80.0f : 160.0f;
        const float textX = i < 3 ? x - 10 : x + 15;
        cell->selfScores[i] = WindowFactory::Label("selfScore" + std::to_string(i + 1), t, {width, 50}, 34, "-", {textX, 45});
        cell->selfScores[i]->SetColor(kBlue);
        cell->oppScores[i] = WindowFactory::Label("oppScore" + std::to_string(i + 1), t, {width, 50}, 34, "-", {textX, -20});
        cell->oppScores[i]->SetColor(kRed);
        // The shoot-off has no cups, so its pass ends here and the cup arrays are filled for
        // indices 0 to 2 only.
        if (i == 3) continue;
        const std::string n = std::to_string(i + 1);
        // Gold and grey trophies lie exactly on top of each other, one pair per side. All four are
        // hidden at first, and showing both of a pair would cover one with the other.
        cell->selfCups[i] = Picture("selfCup" + n, t, {44, 44}, {x + 45, 45}, "duel/trophy", kGold);
        cell->selfNoCups[i] = Picture("selfNoCup" + n, t, {44, 44}, {x + 45, 45}, "duel/trophy", kGrey);
        cell->oppCups[i] = Picture("oppCup" + n, t, {44, 44}, {x + 45, -20}, "duel/trophy", kGold);
        cell->oppNoCups[i] = Picture("oppNoCup" + n, t, {44, 44}, {x + 45, -20}, "duel/trophy", kGrey);
        for (engine::GameObject* mark : {cell->selfCups[i], cell->selfNoCups[i], cell->oppCups[i], cell->oppNoCups[i]})
            mark->SetActive(false);
    }
    // Sits below the columns; 460 wide around -10, it covers -240 to 220 and stays clear of the
    // badges at both ends of the row.
    cell->create_at = WindowFactory::Label("create_at", t, {460, 40}, 26, "", {-10, -100});
    cell->create_at->SetColor(kGrey);
}

// Builds the fixed parts of the window and gives it the recipe for its rows; the rows themselves
// are made later by CreateCells, once an answer is there.
void BuildChallengeRecord(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<ChallengeRecordWindow>(rootObject);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    w->SetFade(0.3f);
    engine::Transform* t = rootObject->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.06f, 0.08f, 0.14f, 1));

    engine::RectTransform* top = WindowFactory::AddRect("top", t, {1080, 380});
    top->SetAnchorMin({0.5f, 1});
    top->SetAnchorMax({0.5f, 1});
    // With the pivot on the top edge, position 0 makes the header hang flush from the top of the
    // screen. Its children are still placed from its middle, 190 below that edge.
    top->SetPivot({0.5f, 1});
    top->SetAnchoredPosition({0, 0});
    top->gameObject()->AddComponent<engine::Image>()->SetColor(kPanel);
    WindowFactory::Label("title", top, {700, 80}, 56, T("Challenge record"), {0, 120})->SetColor(kGold);
    WindowFactory::LabelledButton("btnClose", top, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {460, 120},
                                  Color(0.55f, 0.2f, 0.2f, 1), 50);
    // The four totals stay empty until Init writes them from the answer.
    w->total = WindowFactory::Label("total", top, {480, 56}, 36, "", {-250, 20});
    w->win = WindowFactory::Label("win", top, {480, 56}, 36, "", {250, 20});
    w->lose = WindowFactory::Label("lose", top, {480, 56}, 36, "", {-250, -60});
    w->draw = WindowFactory::Label("draw", top, {480, 56}, 36, "", {250, -60});
    // The columns' titles, once over the whole list rather than on every row.
    WindowFactory::Label("selfTitle", top, {180, 44}, 30, T("You"), {-410, -150})->SetColor(kBlue);
    // The titles use the rows' column positions moved 15 to the right, which puts them roughly
    // over figure and cup together. For the shoot-off this gives 230, exactly the centre of its
    // distances.
    for (int i = 0; i < 4; ++i)
        WindowFactory::Label("setTitle" + std::to_string(i + 1), top, {150, 40}, 26,
                             i < 3 ? T("SET") + " " + std::to_string(i + 1) : T("Shoot off"), {kColumns[i] + 15, -150})
            ->SetColor(kGrey);
    WindowFactory::Label("oppTitle", top, {200, 44}, 30, T("Opponent"), {410, -150})->SetColor(kRed);

    engine::RectTransform* view = WindowFactory::AddStretched("scroll", t);
    // The list begins 400 below the top, 20 under the 380 tall header, and ends 20 above the
    // bottom edge.
    view->SetOffsetMax({0, -400});
    view->SetOffsetMin({0, 20});
    // The window keeps the list's content, whose height and children CreateCells sets.
    w->root = WindowFactory::ScrollList(view, "root", Color(0, 0, 0, 0), true);
    // The row prefab is made in code: the last function creates a bare object with a
    // RectTransform, and BuildCell furnishes it.
    w->cellPrefab = std::make_shared<engine::GameObjectTemplate>(
        "ChallengeCareerCell", BuildCell,
        [](const std::string& name) { return engine::GameObject::CreateWith<engine::RectTransform>(name, nullptr); });

    w->waiting = WindowFactory::Label("waiting", t, {600, 80}, 44, T("Loading"), {0, 0})->gameObject();
    w->empty = WindowFactory::Label("empty", t, {800, 80}, 40, T("No challenges yet"), {0, 0})->gameObject();
    // Shown by CreateCells only when an answer holds no records, so it doesn't appear beside the
    // busy mark during the first wait.
    w->empty->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(ChallengeRecord, BuildChallengeRecord);
