/*
 * Shows the details of one chest slot and offers to start its timer, open it at once for cash, or
 * shorten the timer by a rewarded video. The slot is reached through a handle that is fetched and
 * tested again in each answer, because it may have gone or been emptied meanwhile. An accepted
 * unlock or video cut is written to the slot's record and to ChestBoxes, saved, and drawn by both
 * Init methods; a paid opening is handed to SingleSlot::Opened. The video path runs in steps:
 * fetch a code, show the video, wait for Msg_VideoOver, then request the cut. SDKManager::videoPos
 * marks the video as this window's from the click to its end.
 */
#include "rewards/SlotsInfoWindow.h"

#include <cmath>
#include <string>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "engine/tween/TweenExtensions.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "rewards/ChestBoxes.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "rewards/LadderLine.h"
#include "rewards/RewardAnswerRecords.h"
#include "shell/GameUtil.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

namespace {

void PlayButtonSound(const char* clip) {
    SoundManager* sound = SoundManager::GetInstance();
    if (sound && sound->isEffectOpen()) sound->PlayEffect(clip);
}

void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

int SlotsInfoWindow::LadderBonus(int total, int incomeAdd) {
    return LadderLine::Bonus(total, incomeAdd);
}

// The first message redraws the video button; the second tells whether the video was watched to
// its end.
void SlotsInfoWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_VideoStateChange, &SlotsInfoWindow::InitVideo);
    Listen(MessageDefine::Msg_VideoOver, &SlotsInfoWindow::OnVideoOver);
}

void SlotsInfoWindow::RemoveWindowEvent() {
    StopListening();
}

// count gathers the time between two checks for an available video, see Update.
void SlotsInfoWindow::OnEnter() {
    count = 0.0f;
    Init();
}

// The panel grows from nothing to full size in 0.3 seconds, overshooting slightly, while the base
// animation awaited below runs alongside.
engine::Routine SlotsInfoWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

void SlotsInfoWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

// The close button and Back pass true; the closes this window makes by itself pass false.
void SlotsInfoWindow::CloseSelf(bool destroyIt) {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, destroyIt);
}

void SlotsInfoWindow::OnClickClose() {
    CloseSelf(true);
}

// Draws one of three cases: a locked chest, a counting one, or one whose time has run out, which
// closes the window. Without a slot or a record it closes as well. It is called again after each
// change to the record, so each case sets the visibility of the parts it affects both ways.
void SlotsInfoWindow::Init() {
    SingleSlot* s = slot.Get();
    if (!s || !s->data) {
        CloseSelf(false);
        return;
    }
    const PvpBoxData& d = *s->data;
    boxName->SetText(LocalizationManager::GetTranslation(d.name));
    coinNum->SetText(d.coin);
    cardsNum->SetText("x" + d.total);
    LadderLine::Show(ladder_totalNum, LadderLine::Current(std::atoi(d.total.c_str())));
    // The whole string is the translation term: level "3" looks up "Lv3 Chest(for 3jie)", where
    // the space is a non-breaking one. A plain space would make a different term.
    fieldName->SetText(LocalizationManager::GetTranslation("Lv" + d.level + "\u00A0Chest(for " + d.level + "jie)"));
    const engine::Vector2 size = Bg->sizeDelta();
    if (d.start_at.empty()) {
        // The timer has not started, so the price covers the full coolDown: 7200 seconds cost 12.
        cashNum = SingleSlot::PriceOf(static_cast<float>(d.coolDown));
        priceTxt->SetText(std::to_string(cashNum));
        SetShown(videoObj, false);
        SetShown(videoEff, false);
        Bg->SetSizeDelta({size.x, 716});
        SetShown(countingObj, false);
        // Only one chest may count down at a time. While another one does, this chest can be
        // opened for cash but not unlocked, and the note about the other chest shows.
        const bool another = ChestBoxes::IsAnyCardCounting(s->position);
        SetShown(anotherCountingObj, another);
        SetShown(OpenBtnObj, another);
        SetShown(UnlockBtnObj, !another);
        return;
    }
    const float remaining = ChestBoxes::Remaining(d);
    if (remaining > 0) {
        // The video button needs the taller panel: its centre is at -340 and its lower edge at
        // -395, past the 358 half height of a 716 panel but within the 414 of an 828 one.
        Bg->SetSizeDelta({size.x, SDKManager::IsAdOpen() ? 828.0f : 716.0f});
        SetShown(countingObj, true);
        SetShown(OpenBtnObj, true);
        SetShown(anotherCountingObj, false);
        SetShown(UnlockBtnObj, false);
        // Priced on the time left, not the full time, so it falls by one for each 600 seconds that
        // pass.
        cashNum = SingleSlot::PriceOf(remaining);
        priceTxt->SetText(std::to_string(cashNum));
        timeTxt->SetText(GameUtil::ConvertToTimeStr(static_cast<int>(std::ceil(remaining))));
        InitVideo();
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("unlocking", false));
        return;
    }
    Bg->SetSizeDelta({size.x, 716});
    // Nothing is left to unlock or pay for; the slot itself opens a ready chest when tapped.
    CloseSelf(false);
    SetShown(videoObj, false);
    SetShown(videoEff, false);
}

