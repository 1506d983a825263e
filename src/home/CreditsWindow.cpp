/*
 * Runs two windows of fixed text, a rolling credits list and a thank-you panel. The credits refuse
 * taps while they fade in, then a single linear tween carries the list from below the canvas to
 * above it. The tween's end, a tap and the back key all close the window, and its exit sends the
 * music message. The panel only closes or leads on to the contact form. The builders at the end
 * lay out both, and the height of the list there has to agree with the roll length used by the
 * tween.
 */
#include "home/CreditsWindow.h"

#include "engine/Localization.h"
#include "engine/tween/UITweens.h"
#include "home/LoginTip.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

float CreditsWindow::CanvasHeight() const {
    // The window stretches over the canvas, whose height is the design height whatever the screen's.
    auto* rt = dynamic_cast<engine::RectTransform*>(transform());
    // The fallback is used only when the window's transform is not a RectTransform.
    return rt ? rt->rect().height : 1920.0f;
}

// A tap during the fade would otherwise close the window before the roll has begun; OnDidEnter
// turns input on again.
void CreditsWindow::OnEnter() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
}

engine::Routine CreditsWindow::EnterAnimatoion() {
    // The list's pivot is its top edge, so minus half the canvas height puts that edge at the
    // bottom of the canvas. It has to happen before the fade, or the list would show in the middle
    // first.
    if (root) root->SetAnchoredPosition({0, -CanvasHeight() * 0.5f});
    co_await BaseWindow::EnterAnimatoion();
}

void CreditsWindow::OnDidEnter() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
    Move();
}

// On a canvas of 1920 the top edge travels from -960 to 960 + 3434 = 4394, that is 5354 units in
// 30 s or about 178 a second. At the end the lower edge of the list has just left the top of the
// canvas.
void CreditsWindow::Move() {
    if (!root) return;
    engine::Handle<CreditsWindow> self(this);
    engine::DOAnchorPosY(root, CanvasHeight() * 0.5f + kRollLength, kRollSeconds)
        ->SetEase(engine::Ease::Linear)
        ->OnComplete([self] {
            // A tap or the back key may have closed the window before the tween ends, so the
            // handle is asked first.
            if (CreditsWindow* w = self.Get())
                if (UIManager* ui = UIManager::Instance()) ui->Close(w->WindowName(), true, false);
        });
}

void CreditsWindow::OnClick() {
    // Later taps find no entry, so the window closes once.
    if (trigger) trigger->triggers.clear();
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void CreditsWindow::OnBack() {
    OnClick();
}

// Sent from the exit hook, so that it goes out whichever way the window was closed.
void CreditsWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    UnsafeMsgCenter::Send(MessageDefine::PLAY_LobbyBGM, MicData("lobby_bgm", true));
}

void SpecialThanksWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void SpecialThanksWindow::OnBack() {
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

// The form opens without closing this window, which is still there when the form is closed.
void SpecialThanksWindow::OnClickContact() {
    if (HttpNetWork::isLogin) {
        if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Contact, true);
        return;
    }
    LoginTip::Show();
}

void SpecialThanksWindow::OnClickLogin() {
    UnsafeMsgCenter::Send(MessageDefine::Msg_ReLogin);
}

namespace {

using engine::Color;

// The size also decides the look: a line above 40 is a heading, with a gap before it and the gold
// colour.
struct CreditLine {
    const char* text;  // a term, or a name as it stands
    int size;
    bool term;
};

// The people and roles behind the game, top down.
const CreditLine kCredits[] = {
    {"Credits", 72, true},
    {"Game Design", 46, true},      {"Halvard Lindqvist", 40, false}, {"Ines Okafor", 40, false},
    {"Programming", 46, true},      {"Tomasz Brecht", 40, false},     {"Amaia Ruiz", 40, false},
    {"Kenji Sato", 40, false},      {"Art", 46, true},                {"Liv Marchetti", 40, false},
    {"Oluwaseun Adeyemi", 40, false}, {"Sound", 46, true},            {"Priya Raman", 40, false},
    {"Quality Assurance", 46, true}, {"Mateo Castell", 40, false},    {"Yara Haddad", 40, false},
    {"Special Thanks", 46, true},   {"Every archer who played", 40, true},
};

void BuildCredits(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<CreditsWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Top);
    w->SetFade(0.3f);
    engine::Transform* t = root->transform();
    engine::Image* shade = WindowFactory::AddFullScreenImage("bg", t, Color(0.05f, 0.06f, 0.1f, 1));
    w->trigger = shade->gameObject()->AddComponent<engine::EventTrigger>();
    w->trigger->Add(engine::EventTriggerType::PointerClick, [w](engine::PointerEventData&) { w->OnClick(); });
    // The height must equal kRollLength. With a taller list the window would close while the last
    // part is still on screen.
    engine::RectTransform* content = WindowFactory::AddRect("root", t, {1000, 3434});
    content->SetPivot({0.5f, 1});
    w->root = content;
    float y = 0;
    int i = 0;
    for (const CreditLine& line : kCredits) {
        const float gap = line.size > 40 ? 60.0f : 0.0f;
        // `y` runs downwards from the top of the list, each line taking twice its font size. The
        // title at 72 lands at -(60 + 144) = -204, the first heading at 46 at -356 and the first
        // name at 40 at -436. The last line ends up at -1996, well within the list's height.
        y -= gap + line.size * 2.0f;
        // Terms are translated once, while the window is built, and names are shown as written.
        const std::string text = line.term ? engine::LocalizationManager::GetTranslation(line.text) : line.text;
        engine::Text* label = WindowFactory::Label("line" + std::to_string(i++), content, {960, line.size * 2.0f},
                                                   line.size, text, {0, y});
        // Lines hang from the top of the roll.
        label->rectTransform()->SetAnchorMin({0.5f, 1});
        label->rectTransform()->SetAnchorMax({0.5f, 1});
        label->rectTransform()->SetAnchoredPosition({0, y});
        if (line.size > 40) label->SetColor(Color(1, 0.8f, 0.3f, 1));
    }
}

void BuildSpecialThanks(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SpecialThanksWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, Color(0, 0, 0, 0.6f));
    engine::Image* body = WindowFactory::AddImage("Bg", t, {940, 1100}, Color(0.14f, 0.18f, 0.27f, 1));
    engine::Transform* b = body->transform();
    WindowFactory::Label("title", b, {860, 90}, 56, engine::LocalizationManager::GetTranslation("Special Thanks"),
                         {0, 470});
    WindowFactory::Label("thanksTxt", b, {820, 700}, 38, engine::LocalizationManager::GetTranslation("SpecialThanksText"),
                         {0, 60});
    WindowFactory::LabelledButton("btnContact", b, {340, 110}, w, [w] { w->OnClickContact(); },
                                  engine::LocalizationManager::GetTranslation("Contact us"), {-200, -440},
                                  Color(0.25f, 0.45f, 0.75f, 1), 38);
    WindowFactory::LabelledButton("btnClose", b, {340, 110}, w, [w] { w->OnClickClose(); },
                                  engine::LocalizationManager::GetTranslation("Close"), {200, -440},
                                  Color(0.95f, 0.62f, 0.15f, 1), 38);
}

}  // namespace

REGISTER_WINDOW(Credits, BuildCredits);
REGISTER_WINDOW(SpecialThanks, BuildSpecialThanks);
