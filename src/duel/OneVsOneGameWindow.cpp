/*
 * Draws the heads-up display of a duel and paces it with animations. Messages from the running
 * duel come in through the listeners, and the handlers read turn, round, scores and clock from the
 * static OneVsOneGameConfig rather than keeping copies. When the turn banner, the wind banner or
 * the shoot-off countdown ends, the window sends a message of its own to report it. After an arrow
 * the chain is score pop-up, then for the last arrow of a set the result banner, the cups and,
 * once the match is decided, the final result. The score label must be up to date before the
 * result banner starts, because the banner and the cups take their numbers from label text.
 */
#include "duel/OneVsOneGameWindow.h"

#include "duel/HeadPicture.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gameplay/ShotHud.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "duel/DuelRules.h"
#include "duel/OneVsOneGame.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "shell/ManagerScene.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using Config = OneVsOneGameConfig;
using engine::LocalizationManager;
using engine::Vector2;
using engine::Vector3;

namespace {

// Seconds left on the shot clock at or below which the bar may turn red.
constexpr float kWarnSeconds = 5.0f;

// Reads the colour back first so that only the alpha changes and the tint stays.
void SetAlpha(engine::Graphic* g, float a) {
    engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}


std::string T(const std::string& term) {
    return LocalizationManager::GetTranslation(term);
}

// The "SET" term, a space and the set number.
std::string SetLabel(int round) {
    return T("SET") + " " + std::to_string(round);
}

// Font sizes of the score line: totals such as "19:18" use the large one, two shoot-off distances
// the small one.
constexpr int kSetScoreFont = 72;
constexpr int kShootOffScoreFont = 38;

// A shoot-off arrow's distance as the score line shows it: centimetres with two decimals, "-" when none.
std::string ShootOffText(const std::shared_ptr<OneShotData>& arrow) {
    // An arrow that is absent or not valid has no distance to show. A distance of 0.0345 becomes
    // "3.45".
    if (!arrow || !arrow->valid) return "-";
    return engine::Format("{0:F2}", arrow->distance * 100.0f);
}

}  // namespace

void OneVsOneGameWindow::PlayEffect(const std::string& clip) {
    UnsafeMsgCenter::Send(MessageDefine::PLAY_EFFECT, MicData(clip, false));
}

// Builds the banner state machine in code, once, on the first call; later calls get the same
// shared controller. Both banners are entered through transitions with an empty source name, and
// go back to idle when their bool is cleared. Whoever sets a bool therefore relies on the event at
// the clip's end to clear it.
std::shared_ptr<engine::RuntimeAnimatorController> OneVsOneGameWindow::BannerController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::RuntimeAnimatorController>("OneVsOneGameWindow");
        auto turn = std::make_shared<engine::AnimationClip>("turn_banner", kTurnClip);
        engine::AnimationEvent turnOver;
        // This string is matched by name in OnAnimationEvent, so the two must change together. The
        // event sits at the very end of the clip, which makes it the signal that the banner is
        // over.
        turnOver.functionName = "OnTurnAnimOver";
        turnOver.time = kTurnClip;
        turn->AddEvent(turnOver);
        auto result = std::make_shared<engine::AnimationClip>("set_result", kSetResultClip);
        engine::AnimationEvent resultOver;
        resultOver.functionName = "OnSetResAnimOver";
        resultOver.time = kSetResultClip;
        result->AddEvent(resultOver);
        c->AddState("idle", nullptr);
        c->AddState("turn", turn);
        c->AddState("setResult", result);
        c->AddParameter("showTurn", engine::AnimatorControllerParameterType::Bool);
        c->AddParameter("showSetResult", engine::AnimatorControllerParameterType::Bool);
        using Mode = engine::AnimatorConditionMode;
        c->AddTransition({"", "turn", {{Mode::If, "showTurn"}}});
        c->AddTransition({"turn", "idle", {{Mode::IfNot, "showTurn"}}});
        c->AddTransition({"", "setResult", {{Mode::If, "showSetResult"}}});
        c->AddTransition({"setResult", "idle", {{Mode::IfNot, "showSetResult"}}});
        return c;
    }();
    return controller;
}

// ---- window life ----

