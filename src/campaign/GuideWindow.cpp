/*
 * Coaches the tutorial by showing one panel at a time and moving on with the messages of the game.
 * Step 1 readies the shooter, the first aim message brings step 2, and a shot hides the panels.
 * For the second arrow the wind banner is step 3, a tap plays it, and its end leads through the
 * controller to step 4 and then step 5. The field `step` is what keeps repeated aim messages and
 * stray taps from advancing twice. Each way out ends in Quit.
 */
#include "campaign/GuideWindow.h"

#include <memory>
#include <string>

#include "campaign/CampaignScene.h"
#include "gameplay/ShotHud.h"
#include "campaign/SingleGameConfig.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/EventTrigger.h"
#include "platform/Statistics.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

void GuideWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_ShowScoreAnim, &GuideWindow::ShowScoreAnim);
    Listen(MessageDefine::Msg_RetryUI, &GuideWindow::Init);
    Listen(MessageDefine::Msg_AimPos, &GuideWindow::OnAimPos);
    Listen(MessageDefine::Msg_DisableAim, &GuideWindow::OnDisableAim);
    Listen(MessageDefine::Msg_ShowStep1, &GuideWindow::Step1);
    Listen(MessageDefine::Msg_ShowStep2, &GuideWindow::Step2);
    Listen(MessageDefine::Msg_ShowStep4, &GuideWindow::Step4);
    Listen(MessageDefine::Msg_ShowStep5, &GuideWindow::Step5);
    Listen(MessageDefine::Msg_Shoot, &GuideWindow::HideStep);
    Listen(MessageDefine::Msg_ShowGuideOver, &GuideWindow::ShowGuideOver);
    Listen(MessageDefine::Msg_ShowWindAnim, &GuideWindow::ShowWindAnim);
}

void GuideWindow::Start() {
    BaseWindow::Start();
    Statistics::FastGuideEvent(3);
}

// A retry message needs no work here, since the tutorial restarts through Msg_GuideAgain and
// Msg_ShowStep1.
void GuideWindow::Init(const MsgData&) {}

engine::Routine GuideWindow::EnterAnimatoion() {
    co_await BaseWindow::EnterAnimatoion();
    // Lengthens the entry so that the welcome panel can be read before OnDidEnter replaces it with
    // step 1.
    co_await engine::WaitForSeconds(kWelcomeSeconds);
}

void GuideWindow::OnDidEnter() {
    Step1();
}

void GuideWindow::OnBack() {
    // Back leaves at once without the pause dialog, but is ignored while the window does not take
    // input.
    if (canvasGroup->interactable()) Quit();
}

// ---- steps ----

void GuideWindow::ShowPanel(int number, engine::GameObject* panel) {
    // Panels are matched by pointer, so showing one hides the other four. All five must exist, as
    // none is tested for null.
    step = number;
    welcome->SetActive(false);
    for (engine::GameObject* p : {step1, step2, step3, step4, step5}) p->SetActive(p == panel);
}

void GuideWindow::HandHold() {
    // The hand's parent is the handHint rectangle, which starts hidden and is hidden again by
    // HideStep, so it is switched on before the clip starts.
    handAnim->gameObject()->transform()->parent()->gameObject()->SetActive(true);
    // Starting at time 0 rewinds the clip, so the second arrow's hint does not pick up in the
    // middle.
    handAnim->Play("hold", 0, 0.0f);
    handAnim->SetBool("hold", true);
    handAnim->SetBool("release", false);
}

void GuideWindow::HandRelease() {
    handAnim->SetBool("hold", false);
    handAnim->SetBool("release", true);
}

void GuideWindow::Step1(const MsgData&) {
    ShowPanel(1, step1);
    Statistics::FastGuideEvent(4);
    HandHold();
    // The step is already 1 when the shooter becomes ready, so the first aim message finds the
    // state it needs to open step 2.
    UnsafeMsgCenter::Send(MessageDefine::Msg_GameUIEnter);
}

void GuideWindow::Step2(const MsgData&) {
    ShowPanel(2, step2);
    Statistics::FastGuideEvent(5);
    HandRelease();
}

void GuideWindow::Step3() {
    ShowPanel(3, step3);
    // This step reports two events, which shifts the numbering: steps 1 and 2 report 4 and 5,
    // while steps 4 and 5 report 8 and 9.
    Statistics::FastGuideEvent(6);
    Statistics::FastGuideEvent(7);
}

void GuideWindow::Step4(const MsgData&) {
    ShowPanel(4, step4);
    Statistics::FastGuideEvent(8);
    HandHold();
}

void GuideWindow::Step5(const MsgData&) {
    ShowPanel(5, step5);
    Statistics::FastGuideEvent(9);
    HandRelease();
}