// Runs from Init, from the ad state message, from the check in Update and after a video that was
// broken off. With ads off, or with no time left to cut, the button and its glow are hidden.
void SlotsInfoWindow::InitVideo(const MsgData&) {
    if (!SDKManager::IsAdOpen()) {
        SetShown(videoObj, false);
        SetShown(videoEff, false);
        return;
    }
    SingleSlot* s = slot.Get();
    // The message can arrive while the slot is not counting; the parts then stay as Init left
    // them.
    if (!s || !s->data || s->state != SlotsState::CountDown) return;
    const float remaining = ChestBoxes::Remaining(*s->data);
    if (remaining <= 0) {
        SetShown(videoObj, false);
        SetShown(videoEff, false);
        return;
    }
    // Without a loaded video the button stays visible but grey and inert, with a loading text and
    // no glow.
    const bool ready = SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation);
    SetShown(videoObj, true);
    SetShown(videoEff, ready);
    video->SetInteractable(ready);
    if (auto* image = video->GetComponent<engine::Image>())
        image->SetColor(ready ? engine::Color::white() : engine::Color(0.6f, 0.6f, 0.6f));
    videoTxt->SetText(LocalizationManager::GetTranslation(ready ? "1hour" : "Videon in loading"));
}

void SlotsInfoWindow::Update() {
    BaseWindow::Update();
    SingleSlot* s = slot.Get();
    if (!s || !s->data || s->state != SlotsState::CountDown || !SDKManager::IsAdOpen()) return;
    const float remaining = ChestBoxes::Remaining(*s->data);
    // Init finds the timer run out as well and closes the window.
    if (remaining <= 0) {
        cashNum = 0;
        Init();
        return;
    }
    cashNum = SingleSlot::PriceOf(remaining);
    priceTxt->SetText(std::to_string(cashNum));
    timeTxt->SetText(GameUtil::ConvertToTimeStr(static_cast<int>(std::ceil(remaining))));
    // While the button is inert, availability is asked about once a second instead of every frame.
    // A positive answer makes InitVideo enable the button, which ends the checks.
    if (!video->interactable()) {
        count += engine::Time::deltaTime();
        if (count >= 1.0f) {
            count = 0.0f;
            if (SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation)) InitVideo();
        }
    }
}

// ---------------------------------------------------------------- unlock

void SlotsInfoWindow::OnClickUnlock() {
    PlayButtonSound("start_unlock");
    SendUnlock();
}

// The slot is named to the server by its position, sent as text.
void SlotsInfoWindow::SendUnlock() {
    SingleSlot* s = slot.Get();
    if (!s) return;
    ChestPopups::ShowWaiting();
    HttpNetWork::GetInstance()->UnlockBox(std::to_string(s->position),
                                          NetCallback(this, [this](NetResponse r) { OnUnlockCard(r); }));
}