void OneVsOneGameWindow::Start() {
    BaseWindow::Start();
    if (!anim) anim = GetComponent<engine::Animator>();
    const std::string frame = engine::PlayerPrefs::GetString("OppFrame", "");
    // An empty preference skips the load, and a picture that cannot be loaded leaves the frame as
    // the template has it.
    if (auto sprite = frame.empty() ? nullptr : engine::Resources::Load<engine::Sprite>("head/" + frame); oppframe && sprite) {
        // The template keeps the frame clear until there is one to show.
        oppframe->SetSprite(sprite);
        oppframe->SetColor(engine::Color::white());
    }
}

void OneVsOneGameWindow::RegisterWindowEvent() {
    RegisterDuelEvents();
    Listen(MessageDefine::Msg_EmojiPanelCLosed, &OneVsOneGameWindow::OnEmojiPanelClosed);
    Listen(MessageDefine::Msg_SendEmoji, &OneVsOneGameWindow::OnSendEmoji);
    Listen(MessageDefine::Msg_InOpration, &OneVsOneGameWindow::OnInOpration);
}

void OneVsOneGameWindow::RegisterDuelEvents() {
    Listen(MessageDefine::Msg_ShowTurnAnim, &OneVsOneGameWindow::ShowTurnAnim);
    Listen(MessageDefine::Msg_ShowWindAnim, &OneVsOneGameWindow::ShowWindAnim);
    Listen(MessageDefine::Msg_StartCount, &OneVsOneGameWindow::OnStartCount);
    Listen(MessageDefine::Msg_Shoot, &OneVsOneGameWindow::OnShoot);
    // A stopped clock is handled just like a released arrow: the bar is hidden and SendEmoji runs.
    Listen(MessageDefine::Msg_StopCount, &OneVsOneGameWindow::OnShoot);
    Listen(MessageDefine::Msg_ScreenBlink, &OneVsOneGameWindow::WarnAnim);
    Listen(MessageDefine::Msg_AimPos, &OneVsOneGameWindow::OnAimPos);
    Listen(MessageDefine::Msg_DisableAim, &OneVsOneGameWindow::OnDisableAim);
    Listen(MessageDefine::Msg_ScoreChange, &OneVsOneGameWindow::OnScoreChange);
    Listen(MessageDefine::Msg_ShowScoreAnim, &OneVsOneGameWindow::ShowScoreAnim);
    Listen(MessageDefine::Msg_SetChange, &OneVsOneGameWindow::OnSetChange);
    Listen(MessageDefine::Msg_ShowShootOffAnim, &OneVsOneGameWindow::ShowShootOffAnim);
}

void OneVsOneGameWindow::OnEnter() {
    // Input stays off during the entry animation; OnDidEnter turns it on.
    if (canvasGroup) canvasGroup->SetInteractable(false);
    HeadPicture::Show(oppHead, Config::player2Tex);
    // Only a replayed recording supplies the name here; without one the label is left untouched.
    if (Config::resData) oppName->SetText(Config::resData->data.opp_info.name);
    oppturn->SetActive(!Config::IsMyTurn());
    setNum->SetText(T("SET") + ":1");
    setScoreNum->SetText("0:0");
    selfSide->SetText(T("You"));
    shootOffTitle->SetText(T("Shoot off"));
}

// Fades the window in for 0.3 s, then drops the score board into place in 0.5 s. The board starts
// one and a half of its own heights above its rest position, and its end height is the fixed -21,
// not the rest value read here.
engine::Routine OneVsOneGameWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    const float height = setBg->rect().height;
    const Vector2 rest = setBg->anchoredPosition();
    setBg->SetAnchoredPosition({rest.x, rest.y + 1.5f * height});
    engine::DOFade(canvasGroup, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.3f);
    engine::DOAnchorPosY(setBg, -21.0f, 0.5f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.5f);
}

void OneVsOneGameWindow::OnDidEnter() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
    // Sent after input is enabled, so listeners find the window ready for use.
    UnsafeMsgCenter::Send(MessageDefine::Msg_GameUIEnter);
}

void OneVsOneGameWindow::OnPause() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
}

void OneVsOneGameWindow::OnResume() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
}

void OneVsOneGameWindow::OnExit() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
    // The warning blink loops without end, so it has to be stopped by hand when the window leaves.
    StopWarning();
}

engine::Routine OneVsOneGameWindow::ExitAnimatoion() {
    co_await engine::NextFrame();
}