void GuideWindow::HideStep(const MsgData&) {
    // `step` keeps its value while the panels are hidden. After a shot it is still 2 or 5, so a
    // late aim message moves the reticle without bringing a panel back.
    handAnim->gameObject()->transform()->parent()->gameObject()->SetActive(false);
    for (engine::GameObject* p : {step1, step2, step3, step4, step5, welcome}) p->SetActive(false);
}

// ---- aim, score, wind ----

void GuideWindow::OnAimPos(const MsgData&) {
    ShotHud::PlaceReticle(zhunxing, zhunxingAnim, 0.73f, SingleGameConfig::HandBreath.Get());
    // The first aim message of an arrow turns 1 into 2, or 4 into 5. Those that follow match
    // neither case and just place the reticle.
    if (step == 1)
        Step2();
    else if (step == 4)
        Step5();
}

void GuideWindow::OnDisableAim(const MsgData&) {
    ShotHud::HideReticle(zhunxing);
}

void GuideWindow::ShowScoreAnim(const MsgData&) {
    ShotHud::PlayScore({scoreAnimObj, scoreAnimObj->GetComponent<engine::CanvasGroup>(), scoreBot,
                        scoreAnimTrans, scoreImg},
                       SingleGameShotRules().CurBull());
}

void GuideWindow::ShowWindAnim(const MsgData&) {
    Step3();
    windAnimObj->SetActive(true);
    // The controller has already stored the second arrow's wind of 2, so the banner shows the
    // value the arrow will meet.
    windText->SetText(ShotHud::WindText(SingleGameConfig::GetInstance()->Wind));
    // The placement is written anew each time, because "TRY AGAIN" shows the same banner object a
    // second time, after PlayWindBanner has worked on it.
    windAnimTrans->SetAnchorMin({0.5f, 1.0f});
    windAnimTrans->SetAnchorMax({0.5f, 1.0f});
    windAnimTrans->SetAnchoredPosition({0.0f, -665.0f});
}

void GuideWindow::OnTapDown() {
    // Just the wind step waits for a tap; in another step the banner would start at the wrong
    // moment.
    if (step != 3) return;
    HideStep();
    WindAnim();
}

void GuideWindow::WindAnim() {
    ShotHud::PlaceWindArrow(windAnimArrowTrans, SingleGameConfig::GetInstance()->WindDir, -17.0f);
    // The end of the banner carries the tutorial on: GuideGame answers Msg_WindAnimOver by
    // readying the shooter and asking for step 4. Without this message the second arrow could not
    // be drawn.
    ShotHud::PlayWindBanner(windAnimTrans, windAnimArrowTrans, {107.0f, -402.0f},
                            [] { UnsafeMsgCenter::Send(MessageDefine::Msg_WindAnimOver); });
}

// ---- the end and leaving ----

void GuideWindow::ShowGuideOver(const MsgData&) {
    Statistics::FastGuideEvent(10);
    Statistics::Adjust_Event(engine::Settings::GetString("adjust_token_tutorial_complete", "tutcmp"));
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The dialog's callbacks run on a later click, so they hold a handle and do nothing if this
    // window is gone.
    engine::Handle<GuideWindow> self(this);
    // The first callback belongs to "GO TO MATCH" and the second to "TRY AGAIN"; swapping labels
    // means swapping callbacks too.
    TipsDoubleButtonWindow::Ask(LocalizationManager::GetTranslation("Perfect!Now you finished the tutorial"),
                    LocalizationManager::GetTranslation("GO TO MATCH"),
                    LocalizationManager::GetTranslation("TRY AGAIN"), [self] {
        if (GuideWindow* guide = self.Get()) guide->OnClickGotoMatch();
    }, [self] {
        if (GuideWindow* guide = self.Get()) guide->OnClickTryAgain();
    });
}

void GuideWindow::OnClickGotoMatch() {
    Statistics::FastGuideEvent(12);
    Quit();
}

void GuideWindow::OnClickTryAgain() {
    Statistics::FastGuideEvent(11);
    // Zero matches no step, so aim messages and taps have no effect until Msg_ShowStep1 sets it to
    // 1 again.
    step = 0;
    windAnimObj->SetActive(false);
    UnsafeMsgCenter::Send(MessageDefine::Msg_GuideAgain);
}

void GuideWindow::OnClickPause() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Handle<GuideWindow> self(this);
    // "Resume" gets an empty callback because the tutorial has nothing to undo; "Leave Game" is
    // the one that quits.
    TipsDoubleButtonWindow::Ask(LocalizationManager::GetTranslation("Do you want to exit game?"),
                    LocalizationManager::GetTranslation("Resume"),
                    LocalizationManager::GetTranslation("Leave Game"), {}, [self] {
        if (GuideWindow* guide = self.Get()) guide->Quit();
    }, false);
}

