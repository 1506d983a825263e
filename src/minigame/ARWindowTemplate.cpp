// The layout of the balloon game's window (AR = 1), built in code on the 1080 x 1920 canvas: the close
// button at the top right, the hint frame under it, the ready panel (title, description, the guide phone,
// Play), the game panel (clock and score at the top, the pop-up in the middle), the result panel (final
// score, Replay), and the reticle.
#include <string>

#include "engine/Localization.h"
#include "engine/Resources.h"
#include "gameplay/ShotHud.h"
#include "minigame/ARWindow.h"
#include "shell/WindowRegistry.h"

using engine::Color;
using engine::Vector2;

namespace {

const Color kPanel(0.08f, 0.10f, 0.16f, 0.85f);
const Color kGold(1.0f, 0.80f, 0.20f, 1.0f);

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

engine::RectTransform* Panel(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 at) {
    engine::Image* image = WindowFactory::AddImage(name, parent, size, kPanel);
    image->SetRaycastTarget(false);
    image->rectTransform()->SetAnchoredPosition(at);
    return image->rectTransform();
}

void BuildAR(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<ARWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    w->SetStayTime(30.0f);
    w->SetFade(0.3f);
    engine::Transform* t = root->transform();

    // The ready panel.
    engine::RectTransform* ready = Panel("readyPanel", t, {900, 900}, {0, 100});
    w->readyPanel = ready->gameObject();
    WindowFactory::Label("title", ready, {800, 90}, 64, T("Balloon shooting"), {0, 360})->SetColor(kGold);
    engine::Image* phone = WindowFactory::AddImage("guidePhone", ready, {160, 280}, Color::white());
    phone->SetRaycastTarget(false);
    WindowFactory::SetPicture(phone, "ar/guide_phone");
    w->guidePhone = phone->rectTransform();
    w->guidePhone->SetAnchoredPosition({0, 80});
    w->btnStart = WindowFactory::LabelledButton("btnStart", ready, {420, 140}, w, [w] { w->OnClickPlay(); }, T("PLAY"),
                                                {0, -320}, Color(0.2f, 0.6f, 0.3f, 1), 56)
                      ->gameObject();

    // The hint frame (the description before play, the aim hint at the start of a game).
    engine::RectTransform* frame = Panel("tipsFrame", t, {900, 150}, {0, -560});
    w->tipsFrame = frame->gameObject();
    w->tips = WindowFactory::Label("tips", frame, {860, 140}, 36, "");

    // The game panel.
    engine::RectTransform* game = WindowFactory::AddRect("gamePanel", t, {1080, 1920});
    w->gamePanel = game->gameObject();
    engine::RectTransform* top = Panel("top", game, {700, 150}, {-80, 820});
    WindowFactory::Label("timeTitle", top, {300, 50}, 32, T("Time"), {-170, 40});
    w->timeTxt = WindowFactory::Label("timeTxt", top, {300, 80}, 64, "60", {-170, -25});
    WindowFactory::Label("scoreTitle", top, {300, 50}, 32, T("Score"), {170, 40});
    w->scoreTxt = WindowFactory::Label("scoreTxt", top, {300, 80}, 64, "0", {170, -25});
    w->scoreTxt->SetColor(kGold);
    w->scoreImg = WindowFactory::AddImage("scoreImg", game, {220, 160}, Color::white());
    w->scoreImg->SetRaycastTarget(false);
    w->scoreImg->gameObject()->SetActive(false);
    for (int i = 0; i < 3; ++i)
        w->scoreSps[static_cast<size_t>(i)] = engine::Resources::Load<engine::Sprite>("ar/score_" + std::to_string(i + 1));
    w->gamePanel->SetActive(false);

    // The result panel.
    engine::RectTransform* result = Panel("resultPanel", t, {800, 700}, {0, 100});
    w->resultPanel = result->gameObject();
    WindowFactory::Label("resultTitle", result, {700, 80}, 56, T("Time's up!"), {0, 240})->SetColor(kGold);
    WindowFactory::Label("resultScoreTitle", result, {700, 60}, 40, T("Score"), {0, 120});
    w->resultScoreTxt = WindowFactory::Label("resultScoreTxt", result, {500, 220}, 120, "0", {0, -20});
    WindowFactory::LabelledButton("btnRePlay", result, {420, 140}, w, [w] { w->OnClickRePlay(); }, T("Replay"),
                                  {0, -240}, Color(0.2f, 0.6f, 0.3f, 1), 52);
    w->resultPanel->SetActive(false);

    // The close button.
    w->btnClose = WindowFactory::LabelledButton("btnClose", t, {120, 120}, w, [w] { w->OnClickClose(); }, "X",
                                                {450, 840}, Color(0.55f, 0.2f, 0.2f, 1), 56)
                      ->gameObject();

    // The reticle, off the screen until full draw.
    engine::Image* reticle = ShotHud::Decor("zhunxing", t, {220, 220}, Color(1, 1, 1, 0.5f));
    WindowFactory::SetPicture(reticle, "ui/reticle");
    w->zhunxing = reticle->rectTransform();
    w->zhunxingAnim = reticle->gameObject()->AddComponent<engine::SkeletonAnimation>();
    w->zhunxingAnim->SetSkeletonData(ShotHud::ReticleData());
    ShotHud::HideReticle(w->zhunxing);
}

}  // namespace

REGISTER_WINDOW(AR, BuildAR);