void SlotsInfoWindow::OnUnlockCard(const NetResponse& response) {
    // Closed before the outcome is looked at, so both the retry and the accepted path leave no
    // waiting window behind.
    ChestPopups::CloseWaiting();
    SingleSlot* s = slot.Get();
    // A slot or record that has gone is treated like a refused answer: nothing is changed and
    // Retry is offered.
    if (!s || !s->data ||
        !AcceptedAnswer::Check(response, "SlotsInfoWindow: unlock", {{"success", AnswerField::Text}})) {
        engine::Handle<SlotsInfoWindow> self(this);
        ChestPopups::OfferRetry(response.Error, [self] {
            if (SlotsInfoWindow* w = self.Get()) w->OnClickUnlock();
        });
        return;
    }
    Statistics::GA_DesignEvent("unlock_chest_" + std::to_string(s->data->quality));
    // The card clock restarts for this timer; every other value on it keeps its remaining time.
    ChestBoxes::RestartCardClock();
    // Any text that is not empty will do here: StateOf and Init only test whether start_at is
    // empty. With the clock just restarted, the countdown begins with the full coolDown.
    s->data->start_at = "now";
    ChestBoxes::Put(*s->data);
    ChestBoxes::SaveLocal();
    s->state = SlotsState::CountDown;
    // The slot is brought up to date first, because InitVideo, reached through the window's Init,
    // shows the video button only if the slot's state is CountDown.
    s->Init();
    Init();
}

// ---------------------------------------------------------------- open now

void SlotsInfoWindow::OnClickOpen() {
    // Compared with the price on display, kept in cashNum by Init and Update. A balance equal to
    // the price is enough.
    if (UserData::GetInstance()->GetCash() >= cashNum) {
        PlayButtonSound("unlock_use_money");
        SendOpen();
        return;
    }
    PlayButtonSound("tap");
    CloseSelf(false);
    UIManager* ui = UIManager::Instance();
    // The player is first shown the hint window, unless the flag asks for a direct jump to the
    // cash page of the shop.
    if (!UserData::GetInstance()->NoTipJump2Shop) {
        if (ui) ui->Show(UIWindowName::GotoCashShop);
        return;
    }
    HomePage::GoToShop(ShopPageEnum::Cash);
}

void SlotsInfoWindow::SendOpen() {
    SingleSlot* s = slot.Get();
    if (!s) return;
    ChestPopups::ShowWaiting();
    // The price goes along with the position, and it is the one last shown to the player.
    HttpNetWork::GetInstance()->QuikOpenBox(std::to_string(s->position), std::to_string(cashNum),
                                            NetCallback(this, [this](NetResponse r) { OnQuickOpenCard(r); }));
}

void SlotsInfoWindow::OnQuickOpenCard(const NetResponse& response) {
    ChestPopups::CloseWaiting();
    SingleSlot* s = slot.Get();
    OpenBoxData chest;
    // FromAnswer makes the new balance come from the answer rather than being added up here, as
    // this opening was paid for.
    if (!s || !s->data ||
        !ChestGrant::Read(response, chest, "SlotsInfoWindow: open now", ChestGrant::Cash::FromAnswer)) {
        engine::Handle<SlotsInfoWindow> self(this);
        ChestPopups::OfferRetry(response.Error, [self] {
            // Goes back through the click, so the balance is compared again with the price as it
            // stands by then.
            if (SlotsInfoWindow* w = self.Get()) w->OnClickOpen();
        });
        return;
    }
    engine::Handle<SlotsInfoWindow> self(this);
    // Must be set before Opened, which runs it once just before the reveal; the window is thus
    // gone when the reveal appears. The handle covers a window that was destroyed earlier.
    s->beforeReveal = [self] {
        if (SlotsInfoWindow* w = self.Get()) w->CloseSelf(false);
    };
    s->Opened(chest, ChestGrant::Cash::FromAnswer, "SlotsInfoWindow: open now");
}

// ---------------------------------------------------------------- video cut