void OneVsOneGameWindow::OnBack() {
    // The back key acts as the pause button, and only while that button is visible and the window
    // takes input.
    if (canvasGroup && canvasGroup->interactable() && pause->activeInHierarchy()) OnClickPause();
}

// Receives the clip events by name and turns them into the two banner endings. True means the
// event was used; unknown names go on to the base class.
bool OneVsOneGameWindow::OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent& event) {
    if (functionName == "OnTurnAnimOver") {
        OnTurnAnimOver();
        return true;
    }
    if (functionName == "OnSetResAnimOver") {
        OnSetResAnimOver();
        return true;
    }
    return BaseWindow::OnAnimationEvent(functionName, event);
}

// ---- the turn banner ----

void OneVsOneGameWindow::ShowTurnAnim(int seat) {
    const bool opponent = seat != RealPVPGameData::my_index;
    // The opening shot of the match gets its own wording; every later turn uses the plain turn
    // text.
    if (Config::round == 1 && Config::turnCount == 0)
        turnTxt->SetText(T(opponent ? "Opponent goes first" : "You go first"));
    else
        turnTxt->SetText(T(opponent ? "Opponent's turn" : "Your turn"));
    // The index counts arrows already shot, so the one about to be shot is one higher. With one
    // arrow gone in set 2 the label ends in "2(2/2)"; in the shoot-off the total is 1.
    const int arrow = (opponent ? Config::palyer2ShotIndex : Config::palyer1ShotIndex) + 1;
    const char* arrows = Config::round == Config::kShootOff ? "1" : "2";
    startSetNum->SetText(SetLabel(Config::round) + "(" + std::to_string(arrow) + "/" + arrows + ")");
    startSetNum->SetColor(opponent ? txtred : txtblue);
    start_red->SetActive(opponent);
    // The opponent marker is hidden while the banner runs and set again from the current turn in
    // OnTurnAnimOver.
    oppturn->SetActive(false);
    turnAnim->SetActive(true);
    if (anim) anim->SetBool("showTurn", true);
}

void OneVsOneGameWindow::OnTurnAnimOver() {
    // The bool is cleared so that the state machine can return to idle and the banner can be
    // triggered again next turn. The message goes out last, when the marks already show whose turn
    // it is.
    if (anim) anim->SetBool("showTurn", false);
    turnAnim->SetActive(false);
    oppturn->SetActive(!Config::IsMyTurn());
    if (set_red) set_red->SetActive(!Config::IsMyTurn());
    UnsafeMsgCenter::Send(MessageDefine::Msg_TurnAnimOver);
}

// ---- the wind banner and the clock ----

int OneVsOneGameWindow::OppArrowId() {
    // Takes the arrow picked by the running game, or 201 when there is no game. It also writes the
    // id into the recording, so the opponent's card there names the same arrow as the wind banner.
    int arrow = 201;
    if (OneVsOneGame* game = OneVsOneGame::Inst()) arrow = game->NewRndomArrow;
    if (Config::resData) Config::resData->data.opp_info.equip_arrow = arrow;
    return arrow;
}

