/*
 * Lets the player choose an avatar or a picture frame from two grids. Clicking a cell uploads the
 * cell's sibling index, and only an accepted answer is written to PlayerPrefs and UserData and
 * then broadcast. Each cell answers that broadcast by updating its own mark, so no cell needs to
 * know which one was chosen before. Child order under the panels is therefore part of the data,
 * while the window itself just switches panels, keeps the title right and animates.
 */
#include "home/SelectHeadWindow.h"

#include <memory>

#include "data/UserData.h"
#include "duel/HeadPicture.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/TextureDownloadUnit.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "home/CardTabs.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;
using M = MessageDefine;

namespace {

constexpr int kAvatars = 23;  // the social picture and the built-in heads 1 to 22
constexpr int kFrames = 7;
constexpr float kSlideWidth = 1080.0f;

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

const std::string& SocialId() {
    return UserData::GetInstance()->facebook_id;
}

// What the player is told when an upload did not go through: a lost exchange may be tried again, a refusal
// only says why.
void UploadFailed(const NetResponse& response, std::function<void()> retry) {
    if (response.IsError) {
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(response), T("Retry"), T("Cancel"), std::move(retry), {});
        return;
    }
    TipsSingleButtonWindow::Tell(AcceptedAnswer::RefusalText(response), T("Continue"));
}

}  // namespace

// ---------------------------------------------------------------- the social picture

void SelectHeadPanel::OnEnable() {
    // An all-digit id such as 12345 leaves this false, while one containing letters makes it true.
    // It is set on enabling, before Start reads it.
    wechat = !SocialId().empty() && !GameUtil::IsStringNumericOrNull(SocialId());
}

void SelectHeadPanel::Start() {
    const bool social = !GameUtil::IsNullOrEmpty(SocialId());
    if (fbHead) fbHead->SetActive(social);
    // Only a WeChat picture that UserData already holds is put up here; requesting a missing one
    // is left to the first cell's Start.
    if (social && wechat)
        if (auto tex = UserData::GetInstance()->GetTexture(SocialId())) HeadPicture::Show(fbHeadImg, tex);
    // Must follow the SetActive above: Relay skips inactive cells, and running it earlier would
    // leave a gap where the social picture was.
    Relay();
}

// ---------------------------------------------------------------- avatar cells

int SingleHead::Id() const {
    // The index is the id sent to the server, so adding, removing or reordering children of the
    // panel changes what a cell stands for. Hiding the social cell does not: the next cell still
    // has id 1, wherever Relay draws it.
    return transform()->GetSiblingIndex();
}

void SingleHead::Awake() {
    if (!lockObj)
        if (engine::Transform* lock = transform()->Find("lock")) lockObj = lock->gameObject();
    Listen(M::Msg_HeadDownloaded, &SingleHead::OnHeadDownloaded);
    Listen(M::Msg_SelectHead, &SingleHead::OnSelectHead);
}

void SingleHead::Start() {
    if (Id() == 0) {
        if (GameShare::player1Tex) {
            HeadPicture::Show(head, GameShare::player1Tex);
        } else if (!GameUtil::IsNullOrEmpty(SocialId())) {
            // Nothing is drawn yet at this point. OnHeadDownloaded puts the picture up when a
            // message names this id.
            UnsafeMsgCenter::Send(M::Msg_DownLoadHead, std::make_shared<TextureDownloadUnit>(
                                                           SocialId(), PlayerInfoComponent::SocialPictureUrl(SocialId())));
        }
    }
    if (selectObj) selectObj->SetActive(Id() == UserData::GetInstance()->selectHead);
    // Every avatar may be picked: the locks of the ladder avatars are not applied.
    if (lockObj) lockObj->SetActive(false);
}

void SingleHead::OnClickSelf() {
    const int id = Id();
    // Clicking the avatar already in use sends no request.
    if (id == UserData::GetInstance()->selectHead) return;
    engine::Debug::Log("SELECT HEAD ----: " + std::to_string(id));
    // The hold starts before the request leaves, and OnUploadHead ends it first thing, whether the
    // answer is accepted or refused.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    // The id is captured at the click, so the answer is applied to the avatar that was sent.
    HttpNetWork::GetInstance()->UploadHead(std::to_string(id),
                                           NetCallback(this, [this, id](NetResponse r) { OnUploadHead(id, r); }));
}

