// The layout of the challenge result (window ChallengeOver = 11), built in code on the 1080 x 1920 canvas:
// the set-point panel hanging from the top, the local player's panel on the left and the challenger's on
// the right with their cards and winner marks, the draw mark between them, the bubble, and the Back and
// Share buttons on a panel standing on the bottom edge.
#include <string>

#include "duel/ChallengeOverWindow.h"
#include "duel/ChallengePlayerInfoComponent.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Animator.h"
#include "engine/Localization.h"
#include "shell/WindowRegistry.h"

using engine::Color;
using engine::Vector2;

namespace {

const Color kPanel(0.10f, 0.14f, 0.24f, 0.92f);
const Color kGold(1.0f, 0.80f, 0.20f, 1.0f);

// The text is looked up once, while the window is being built, and the labels keep the string they
// were given then.
std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// Pins both anchors to one point, the horizontal middle at height anchorY (1 the top edge, 0.5 the
// middle, 0 the bottom edge), so the panel keeps its size and `at` is an offset from that point.
// The image takes no raycasts, so the panel itself never catches a touch meant for something else.
engine::RectTransform* Panel(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at,
                             float anchorY, const Color& color) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, color);
    image->SetRaycastTarget(false);
    engine::RectTransform* rt = image->rectTransform();
    rt->SetAnchorMin({0.5f, anchorY});
    rt->SetAnchorMax({0.5f, anchorY});
    rt->SetAnchoredPosition(at);
    return rt;
}

// The controller is built on the first call and kept in a function-local static, so both win marks
// share one. "idle" carries no clip, which leaves a mark at rest until the 0.4 second
// "win_scale_anim" is played by its state name; renaming the state breaks whoever plays it.
std::shared_ptr<engine::RuntimeAnimatorController> WinController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::RuntimeAnimatorController>("ChallengeOverWin");
        c->AddState("idle", nullptr);
        c->AddState("win_scale_anim", std::make_shared<engine::AnimationClip>("win_scale_anim", 0.4f));
        return c;
    }();
    return controller;
}

// Builds a banner with its caption and an animator, then hides it, because nobody has won yet
// while the layout is built. Centred at 230 and 110 tall, it reaches from 175 to 285 in a panel
// whose half height is 280, so it stands just over the top edge.
engine::GameObject* WinMark(const char* name, engine::Transform* parent) {
    engine::Image* mark = WindowFactory::AddImage(name, parent, {300, 110}, kGold);
    mark->SetRaycastTarget(false);
    WindowFactory::SetPicture(mark, "duel/win_banner");
    mark->rectTransform()->SetAnchoredPosition({0, 230});
    WindowFactory::Label(std::string(name) + "Txt", mark->transform(), {300, 100}, 56, T("WIN"));
    mark->gameObject()->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(WinController());
    mark->gameObject()->SetActive(false);
    return mark->gameObject();
}