void SlotsInfoWindow::OnClickVideo() {
    // Marks the coming video as this window's. OnVideoOver hears about the end of other videos too
    // and tells them apart by this value.
    SDKManager::videoPos = kVideoPos;
    GetVertification();
}

void SlotsInfoWindow::GetVertification() {
    ChestPopups::ShowWaiting();
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnGetVertificationCode(r); }));
}

void SlotsInfoWindow::OnGetVertificationCode(const NetResponse& response) {
    ChestPopups::CloseWaiting();
    if (response.IsError) {
        engine::Handle<SlotsInfoWindow> self(this);
        // Retry asks for the code again; no video has been shown yet at this point.
        ChestPopups::OfferRetry(response.Error, [self] {
            if (SlotsInfoWindow* w = self.Get()) w->GetVertification();
        });
        return;
    }
    VertificationCondom answer;
    if (engine::JsonUtility::TryFromJson(response.Data, answer))
        HttpNetWork::vertificationCode = answer.data.code;
    // Another place may have claimed the video while the code was being fetched; then none is
    // started from here.
    if (SDKManager::videoPos == kVideoPos) SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void SlotsInfoWindow::OnVideoOver(bool completed) {
    if (SDKManager::videoPos != kVideoPos) return;
    // This video is ours and is now spent: a later video end cannot claim the cut again.
    SDKManager::videoPos.clear();
    // A video broken off earns nothing; only the button is refreshed, and another click starts
    // again from the code.
    if (!completed) {
        InitVideo();
        return;
    }
    SendVideoRes();
}

// The retry of a refused cut starts here, so the request is repeated without the video having to
// be watched again.
void SlotsInfoWindow::ReGetVideoRes() {
    SendVideoRes();
}

// Sent only after a completed video, or as the retry of such a request.
void SlotsInfoWindow::SendVideoRes() {
    SingleSlot* s = slot.Get();
    if (!s) return;
    ChestPopups::ShowWaiting();
    HttpNetWork::GetInstance()->VideoCoolDown(std::to_string(s->position),
                                              NetCallback(this, [this](NetResponse r) { OnGetVideoRes(r); }));
}

void SlotsInfoWindow::OnGetVideoRes(const NetResponse& response) {
    ChestPopups::CloseWaiting();
    SingleSlot* s = slot.Get();
    CoolDownDataCondom answer;
    // The answer must hold data.coolDown as a whole number before any of it is used.
    if (!s || !s->data ||
        !AcceptedAnswer::Read(response, answer, "SlotsInfoWindow: video cut",
                              {{"success", AnswerField::Text}, {"data.coolDown", AnswerField::Integer}})) {
        engine::Handle<SlotsInfoWindow> self(this);
        ChestPopups::OfferRetry(response.Error, [self] {
            if (SlotsInfoWindow* w = self.Get()) w->ReGetVideoRes();
        });
        return;
    }
    // The answer's value replaces the old coolDown; no fixed amount is subtracted here. Remaining
    // then measures it against the card clock, as before.
    s->data->coolDown = answer.data.coolDown;
    ChestBoxes::Put(*s->data);
    ChestBoxes::SaveLocal();
    // If the cut uses up the time, the slot turns Ready here, and the window's own Init then finds
    // nothing remaining and closes.
    s->Init();
    Init();
}

// ---------------------------------------------------------------- template

namespace {

engine::Text* Line(const char* name, engine::Transform* parent, float y, int font = 40) {
    engine::Text* text = WindowFactory::AddText(name, parent, {760, 70}, font);
    text->rectTransform()->SetAnchoredPosition({0, y});
    return text;
}

// The label is added as a child named "txt". The builder below reaches it as child 0, so nothing
// may be placed before it.
engine::GameObject* Button(const char* name, const char* label, engine::Transform* parent, float x, float y,
                           SlotsInfoWindow* w, std::function<void()> click) {
    engine::Button* b = WindowFactory::AddButton(name, parent, {300, 110}, w, std::move(click));
    b->rectTransform()->SetAnchoredPosition({x, y});
    WindowFactory::AddText("txt", b->transform(), {280, 90}, 40)->SetText(label);
    return b->gameObject();
}

// Builds the widgets with placeholder contents; texts, visibility and panel height are set by Init
// on entering. Some parts share a place because Init shows only one of them at a time: the
// countdown and the note about another chest, and the Unlock and Open buttons.
void BuildSlotsInfo(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SlotsInfoWindow>(root);
    w->SetInteractableByState();
    w->SetFade(0.3f, 0.0f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    engine::Image* shade = WindowFactory::AddFullScreenImage("shade", t, engine::Color(0, 0, 0, 0.6f));
    (void)shade;
    engine::Image* panel = WindowFactory::AddImage("Bg", t, {860, 716}, engine::Color(0.16f, 0.2f, 0.3f));
    w->Bg = panel->rectTransform();
    engine::Transform* p = w->Bg;
    w->boxName = Line("boxName", p, 300, 52);
    w->fieldName = Line("fieldName", p, 230, 36);
    w->coinNum = Line("coinNum", p, 150);
    WindowFactory::SetLeadingPicture(w->coinNum, "ui/coin");
    w->cardsNum = Line("cardsNum", p, 80);
    w->ladder_totalNum = Line("ladder_totalNum", p, 20, 34);
    engine::RectTransform* counting = WindowFactory::AddRect("countingObj", p, {760, 70});
    counting->SetAnchoredPosition({0, -50});
    w->countingObj = counting->gameObject();
    w->timeTxt = Line("timeTxt", counting, 0, 48);
    w->anotherCountingObj = Line("anotherCountingObj", p, -50, 32)->gameObject();
    w->anotherCountingObj->GetComponent<engine::Text>()->SetText(
        LocalizationManager::GetTranslation("Another chest is unlocking"));
    w->UnlockBtnObj = Button("UnlockBtnObj", "UNLOCK", p, 0, -220, w, [w] { w->OnClickUnlock(); });
    w->OpenBtnObj = Button("OpenBtnObj", "OPEN", p, 0, -220, w, [w] { w->OnClickOpen(); });
    // Child 0 is the label made by Button. It is narrowed and moved left by 70 to leave the right
    // half of the 300 wide button to the price.
    engine::RectTransform* openLabel = static_cast<engine::RectTransform*>(w->OpenBtnObj->transform()->GetChild(0));
    openLabel->SetSizeDelta({150, 90});
    openLabel->SetAnchoredPosition({-70, 0});
    engine::RectTransform* priceRow = WindowFactory::AddRect("price", w->OpenBtnObj->transform(), {140, 60});
    priceRow->SetAnchoredPosition({70, 0});
    w->priceTxt = WindowFactory::AddText("priceTxt", priceRow, {140, 60}, 38);
    WindowFactory::SetLeadingPicture(w->priceTxt, "ui/cash");
    // Created with an empty label, as InitVideo writes the text according to whether a video is
    // ready.
    w->videoObj = Button("videoObj", "", p, 0, -340, w, [w] { w->OnClickVideo(); });
    w->video = w->videoObj->GetComponent<engine::Button>();
    w->videoTxt = w->videoObj->transform()->GetChild(0)->GetComponent<engine::Text>();
    w->videoEff = WindowFactory::AddImage("videoEff", w->videoObj->transform(), {320, 130},
                                          engine::Color(1, 1, 0.6f, 0.3f))->gameObject();
    // The glow is larger than its button, 320 by 130 against 300 by 110; without raycasts it does
    // not widen the area that takes taps.
    w->videoEff->GetComponent<engine::Image>()->SetRaycastTarget(false);
    engine::Button* close = WindowFactory::AddButton("btnClose", p, {90, 90}, w, [w] { w->OnClickClose(); });
    close->rectTransform()->SetAnchoredPosition({380, 320});
    WindowFactory::SetPicture(close, "ui/close");
}

}  // namespace

REGISTER_WINDOW(SlotsInfo, BuildSlotsInfo);
