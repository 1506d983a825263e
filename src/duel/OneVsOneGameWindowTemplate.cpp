// The template of the duel HUD (window OneVsOneGame = 46), built in code on the 1080 x 1920 canvas: the
// top panel with the set label and score between the two rows of trophy slots and the opponent's card, the
// clock bar and its warning under it, the pause button, the wind banner, and the banners that come and go
// in the middle of the screen (turn, score, set result, shoot-off countdown) with the two cups.
#include <array>
#include <string>

#include "gameplay/ShotHud.h"
#include "duel/OneVsOneGameWindow.h"
#include "duel/Emoji.h"
#include "engine/Audio.h"
#include "engine/Resources.h"
#include "shell/WindowRegistry.h"

using engine::Color;
using engine::Vector2;

namespace {

Emoji* EmojiBubble(const std::string& name, engine::Transform* parent, const engine::Vector2& at) {
    engine::Image* bubble = WindowFactory::AddImage(name, parent, {200, 200}, Color(1, 1, 1, 0.92f));
    bubble->SetRaycastTarget(false);
    WindowFactory::SetPicture(bubble, "ui/bubble");
    bubble->rectTransform()->SetAnchoredPosition(at);
    auto* emoji = bubble->gameObject()->AddComponent<Emoji>();
    emoji->emojiImg = WindowFactory::AddImage("emojiImg", bubble->rectTransform(), {150, 150});
    emoji->emojiImg->SetRaycastTarget(false);
    for (int i = 0; i < kEmojiCount; ++i)
        emoji->emojiSps[i] = engine::Resources::Load<engine::Sprite>("emoji/" + std::to_string(i));
    bubble->gameObject()->SetActive(false);
    return emoji;
}

const Color kPanel(0.08f, 0.10f, 0.16f, 0.85f);
const Color kGold(1.0f, 0.80f, 0.20f, 1.0f);
const Color kSlot(0.30f, 0.32f, 0.38f, 1.0f);

engine::RectTransform* Place(engine::Graphic* g, Vector2 at) {
    engine::RectTransform* rt = g->rectTransform();
    rt->SetAnchoredPosition(at);
    return rt;
}

// A label in a colour: the HUD's texts are mostly not white.
engine::Text* Tinted(const std::string& name, engine::Transform* parent, Vector2 size, int font, Vector2 at,
                     const Color& color = Color::white()) {
    engine::Text* text = WindowFactory::Label(name, parent, size, font, "", at);
    text->SetColor(color);
    return text;
}

// One row of trophy slots: the empty slot, the won trophy and the not-won mark for sets 1 to 3.
void TrophyRow(const char* side, engine::Transform* parent, float x0, float step, float y,
               std::array<engine::GameObject*, 3>& won, std::array<engine::GameObject*, 3>& notWon) {
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const Vector2 at(x0 + step * static_cast<float>(i), y);
        engine::Image* slot = ShotHud::Decor(std::string(side) + "Slot" + n, parent, {72, 72}, Color(1, 1, 1, 0.35f));
        WindowFactory::SetPicture(slot, "duel/trophy_slot");
        Place(slot, at);
        engine::Image* yes = ShotHud::Decor(std::string(side) + "Trophies" + n, parent, {64, 64}, kGold);
        WindowFactory::SetPicture(yes, "duel/trophy");
        Place(yes, at);
        engine::Image* no = ShotHud::Decor(std::string(side) + "NoTrophies" + n, parent, {64, 64}, kSlot);
        WindowFactory::SetPicture(no, "duel/trophy");
        Place(no, at);
        won[static_cast<size_t>(i)] = yes->gameObject();
        notWon[static_cast<size_t>(i)] = no->gameObject();
        yes->gameObject()->SetActive(false);
        no->gameObject()->SetActive(false);
    }
}

}  // namespace