void OneVsOneGameWindow::ShowWindAnim(const MsgData&) {
    OneVsOneGameConfig* config = Config::GetInstance();
    // Shared by the path without wind and the end of the animation, so the clock bar appears full
    // in both cases.
    auto showClock = [this] {
        progress->gameObject()->SetActive(true);
        progress->SetFillAmount(1.0f);
    };
    // Without wind there is nothing to animate, but the message must still go out, since listeners
    // wait for the same signal either way.
    if (config->Wind <= 0.0f) {
        windAnimObj->SetActive(false);
        UnsafeMsgCenter::Send(MessageDefine::Msg_WindAnimOver);
        showClock();
        return;
    }
    windAnimObj->SetActive(true);
    // Percentage of the wind that the shooter's arrow takes away. With 20 and a wind of 3.0 the
    // banner shows 2.4 and "-20.0%".
    float r = static_cast<float>(UserData::GetInstance()->GetEquipArrowData().defend);
    if (!Config::IsMyTurn()) {
        const int arrow = OppArrowId();
        const auto& rows = GameData::GetInstance()->ArrowLevelDic;
        // The rows are keyed by arrow id times 100 plus 1, so arrow 201 is looked up as 20101. An
        // id without a row reduces nothing.
        auto it = rows.find(arrow * 100 + 1);
        r = it != rows.end() ? static_cast<float>(it->second.defend) : 0.0f;
    }
    const char* format = !Config::IsMyTurn() ? OppWindFormat() : " <color=#09FF6E>{0:F1}</color>";
    windText->SetText(T("WIND") + engine::Format(format, config->Wind * (1.0f - r / 100.0f)));
    windLose->SetText(engine::Format("-{0:F1}%", r));

    // An earlier flight is stopped before the positions are reset; otherwise its tweens would keep
    // pulling the banner and its end would report a second time.
    engine::DOKill(windAnimTrans);
    engine::DOKill(windAnimArrowTrans);
    windAnimTrans->SetAnchorMin({0.5f, 1.0f});
    windAnimTrans->SetAnchorMax({0.5f, 1.0f});
    windAnimTrans->SetAnchoredPosition({0.0f, -665.0f});
    windAnimTrans->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
    ShotHud::PlaceWindArrow(windAnimArrowTrans, config->WindDir, 4.0f);

    // The callbacks hold a handle instead of the raw pointer, because the window can be gone by
    // the time they run; Get then returns null and they do nothing.
    engine::Handle<OneVsOneGameWindow> self(this);
    auto seq = engine::DOTween::Sequence();
    seq->SetTarget(windAnimTrans);
    seq->Append(engine::DOAnchorPosX(windAnimArrowTrans, 0.0f, 0.3f)->SetEase(engine::Ease::OutSine));
    seq->AppendCallback([self] {
        OneVsOneGameWindow* w = self.Get();
        if (!w) return;
        // The anchor moves from top centre to top left, so positions are now measured from the
        // left edge. Starting at half the screen width stands for the middle, and the slide below
        // ends 107 from the left.
        w->windAnimTrans->SetAnchorMin({0.0f, 1.0f});
        w->windAnimTrans->SetAnchorMax({0.0f, 1.0f});
        w->windAnimTrans->SetAnchoredPosition({engine::Screen::width() * 0.5f, -665.0f});
    });
    seq->Append(engine::DOScale(windAnimTrans, 1.5f, 0.1f));
    seq->Append(engine::DOScale(windAnimTrans, 1.0f, 0.1f)->SetEase(engine::Ease::Linear));
    // The slide starts together with the shrink but lasts 0.6 s against 0.1 s, and the closing
    // callback waits for the longer one. The whole banner takes 0.3 + 0.1 + 0.6 = 1.0 s.
    seq->Join(engine::DOAnchorPos(windAnimTrans, {107.0f, -350.0f}, 0.6f)->SetEase(engine::Ease::OutSine));
    seq->AppendCallback([self, showClock] {
        if (!self.Get()) return;
        UnsafeMsgCenter::Send(MessageDefine::Msg_WindAnimOver);
        showClock();
    });
}

void OneVsOneGameWindow::OnStartCount(const MsgData&) {
    progress->gameObject()->SetActive(true);
    progress->SetFillAmount(1.0f);
}

void OneVsOneGameWindow::Update() {
    // A hidden bar is not updated, so showing or hiding it is all that starts or ends the clock
    // display.
    if (!progress || !progress->gameObject()->activeSelf()) return;
    // Guards the division below against a length of zero or less. With 5 s left of 20 the bar is a
    // quarter full and, where ClockTurnsRed allows it, red.
    const float limite = Config::limite > 0.0f ? Config::limite : 1.0f;
    progress->SetFillAmount(Config::counter / limite);
    progress->SetColor(ClockTurnsRed() && Config::counter <= kWarnSeconds ? engine::Color(1, 0, 0)
                                                                           : engine::Color(1, 1, 0));
}

void OneVsOneGameWindow::OnShoot(const MsgData&) {
    progress->gameObject()->SetActive(false);
    // Refilled while hidden, so the bar does not flash its old level when it is shown again.
    progress->SetFillAmount(1.0f);
    SendEmoji();
}

// Ends the blink from whichever side comes first: the off message, the timer or the window
// leaving. It may be called with nothing running. The pending timer is cancelled too, or it would
// cut a later warning short.
void OneVsOneGameWindow::StopWarning() {
    if (warnSeq) warnSeq->Kill();
    warnSeq.reset();
    CancelInvoke("StopWarning");
    if (warnImg) warnImg->gameObject()->SetActive(false);
}