// Creates the window component first, since the rest of the function stores the built parts in its
// fields and the buttons call back into it. Scores start at "0", and the win marks, the draw mark
// and the bubble start hidden.
void BuildChallengeOver(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<ChallengeOverWindow>(root);
    w->SetInteractableByState();
    // The exit's fade; the entrance plays its own.
    w->SetFade(0.3f);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("bg", t, Color(0.06f, 0.08f, 0.14f, 0.9f));

    // Measured from the top edge: with a centred pivot, 300 tall at -312 covers the stretch from
    // 162 to 462 below it.
    w->scoreBg = Panel("scoreBg", t, {900, 300}, {0, -312}, 1.0f, kPanel);
    // A CanvasGroup gives the panel and its labels one common alpha, so they can fade together.
    w->scoreBg->gameObject()->AddComponent<engine::CanvasGroup>();
    WindowFactory::Label("title", w->scoreBg, {800, 70}, 44, T("Challenge result"), {0, 95});
    // The scores stand at x -248 and 248, the same as the two player panels further down, so each
    // one is above its own player.
    w->selfScore = WindowFactory::Label("selfScore", w->scoreBg, {240, 170}, 140, "0", {-248, -30});
    w->selfScore->SetColor(Color(0.25f, 0.65f, 1.0f, 1.0f));
    WindowFactory::Label("colon", w->scoreBg, {80, 170}, 120, ":", {0, -30});
    w->oppScore = WindowFactory::Label("oppScore", w->scoreBg, {240, 170}, 140, "0", {248, -30});
    w->oppScore->SetColor(Color(1.0f, 0.3f, 0.3f, 1.0f));

    // At 440 wide, the panels cover -468 to -28 and 28 to 468: a gap of 56 between them and 72 to
    // each side of the 1080 canvas.
    w->selfBg = Panel("selfBg", t, {440, 560}, {-248, 40}, 0.5f, kPanel);
    WindowFactory::Label("selfTitle", w->selfBg, {400, 60}, 38, T("You"), {0, -220})->SetColor(Color(0.25f, 0.65f, 1.0f, 1.0f));
    PlayerInfoComponent::Build(w->selfBg, {0, -20});
    w->selfWin = WinMark("selfWin", w->selfBg);
    w->oppBg = Panel("oppBg", t, {440, 560}, {248, 40}, 0.5f, kPanel);
    WindowFactory::Label("oppTitle", w->oppBg, {400, 60}, 38, T("Challenger"), {0, -220})->SetColor(Color(1.0f, 0.3f, 0.3f, 1.0f));
    // The returned card isn't kept, because it fills itself from the challenger's record when it
    // starts.
    ChallengePlayerInfoComponent::Build(w->oppBg, {0, -20});
    w->oppWin = WinMark("oppWin", w->oppBg);

    // Uses the same banner picture as the win marks, told apart by its pale tint and its caption.
    engine::Image* draw = WindowFactory::AddImage("draw", t, {220, 120}, Color(0.85f, 0.85f, 0.9f, 1));
    draw->SetRaycastTarget(false);
    WindowFactory::SetPicture(draw, "duel/win_banner");
    draw->rectTransform()->SetAnchoredPosition({0, 360});
    WindowFactory::Label("drawTxt", draw->transform(), {220, 100}, 50, T("DRAW"))->SetColor(Color(0.1f, 0.1f, 0.15f, 1));
    w->draw = draw->rectTransform();
    draw->gameObject()->SetActive(false);

    engine::Image* bubble = WindowFactory::AddImage("bubble", t, {260, 140}, Color(1, 1, 1, 0.95f));
    bubble->SetRaycastTarget(false);
    WindowFactory::SetPicture(bubble, "ui/bubble");
    bubble->rectTransform()->SetAnchoredPosition({-90, 480});
    bubble->gameObject()->AddComponent<engine::CanvasGroup>();
    WindowFactory::Label("bubbleTxt", bubble->transform(), {240, 100}, 46, "GG!")->SetColor(Color(0.1f, 0.1f, 0.15f, 1));
    w->bubble = bubble->rectTransform();
    bubble->gameObject()->SetActive(false);

    // A fully transparent panel serves as a common parent, so both buttons can be moved or faded
    // as one.
    w->back = Panel("back", t, {900, 200}, {0, 147}, 0.0f, Color(0, 0, 0, 0));
    w->back->gameObject()->AddComponent<engine::CanvasGroup>();
    // The callbacks hold the bare window pointer; the buttons are built under that window's own
    // root. At 360 wide and 220 off centre they leave 80 between them.
    WindowFactory::LabelledButton("btnBack", w->back, {360, 130}, w, [w] { w->OnClickBack(); }, T("Back"), {-220, 0},
                                  Color(0.35f, 0.38f, 0.48f, 1));
    WindowFactory::LabelledButton("btnShare", w->back, {360, 130}, w, [w] { w->OnClickShare(); }, T("Share"),
                                  {220, 0}, Color(0.2f, 0.6f, 0.3f, 1));
}

}  // namespace

REGISTER_WINDOW(ChallengeOver, BuildChallengeOver);