void OneVsOneGameWindow::BuildHud(OneVsOneGameWindow* w, engine::GameObject* root, bool withOpponent) {
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();

    // The top panel, hanging from the top edge.
    engine::Image* top = ShotHud::Decor("setBg", t, {1080, 230}, kPanel);
    w->setBg = top->rectTransform();
    w->setBg->SetAnchorMin({0.5f, 1.0f});
    w->setBg->SetAnchorMax({0.5f, 1.0f});
    w->setBg->SetPivot({0.5f, 1.0f});
    w->setBg->SetAnchoredPosition({0.0f, -21.0f});
    engine::Transform* panel = top->transform();
    w->setNum = Tinted("setNum", panel, {360, 60}, 40, {0, 55});
    w->setScoreNum = Tinted("setScoreNum", panel, {360, 100}, 72, {0, -30}, kGold);
    w->selfSide = Tinted("selfSide", panel, {300, 50}, 32, {-330, 55}, w->txtblue);
    TrophyRow("self", panel, -420.0f, 90.0f, -30.0f, w->selfTrophies, w->selfNoTrophies);
    TrophyRow("opp", panel, 150.0f, 90.0f, -30.0f, w->oppTrophies, w->oppNoTrophies);
    if (withOpponent) {
        w->oppHead = ShotHud::Decor("oppHead", panel, {120, 120}, Color::white());
        WindowFactory::SetPicture(w->oppHead, "ui/guest");
        Place(w->oppHead, {460, 20});
        // The frame shows only once the matchmaking has chosen one.
        w->oppframe = ShotHud::Decor("oppframe", panel, {140, 140}, Color(1, 1, 1, 0.0f));
        Place(w->oppframe, {460, 20});
        w->oppName = Tinted("oppName", panel, {260, 44}, 30, {400, -88}, w->txtred);
    }
    engine::Image* turnMark = ShotHud::Decor("oppturn", panel, {26, 26}, w->txtred);
    WindowFactory::SetPicture(turnMark, "duel/mark");
    Place(turnMark, {250, -88});
    w->oppturn = turnMark->gameObject();

    // The clock bar and its warning, under the panel.
    // Right of where the wind banner rests, so that neither covers the other.
    w->progress = WindowFactory::AddImage("progress", t, {640, 26}, Color(1, 1, 0));
    w->progress->SetRaycastTarget(false);
    w->progress->SetType(engine::Image::Type::Filled);
    w->progress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    Place(w->progress, {120, 680});
    w->progress->gameObject()->SetActive(false);
    w->warnImg = ShotHud::Decor("warnImg", t, {70, 70}, Color::white());
    WindowFactory::SetPicture(w->warnImg, "duel/clock_warning");
    Place(w->warnImg, {-250, 680});
    w->warnImg->gameObject()->SetActive(false);
    auto* warning = root->AddComponent<engine::AudioSource>();
    warning->SetClip(engine::Resources::Load<engine::AudioClip>("music/clock_warning"));
    warning->SetLoop(true);

    engine::Button* pause = WindowFactory::AddButton("pause", t, {110, 110}, w, [w] { w->OnClickPause(); });
    pause->rectTransform()->SetAnchoredPosition({470, 580});
    WindowFactory::SetPicture(pause, "ui/pause");
    w->pause = pause->gameObject();

    if (withOpponent) {
        // The emoji button (bottom left) and both sides' bubbles under the top panel.
        engine::Button* emojiBtn =
            WindowFactory::AddButton("BtnEmoji", t, {130, 130}, w, [w] { w->OnClickEmoji(); });
        emojiBtn->rectTransform()->SetAnchoredPosition({-440, -780});
        WindowFactory::SetPicture(emojiBtn, "emoji/3");
        w->BtnEmoji = emojiBtn->gameObject();
        w->selfEmoji = EmojiBubble("selfEmoji", t, {-300, 330});
        w->oppEmoji = EmojiBubble("oppEmoji", t, {300, 330});
    }

    ShotHud::BuildWindBanner(w, t, kPanel);

    // The cups that fly to the trophy slots, under the banners: the next turn's banner shows while they land.
    for (const char* cup : {"selfCup", "oppCup"}) {
        engine::Image* image = ShotHud::Decor(cup, t, {300, 300}, kGold);
        WindowFactory::SetPicture(image, "duel/trophy");
        (std::string(cup) == "selfCup" ? w->selfCupTrans : w->oppCupTrans) = Place(image, {0, 291});
    }
    w->selfCupTrans->gameObject()->SetActive(false);
    w->oppCupTrans->gameObject()->SetActive(false);

    // The turn banner.
    engine::Image* turn = ShotHud::Decor("turnAnim", t, {860, 230}, kPanel);
    Place(turn, {0, 260});
    w->turnAnim = turn->gameObject();
    w->turnTxt = Tinted("turnTxt", turn->transform(), {800, 90}, 64, {0, 40});
    w->startSetNum = Tinted("startSetNum", turn->transform(), {600, 60}, 44, {0, -50});
    engine::Image* red = ShotHud::Decor("start_red", turn->transform(), {40, 40}, w->txtred);
    WindowFactory::SetPicture(red, "duel/mark");
    Place(red, {-300, -50});
    w->start_red = red->gameObject();
    w->turnAnim->SetActive(false);

    ShotHud::BuildScoreAndReticle(w, t);
    w->otherFaceTip = Tinted("otherFaceTip", t, {900, 70}, 40, {0, -40}, kGold);
    w->otherFaceTip->gameObject()->SetActive(false);

    // The set result.
    engine::Image* result = ShotHud::Decor("setResult", t, {900, 420}, kPanel);
    Place(result, {0, 160});
    engine::Transform* r = result->transform();
    w->setResult = result->gameObject();
    w->setResSetNum = Tinted("setResSetNum", r, {500, 60}, 44, {0, 150});
    w->setResDesc = Tinted("setResDesc", r, {700, 90}, 66, {0, 60}, kGold);
    w->setResScoreNumSelf = Tinted("setResScoreNumSelf", r, {300, 130}, 110, {-220, -90}, w->txtblue);
    Tinted("setResColon", r, {60, 130}, 90, {0, -90})->SetText(":");
    w->setResScoreNumOpp = Tinted("setResScoreNumOpp", r, {300, 130}, 110, {220, -90}, w->txtred);
    engine::Image* roundRed = ShotHud::Decor("round_red", r, {40, 40}, w->txtred);
    WindowFactory::SetPicture(roundRed, "duel/mark");
    Place(roundRed, {-200, 150});
    w->round_red = roundRed->gameObject();
    w->setResult->SetActive(false);

    // The shoot-off countdown.
    // A white band (the countdown shows it in white) with the numbers in red.
    w->shootOffBg = ShotHud::Decor("shootOffBg", t, {1080, 420}, Color::white());
    Place(w->shootOffBg, {0, 160});
    w->shootOffTime = Tinted("shootOffTime", w->shootOffBg->transform(), {400, 300}, 220, {0, -30},
                            Color(0.80f, 0.10f, 0.10f));
    w->shootOffTitle = Tinted("shootOffTitle", w->shootOffBg->transform(), {900, 70}, 54, {0, 160},
                             Color(0.15f, 0.15f, 0.2f));
    w->shootOffBg->gameObject()->SetActive(false);

    w->anim = root->AddComponent<engine::Animator>();
    w->anim->SetRuntimeAnimatorController(OneVsOneGameWindow::BannerController());
}

namespace {

void BuildOneVsOneGame(engine::GameObject* root) {
    OneVsOneGameWindow::BuildHud(WindowFactory::MakeWindow<OneVsOneGameWindow>(root), root, true);
}

}  // namespace

REGISTER_WINDOW(OneVsOneGame, BuildOneVsOneGame);