void OneVsOneGameWindow::WarnAnim(bool on) {
    if (auto* audio = GetComponent<engine::AudioSource>()) {
        if (!on)
            audio->Stop();
        else if (SoundManager::GetInstance()->isEffectOpen())
            audio->Play();
    }
    // The sound above plays in both seats' turns, but the screen blinks only for the local player.
    if (!Config::IsMyTurn()) return;
    if (!on) {
        StopWarning();
        return;
    }
    // A second warning replaces the first, so there are never two blink sequences or two timers.
    StopWarning();
    warnImg->gameObject()->SetActive(true);
    SetAlpha(warnImg, 0.0f);
    warnSeq = engine::DOTween::Sequence();
    warnSeq->SetTarget(warnImg);
    warnSeq->Append(engine::DOFade(warnImg, 1.0f, 0.5f)->SetEase(engine::Ease::Linear));
    warnSeq->Append(engine::DOFade(warnImg, 0.0f, 0.5f)->SetEase(engine::Ease::Linear));
    warnSeq->SetLoops(-1);
    engine::Handle<OneVsOneGameWindow> self(this);
    // One blink takes 1.0 s, so the timer ends the endless loop just before the fifth one is
    // complete.
    Invoke("StopWarning", 4.9f, [self] {
        if (OneVsOneGameWindow* w = self.Get()) w->StopWarning();
    });
}

// ---- the crosshair ----

void OneVsOneGameWindow::OnAimPos(const MsgData&) {
    engine::Camera* cam = engine::Camera::main();
    // Scales the crosshair with the zoom: 0.73 at a field of view of 60, 1.46 at 30. Without a
    // usable camera 60 is assumed.
    const float fov = cam && cam->fieldOfView() > 0.0f ? cam->fieldOfView() : 60.0f;
    ShotHud::PlaceReticle(zhunxing, zhunxingAnim, 60.0f / fov * 0.73f, Config::HandBreath1.Get());
}

void OneVsOneGameWindow::OnDisableAim(const MsgData&) {
    // The crosshair is moved far off screen rather than deactivated.
    zhunxing->SetAnchoredPosition({-9999.0f, -9999.0f});
}

// ---- set label, score and the score pop-up ----

void OneVsOneGameWindow::OnSetChange(const MsgData&) {
    if (Config::round == Config::kShootOff) {
        setNum->SetText(T("Shoot off"));
        // Placeholder until the first shoot-off arrow is scored and OnScoreChange writes the
        // distances.
        setScoreNum->SetText("--:--");
        setScoreNum->SetFontSize(kShootOffScoreFont);
    } else {
        setNum->SetText(SetLabel(Config::round));
        setScoreNum->SetText("0:0");
    }
}

void OneVsOneGameWindow::OnScoreChange(const MsgData&) {
    if (Config::round < Config::kShootOff) {
        // An unshot set totals -1, which is shown as 0. After a 9 and a 10 against nothing the
        // line reads "19:0".
        const int own = std::max(Config::GetRoundTotalScoreSelf(Config::round), 0);
        const int opp = std::max(Config::GetRoundTotalScoreOpp(Config::round), 0);
        setScoreNum->SetFontSize(kSetScoreFont);
        setScoreNum->SetText(engine::Format("{0:D0}:{1:D0}", own, opp));
        return;
    }
    // Two distances need a smaller size to stay between the trophy rows.
    setScoreNum->SetFontSize(kShootOffScoreFont);
    setScoreNum->SetText(ShootOffText(Config::GetSelfCurrentGrade()) + ":" +
                         ShootOffText(Config::GetOppCurrentGradeLocal()));
}

bool OneVsOneGameWindow::LastArrowOfSet() const {
    // Holds only while the shot just scored has not been counted yet: turnCount then runs 0 to 3
    // in a set and 0 to 1 in the shoot-off. Once AdvanceTurn has run, the answer is about the next
    // shot.
    return Config::turnCount == (Config::round == Config::kShootOff ? 1 : 3);
}