void SingleHead::OnUploadHead(int id, const NetResponse& response) {
    waiting_.End();
    // Until this check passes nothing local has changed, so after a refusal the mark and the saved
    // choice still show the old avatar.
    if (!AcceptedAnswer::Check(response, "SingleHead: avatar upload")) {
        // The dialog can outlive the cell. The handle then gives null and Retry does nothing,
        // where a plain pointer would dangle.
        UploadFailed(response, [self = engine::Handle<SingleHead>(this)] {
            if (SingleHead* cell = self.Get()) cell->OnClickSelf();
        });
        return;
    }
    UserData* user = UserData::GetInstance();
    engine::PlayerPrefs::SetInt("SELECTED_HEAD", id);
    engine::PlayerPrefs::Save();
    // UserData is updated before the messages go out, so a listener that reads selectHead already
    // gets the new value.
    user->selectHead = id;
    UnsafeMsgCenter::Send(M::Msg_SelectHead, id);
    // Avatar 5 announces the user id and avatar 0 the social id, the one that the first cell
    // compares with its own.
    UnsafeMsgCenter::Send(M::Msg_HeadDownloaded, id != 0 ? user->user_id : user->facebook_id);
}

void SingleHead::OnSelectHead(int id) {
    // One message does both jobs: the old cell sees a different id and clears its mark, the new
    // one sees its own and sets it.
    if (selectObj) selectObj->SetActive(Id() == id);
}

void SingleHead::OnHeadDownloaded(std::string id) {
    // Only the first cell shows the social picture. The empty test matters without a social
    // account, when two empty ids would otherwise count as a match.
    if (Id() != 0 || id.empty() || id != SocialId()) return;
    if (auto tex = UserData::GetInstance()->GetTexture(id)) HeadPicture::Show(head, tex);
}

// ---------------------------------------------------------------- frame cells

int SingleHeadFrame::Id() const {
    return transform()->GetSiblingIndex();
}

void SingleHeadFrame::Awake() {
    // The template does not fill in these fields for frame cells, so the marks are found by child
    // name; renaming "select" or "lock" there breaks the lookup.
    if (!selectObj)
        if (engine::Transform* mark = transform()->Find("select")) selectObj = mark->gameObject();
    if (!lockObj)
        if (engine::Transform* lock = transform()->Find("lock")) lockObj = lock->gameObject();
    Listen(M::Msg_HeadFrameSelect, &SingleHeadFrame::OnHeadFrameSelect);
}

void SingleHeadFrame::Start() {
    if (selectObj) selectObj->SetActive(Id() == UserData::GetInstance()->selectHeadFrame);
    if (lockObj) lockObj->SetActive(false);
}

void SingleHeadFrame::OnClickSelf() {
    const int id = Id();
    if (id == UserData::GetInstance()->selectHeadFrame) return;
    engine::Debug::Log("SELECT Frame ----: " + std::to_string(id));
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->UploadHeadFrame(
        std::to_string(id), NetCallback(this, [this, id](NetResponse r) { OnUploadHeadFrame(id, r); }));
}

// Follows the same order as the avatar upload: end the hold, check, save, update UserData, then
// notify.
void SingleHeadFrame::OnUploadHeadFrame(int id, const NetResponse& response) {
    waiting_.End();
    if (!AcceptedAnswer::Check(response, "SingleHeadFrame: frame upload")) {
        UploadFailed(response, [self = engine::Handle<SingleHeadFrame>(this)] {
            if (SingleHeadFrame* cell = self.Get()) cell->OnClickSelf();
        });
        return;
    }
    engine::PlayerPrefs::SetInt("SELECTED_HEAD_FRAME", id);
    engine::PlayerPrefs::Save();
    UserData::GetInstance()->selectHeadFrame = id;
    UnsafeMsgCenter::Send(M::Msg_HeadFrameSelect, id);
    // The message before carries the id and moves the marks in this window. This one carries none,
    // so the new frame has to be in UserData by now.
    UnsafeMsgCenter::Send(M::Msg_HeadFrameChange);
}

void SingleHeadFrame::OnHeadFrameSelect(int id) {
    if (selectObj) selectObj->SetActive(Id() == id);
}