void GuideWindow::Quit() {
    // Written before leaving and on every path through here, so a player who goes by the pause
    // dialog or the back key is marked like one who finished.
    engine::PlayerPrefs::SetInt("CompleteGuide", 1);
    CampaignScene::LeaveToLobby(UIWindowName::Home);
}

namespace {

engine::GameObject* Panel(const std::string& name, engine::Transform* parent, const std::string& hint) {
    engine::Image* panel = ShotHud::Decor(name, parent, {900, 200}, engine::Color(0.1f, 0.12f, 0.18f, 0.7f));
    panel->rectTransform()->SetAnchoredPosition({0, 520});
    WindowFactory::FollowTerm(WindowFactory::AddText("hint", panel->transform(), {860, 180}, 44), hint);
    // Panels start hidden and ShowPanel reveals them; the builder switches on the welcome panel
    // itself.
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}

std::shared_ptr<engine::RuntimeAnimatorController> HandController() {
    // Built on first use and then shared by later guide windows. The state name "hold" has to
    // match the one HandHold plays.
    static const auto controller = [] {
        auto c = std::make_shared<engine::RuntimeAnimatorController>("guide_hand");
        c->AddState("hold", std::make_shared<engine::AnimationClip>("hold", 1.0f, true));
        c->AddState("release", std::make_shared<engine::AnimationClip>("release", 1.0f, true));
        c->SetDefaultState("hold");
        c->AddParameter("hold", engine::AnimatorControllerParameterType::Bool);
        c->AddParameter("release", engine::AnimatorControllerParameterType::Bool);
        return c;
    }();
    return controller;
}

void BuildGuide(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<GuideWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();

    w->welcome = Panel("welcome", t, "Welcome!");
    w->welcome->SetActive(true);
    w->step1 = Panel("step1", t, "Hold to draw the bow");
    w->step2 = Panel("step2", t, "Release to shoot");
    // The wind step waits for a tap anywhere.
    engine::Image* tap = WindowFactory::AddFullScreenImage("step3", t, engine::Color(0, 0, 0, 0.01f));
    // Its words sit on the same backing as the other steps', above the target rather than over it.
    engine::Image* backing =
        ShotHud::Decor("backing", tap->transform(), {900, 200}, engine::Color(0.1f, 0.12f, 0.18f, 0.7f));
    backing->rectTransform()->SetAnchoredPosition({0, 520});
    // The backing lets touches through to the full-screen image, which carries the trigger;
    // otherwise a tap on the words themselves could be lost.
    backing->SetRaycastTarget(false);
    WindowFactory::FollowTerm(WindowFactory::AddText("hint", backing->transform(), {860, 180}, 44),
                              "Mind the wind! Tap to go on");
    auto* trigger = tap->gameObject()->AddComponent<engine::EventTrigger>();
    // The trigger holds a handle rather than the raw pointer, so a press after the window is gone
    // finds nothing to call.
    engine::Handle<GuideWindow> self(w);
    trigger->Add(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
        if (GuideWindow* guide = self.Get()) guide->OnTapDown();
    });
    w->step3 = tap->gameObject();
    w->step3->SetActive(false);
    w->step4 = Panel("step4", t, "Hold to draw again");
    w->step5 = Panel("step5", t, "Release to shoot");

    // The hand needs a rectangle of its own as parent: HandHold and HideStep toggle the parent,
    // and hanging the hand directly on the root would switch the whole window off.
    engine::RectTransform* hint = WindowFactory::AddRect("handHint", t, {160, 160});
    hint->SetAnchoredPosition({0, -300});
    engine::Image* hand = ShotHud::Decor("hand", hint, {120, 120}, engine::Color(1, 0.9f, 0.8f, 1));
    WindowFactory::SetPicture(hand, "ui/hand");
    w->handAnim = hand->gameObject()->AddComponent<engine::Animator>();
    w->handAnim->SetRuntimeAnimatorController(HandController());
    hint->gameObject()->SetActive(false);

    engine::Button* pause = WindowFactory::AddButton("pause", t, {120, 120}, w, [w] { w->OnClickPause(); });
    pause->rectTransform()->SetAnchoredPosition({460, 840});
    WindowFactory::SetPicture(pause, "ui/pause");

    ShotHud::BuildWindBanner(w, t, engine::Color(0.1f, 0.12f, 0.18f, 0.8f));

    ShotHud::BuildScoreAndReticle(w, t);
}

}  // namespace

REGISTER_WINDOW(Guide, BuildGuide);