void OneVsOneGameWindow::SendCameraBack() {
    // The number says whose arrow was just shown, 2 for the local player and 1 for the opponent,
    // whichever seat the local player has. It depends on the turn not having passed on yet.
    UnsafeMsgCenter::Send(MessageDefine::Msg_CameraGoBack, Config::turn == RealPVPGameData::my_index ? 2 : 1);
}

void OneVsOneGameWindow::ShowScoreAnim(const MsgData&) {
    // A time-out is booked as -1 and is shown and heard as a miss, since both the sound and the
    // picture are chosen by this number.
    const int g = std::max(Config::CurGrade, 0);
    PlayEffect(std::to_string(g));
    // The saved count of 11s grows only for the local player's own arrows; an active opponent
    // marker means the arrow was the other seat's.
    if (g == 11 && CountsX() && !oppturn->activeSelf())
        engine::PlayerPrefs::SetInt("SHOOT11", engine::PlayerPrefs::GetInt("SHOOT11", 0) + 1);
    scoreImg->SetSprite(engine::Resources::Load<engine::Sprite>(ShotHud::ScorePicture(g)));
    scoreImg->SetNativeSize();
    scoreImg->SetColor(engine::Color::white());
    scoreAnimTrans->SetAnchoredPosition({0.0f, 113.0f});
    scoreAnimObj->SetActive(true);
    if (otherFaceTip) {
        const bool other = Config::ownArrowOnOtherFace && Config::IsMyTurn();
        if (other) otherFaceTip->SetText(T("Rival's face: scored from yours"));
        otherFaceTip->gameObject()->SetActive(other);
    }
    auto* group = scoreAnimObj->GetComponent<engine::CanvasGroup>();
    group->SetAlpha(1.0f);

    // A pop-up still running ends without going on a second time.
    engine::DOKill(scoreAnimObj);
    engine::DOKill(scoreAnimTrans);
    engine::DOKill(group);
    auto seq = engine::DOTween::Sequence();
    seq->SetTarget(scoreAnimObj);
    // A miss fades in place: 0.5 s in, 1.0 s held, 0.5 s out. A hit pops up from nothing and
    // rises, and is over after 0.4 + 0.9 + 0.16 = 1.46 s.
    if (g == 0) {
        scoreAnimTrans->SetLocalScale(Vector3::one());
        scoreBot->SetActive(false);
        group->SetAlpha(0.0f);
        seq->Append(engine::DOFade(group, 1.0f, 0.5f)->SetEase(engine::Ease::OutSine));
        seq->AppendInterval(1.0f);
        seq->Append(engine::DOFade(group, 0.0f, 0.5f));
    } else {
        scoreAnimTrans->SetLocalScale(Vector3::zero());
        scoreBot->SetActive(g <= 10);
        seq->Append(engine::DOScale(scoreAnimTrans, 1.0f, 0.4f)->SetEase(engine::Ease::OutBack));
        seq->Join(engine::DOAnchorPosY(scoreAnimTrans, 400.0f, 0.4f)->SetEase(engine::Ease::OutBack));
        seq->AppendInterval(0.9f);
        seq->Append(engine::DOFade(group, 0.0f, 0.16f));
        // The swell and shrink take 0.06 + 0.1 = 0.16 s, the same as the fade they are joined to,
        // so both finish together.
        auto pulse = engine::DOTween::Sequence();
        pulse->Append(engine::DOScale(scoreAnimTrans, 1.05f, 0.06f));
        pulse->Append(engine::DOScale(scoreAnimTrans, 0.2f, 0.1f));
        seq->Join(pulse);
    }
    engine::Handle<OneVsOneGameWindow> self(this);
    seq->AppendCallback([self] {
        OneVsOneGameWindow* w = self.Get();
        if (!w) return;
        w->scoreAnimObj->SetActive(false);
        if (w->otherFaceTip) w->otherFaceTip->gameObject()->SetActive(false);
        // After the last arrow of a set the camera message is held back until the result banner is
        // over; otherwise it goes out at once.
        if (w->LastArrowOfSet())
            w->ShowSetResult();
        else
            w->SendCameraBack();
    });
}

// ---- the set result and the cups ----