// ---------------------------------------------------------------- the window

void SelectHeadWindow::Start() {
    BaseWindow::Start();
    if (headToogle) headToogle->onValueChanged.AddListener(this, [this](bool on) { OnHeadToggle(on); });
    // The template sets the toggle without notifying, so the handler is called once by hand to
    // bring panels and title in line. A missing toggle counts as the avatar tab.
    OnHeadToggle(!headToogle || headToogle->isOn());
}

void SelectHeadWindow::RegisterWindowEvent() {
    Listen(M::Msg_HomeShowPage, &SelectHeadWindow::OnShowShop);
    ListenLanguage(&SelectHeadWindow::OnLocalize);
}

// One toggle drives both panels: switching it off is what brings up the frames, and the frame tab
// has no listener of its own.
void SelectHeadWindow::OnHeadToggle(bool on) {
    if (HeadPanel) HeadPanel->SetActive(on);
    if (FramePanel) FramePanel->SetActive(!on);
    OnLocalize();
}

void SelectHeadWindow::OnLocalize() {
    // Reads the toggle instead of taking a parameter, so a language change can use the same
    // method.
    if (title) title->SetText(T(!headToogle || headToogle->isOn() ? "Avatar" : "Frame"));
}

void SelectHeadWindow::OnShowShop(HomePageEnum page) {
    // The flag stops a repeated shop message from asking for a second close while the first is
    // under way. OnDidExit clears it, so the window reacts again the next time it is shown.
    if (page != HomePageEnum::Shop || gotoShop) return;
    gotoShop = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void SelectHeadWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void SelectHeadWindow::OnBack() {
    // The back key is ignored while the canvas group does not accept input.
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

void SelectHeadWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    gotoShop = false;
}

engine::Routine SelectHeadWindow::EnterAnimatoion() {
    OnLocalize();
    if (Bg) {
        // Starts one slide width to the left and keeps the height given by the template. Slide and
        // fade both last 0.25 s, so the wait below ends with them.
        Bg->SetAnchoredPosition({-kSlideWidth, Bg->anchoredPosition().y});
        engine::DOAnchorPosX(Bg, 0.0f, 0.25f)->SetEase(engine::Ease::InQuad);
    }
    canvasGroup->SetAlpha(0.0f);
    engine::DOFade(canvasGroup, 1.0f, 0.25f)->SetEase(engine::Ease::InQuad);
    co_await engine::WaitForSeconds(0.25f);
}

engine::Routine SelectHeadWindow::ExitAnimatoion() {
    // Leaves to the right. The slide runs from 0 to 0.3 s and the fade from 0.04 to 0.24 s; the
    // two waits add up to 0.3 s, so the routine does not finish before the slide.
    if (Bg) engine::DOAnchorPosX(Bg, kSlideWidth, 0.3f)->SetEase(engine::Ease::OutQuad);
    co_await engine::WaitForSeconds(0.04f);
    engine::DOFade(canvasGroup, 0.0f, 0.2f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.26f);
}

// ---------------------------------------------------------------- the template

namespace {

using WF = WindowFactory;

const engine::Color kCell(0.22f, 0.27f, 0.4f, 1);


// Five columns, filled row by row from the top left. Index 7 is column 2 of row 1, which gives x =
// -360 + 360 = 0 and y = 470 - 190 = 280.
engine::Vector2 GridAt(int i) {
    return {-360.0f + 180.0f * static_cast<float>(i % 5), 470.0f - 190.0f * static_cast<float>(i / 5)};
}

engine::GameObject* Mark(engine::Transform* cell, const char* name, const char* sprite, const engine::Vector2& size) {
    engine::Image* mark = WF::AddImage(name, cell, size);
    // The mark lies over the button, so it must not catch the taps meant for it.
    mark->SetRaycastTarget(false);
    WF::SetPicture(mark, sprite);
    return mark->gameObject();
}

void BuildSelectHead(engine::GameObject* root) {
    auto* w = WF::MakeWindow<SelectHeadWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    w->Bg = WF::AddImage("Bg", t, {1000, 1640}, engine::Color(0.13f, 0.17f, 0.27f, 0.98f))->rectTransform();
    w->Bg->SetAnchoredPosition({0, -110});
    // What follows hangs under Bg and slides with it, while the mask is a child of the root and
    // stays in place.
    engine::Transform* b = w->Bg;
    w->title = WF::Label("title", b, {700, 90}, 56, "", {0, 740});
    WF::LabelledButton("btnClose", b, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {430, 750},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);

    engine::RectTransform* tabs = WF::AddRect("tabs", b, {820, 100});
    tabs->SetAnchoredPosition({0, 620});
    // Both tabs join one group, which ties them together so that choosing Frame turns the avatar
    // toggle off.
    auto* group = tabs->gameObject()->AddComponent<engine::ToggleGroup>();
    w->headToogle = CardTabs::Tab(tabs, "headToogle", "Avatar", -205, 400, group);
    CardTabs::Tab(tabs, "frameToggle", "Frame", 205, 400, group);
    w->headToogle->SetIsOnWithoutNotify(true);

    // The avatars: the social picture first, then the built-in heads.
    engine::RectTransform* heads = WF::AddRect("HeadPanel", b, {920, 1300});
    heads->SetAnchoredPosition({0, -100});
    w->HeadPanel = heads->gameObject();
    auto* social = heads->gameObject()->AddComponent<SelectHeadPanel>();
    for (int i = 0; i < kAvatars; ++i) {
        // The button is made before its cell exists, so it gets an empty handler first; that one
        // is removed below and the click is bound to the cell.
        engine::Button* button = WF::AddButton("head" + std::to_string(i), heads, {160, 160}, w, [] {});
        button->rectTransform()->SetAnchoredPosition(GridAt(i));
        button->GetComponent<engine::Image>()->SetColor(kCell);
        auto* cell = button->gameObject()->AddComponent<SingleHead>();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(cell, [cell] { cell->OnClickSelf(); });
        cell->head = WF::AddImage("head", button->transform(), {140, 140});
        cell->head->SetRaycastTarget(false);
        WF::SetPicture(cell->head, i == 0 ? "head/head_social" : "head/head_" + std::to_string(i));
        cell->selectObj = Mark(button->transform(), "select", "ui/frame", {176, 176});
        cell->selectObj->SetActive(false);
        Mark(button->transform(), "lock", "ui/lock", {70, 70})->SetActive(false);
        if (i == 0) {
            // The panel needs this one cell to hide it for a player without a social account.
            social->fbHead = button->gameObject();
            social->fbHeadImg = cell->head;
        }
    }

    engine::RectTransform* frames = WF::AddRect("FramePanel", b, {920, 1300});
    frames->SetAnchoredPosition({0, -100});
    w->FramePanel = frames->gameObject();
    for (int i = 0; i < kFrames; ++i) {
        engine::Button* button = WF::AddButton("frame" + std::to_string(i), frames, {160, 160}, w, [] {});
        button->rectTransform()->SetAnchoredPosition(GridAt(i));
        button->GetComponent<engine::Image>()->SetColor(kCell);
        engine::Image* look = WF::AddImage("look", button->transform(), {150, 150});
        look->SetRaycastTarget(false);
        WF::SetPicture(look, "head/head_frame_" + std::to_string(i));
        Mark(button->transform(), "select", "ui/frame", {176, 176})->SetActive(false);
        Mark(button->transform(), "lock", "ui/lock", {70, 70})->SetActive(false);
        // Added once both marks exist, so that Awake can find them by name.
        auto* cell = button->gameObject()->AddComponent<SingleHeadFrame>();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(cell, [cell] { cell->OnClickSelf(); });
    }
    w->FramePanel->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(SelectHead, BuildSelectHead);

// Closes the gap left by a hidden cell by counting only those it places. With the social cell off,
// avatar 1 moves to slot 0 at (-360, 470) and avatar 22 to slot 21. Only positions change, so the
// ids stay as they are.
void SelectHeadPanel::Relay() {
    int shown = 0;
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto* cell = dynamic_cast<engine::RectTransform*>(transform()->GetChild(i));
        if (!cell || !cell->gameObject()->activeSelf() || !cell->gameObject()->GetComponent<SingleHead>()) continue;
        cell->SetAnchoredPosition(GridAt(shown++));
    }
}