void OneVsOneGameWindow::ShowSetResult() {
    // The banner copies what the score line shows: "19:18" is split at the colon into 19 and 18.
    // OnScoreChange must have handled the last arrow before this runs.
    setResSetNum->SetText(setNum->text());
    const std::string score = setScoreNum->text();
    const size_t colon = score.find(':');
    const std::string own = score.substr(0, colon);
    const std::string opp = colon == std::string::npos ? std::string() : score.substr(colon + 1);
    setResScoreNumSelf->SetText(own);
    setResScoreNumOpp->SetText(opp);
    DuelRules::Award award = DuelRules::Award::Both;
    // Shoot-off labels hold distances or "-", not totals, so the winner is taken from the booked
    // arrows. A missing or invalid arrow is passed on as not valid with distance 0. First stands
    // for the local player.
    if (Config::round == Config::kShootOff) {
        std::shared_ptr<OneShotData> mine = Config::GetSelfGrade(Config::kShootOff, 1);
        std::shared_ptr<OneShotData> theirs = Config::GetOppGrade(Config::kShootOff, 1);
        const bool ownValid = mine && mine->valid;
        const bool oppValid = theirs && theirs->valid;
        award = DuelRules::CompareShootOffLocal(ownValid, ownValid ? mine->distance : 0.0f, oppValid,
                                                oppValid ? theirs->distance : 0.0f);
    } else {
        award = DuelRules::CompareTotals(std::atoi(own.c_str()), std::atoi(opp.c_str()));
    }
    const char* desc = award == DuelRules::Award::First    ? "YOU WIN"
                       : award == DuelRules::Award::Second ? "OPPONENT WIN"
                                                           : "DRAW";
    setResDesc->SetText(T(desc));
    // Only a lost set is shown in red; a draw uses the same blue as a win.
    const bool lost = award == DuelRules::Award::Second;
    round_red->SetActive(lost);
    setResSetNum->SetColor(lost ? txtred : txtblue);
    setResult->SetActive(true);
    if (anim) anim->SetBool("showSetResult", true);
}

void OneVsOneGameWindow::OnSetResAnimOver() {
    if (anim) anim->SetBool("showSetResult", false);
    setResult->SetActive(false);
    SendCameraBack();
    // The shoot-off awards no cup and goes straight to the final result.
    if (Config::round == Config::kShootOff) {
        OnSHowFinalRes();
        return;
    }
    FlyCups();
}

void OneVsOneGameWindow::FlyCups() {
    // The totals come from the banner's labels, so the cups follow the same numbers the player has
    // just read. On a draw both sides get a cup.
    const int own = std::atoi(setResScoreNumSelf->text().c_str());
    const int opp = std::atoi(setResScoreNumOpp->text().c_str());
    const DuelRules::Award award = DuelRules::CompareTotals(own, opp);
    // Sets 1 to 3 map to trophy slots 0 to 2; the clamp keeps the index in range for any other
    // round value.
    const size_t slot = static_cast<size_t>(std::clamp(Config::round, 1, 3) - 1);
    const bool mine = award != DuelRules::Award::Second;
    const bool theirs = award != DuelRules::Award::First;
    const std::string sound = award == DuelRules::Award::Second ? "cup_lose" : "get_cup";

    struct Flight {
        engine::RectTransform* cup;
        engine::GameObject* slot;
        bool shown;
    };
    const Flight flights[] = {{selfCupTrans, selfTrophies[slot], mine}, {oppCupTrans, oppTrophies[slot], theirs}};
    for (const Flight& f : flights) {
        // The cup is reset even if it will not fly, because the last flight left it shrunk and
        // sitting on a trophy slot.
        engine::DOKill(f.cup);
        f.cup->SetLocalScale(Vector3::one());
        f.cup->SetAnchoredPosition({0.0f, 291.0f});
        f.cup->gameObject()->SetActive(f.shown);
        auto* image = f.cup->gameObject()->GetComponent<engine::Image>();
        if (!f.shown || !image) continue;
        SetAlpha(image, 0.0f);
        // Read after the reset above, so the path begins at the start position. World positions
        // are used for both ends, so cup and slot need not share a parent.
        const Vector3 from = f.cup->position();
        const Vector3 to = f.slot->transform()->position();
        // The cup swings out to its own side on the way up to the slot.
        const Vector3 bend = (from + to) * 0.5f + Vector3((to.x - from.x) * 0.4f, 0.0f, 0.0f);
        auto seq = engine::DOTween::Sequence();
        seq->SetTarget(f.cup);
        seq->Append(engine::DOFade(image, 1.0f, 0.5f)->SetEase(engine::Ease::Linear));
        seq->Append(engine::DOPath(f.cup, {bend, to}, 0.5f, engine::PathType::CatmullRom)
                        ->SetEase(engine::Ease::OutExpo));
        seq->Join(engine::DOScale(f.cup, 0.18f, 0.5f)->SetEase(engine::Ease::OutExpo));
    }
    engine::Handle<OneVsOneGameWindow> self(this);
    // The delay equals the 0.5 s fade plus the 0.5 s flight, so the slot picture replaces the cup
    // as it arrives. The values are captured by copy, since the round may have moved on by then.
    Invoke("CupsLanded", 1.0f, [self, slot, mine, theirs, sound] {
        OneVsOneGameWindow* w = self.Get();
        if (!w) return;
        w->selfCupTrans->gameObject()->SetActive(false);
        w->oppCupTrans->gameObject()->SetActive(false);
        w->selfTrophies[slot]->SetActive(mine);
        w->selfNoTrophies[slot]->SetActive(!mine);
        w->oppTrophies[slot]->SetActive(theirs);
        w->oppNoTrophies[slot]->SetActive(!theirs);
        PlayEffect(sound);
        // The flag is read on landing, not at take-off, so a decision made during the flight still
        // leads to the final result.
        if (Config::pvpover) w->OnSHowFinalRes();
    });
}

// ---- the shoot-off countdown ----

void OneVsOneGameWindow::ShowShootOffAnim(const MsgData&) {
    // Stops a countdown still running, so that a restart does not report ready twice.
    engine::DOKill(shootOffBg);
    shootOffBg->gameObject()->SetActive(true);
    shootOffBg->SetColor(engine::Color::white());
    shootOffTime->SetText("");
    engine::Handle<OneVsOneGameWindow> self(this);
    auto seq = engine::DOTween::Sequence();
    seq->SetTarget(shootOffBg);
    // The picture is already opaque, so this step only delays the "3" by 0.2 s. The "1" shows just
    // during the 0.3 s fade-out, and ready follows after 2.5 s in total.
    seq->Append(engine::DOFade(shootOffBg, 1.0f, 0.2f));
    seq->AppendCallback([self] {
        if (OneVsOneGameWindow* w = self.Get()) w->shootOffTime->SetText("3");
    });
    seq->AppendInterval(1.0f);
    seq->AppendCallback([self] {
        if (OneVsOneGameWindow* w = self.Get()) w->shootOffTime->SetText("2");
    });
    seq->AppendInterval(1.0f);
    seq->AppendCallback([self] {
        if (OneVsOneGameWindow* w = self.Get()) w->shootOffTime->SetText("1");
    });
    seq->Append(engine::DOFade(shootOffBg, 0.0f, 0.3f));
    seq->AppendCallback([self] {
        OneVsOneGameWindow* w = self.Get();
        if (!w) return;
        SetAlpha(w->shootOffBg, 0.0f);
        w->shootOffBg->gameObject()->SetActive(false);
        UnsafeMsgCenter::Send(MessageDefine::Msg_Ready);
    });
}

// ---- pause and leave ----

void OneVsOneGameWindow::OnClickPause() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    engine::Handle<OneVsOneGameWindow> self(this);
    // Resume has an empty callback; only the leave button does something, and only if the window
    // still exists when it is pressed.
    TipsDoubleButtonWindow::Ask(T("Your rival will win if you leave"), T("Resume"), T("Leave Game"), {}, [self] {
        if (OneVsOneGameWindow* hud = self.Get()) hud->Quit();
    }, false);
}

void OneVsOneGameWindow::Quit() {
    // The loss is reported before the duel is told to close and before its windows go.
    UnsafeMsgCenter::Send(MessageDefine::Msg_UploadeLose);
    UnsafeMsgCenter::Send(MessageDefine::CLOSE_ONEVSONE);
    if (UIManager* ui = UIManager::Instance()) {
        // This window may be among those closed, so nothing after this point uses its members. The
        // return to the lobby runs even without a UI manager.
        ui->CloseAllWindow(false, true);
        ui->Show(UIWindowName::Bg, true);
    }
    ManagerScene::ReturnToLobby(UIWindowName::Home);
}
