/*
 * Runs the settings panel. Start wires the switches and inputs, OnEnter loads the current state
 * into them, and the handlers pass each change to SoundManager, the GameShare statics, another
 * window or the platform. A completed share is a two-step exchange: OnShareSuccess asks for a
 * code, OnVertificationCode stores it and claims the reward, and OnShareReward adds the cash. One
 * waiting hold spans both requests and ends at a refusal or at the final answer. Retry after a
 * refused first step asks for a new code, while Retry after a refused claim repeats it with the
 * stored one.
 */
#include "home/SettingWindow.h"

#include <charconv>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "home/LoginTip.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "platform/WechatManager.h"
#include "rewards/AddCurrencyWindow.h"
#include "rewards/CDKeyWindow.h"
#include "shell/DeveloperTools.h"
#include "shell/MessageDefine.h"
#include "shell/SoundManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;
using M = MessageDefine;

namespace {

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// Asks SoundManager whether effects are on before playing, so callers need no check of their own,
// but they must call it after changing the effect switch.
void Tap() {
    SoundManager* sound = SoundManager::GetInstance();
    if (sound && sound->isEffectOpen()) sound->PlayEffect("tap");
}

void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void ShowWindow(UIWindowName id) {
    if (UIManager* ui = UIManager::Instance()) ui->Show(id, true);
}

// Accepts only a whole decimal number that fits an int. "12" gives 12, while "", "12a", " 12" and
// "99999999999" return false and leave out untouched.
bool ParseInt(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a minus sign but no plus, so "+5" has to lose its sign first. A lone
    // "+" then leaves an empty range and is refused.
    if (begin != end && *begin == '+') ++begin;
    int value = 0;
    auto [at, error] = std::from_chars(begin, end, value);
    // The end check is what rejects trailing characters: "12a" parses as 12 without an error, but
    // stops before the end.
    if (error != std::errc() || at != end || begin == end) return false;
    out = value;
    return true;
}

// Sets a switch to the sound state without running its handler (no "tap", no restart of the music).
void SetQuietly(SwapToggle* toggle, bool on) {
    if (!toggle) return;
    // The handler is taken out before SetIsOn and put back afterwards. It is also cleared by hand,
    // because a move need not leave the source empty.
    auto handler = std::move(toggle->OnValueChange);
    toggle->OnValueChange = nullptr;
    toggle->SetIsOn(on);
    toggle->OnValueChange = std::move(handler);
}

}  // namespace

bool SettingWindow::ParseEntryId(const std::string& text, int& out) {
    int value = 0;
    if (!ParseInt(text, value)) return false;
    // Everything below 2 becomes 1, so 0 and -3 both give 1; 4 stays 4 and 9 becomes 6. Text that
    // is no number returns earlier without touching out.
    out = value < 2 ? 1 : value > 6 ? 6 : value;
    return true;
}

bool SettingWindow::ParseRunLimite(const std::string& text, int& out) {
    int value = 0;
    if (!ParseInt(text, value)) return false;
    out = value < 2 ? 1 : value;
    return true;
}

void SettingWindow::Start() {
    BaseWindow::Start();
    if (lobbyToggle) lobbyToggle->OnValueChange = [this](bool on) { OnLobbyChange(on); };
    if (ingameToggle) ingameToggle->OnValueChange = [this](bool on) { OnIngameChange(on); };
    if (soundToggle) soundToggle->OnValueChange = [this](bool on) { OnEffectChange(on); };
    if (entryId) entryId->onEndEdit.AddListener(this, [this](const std::string& s) { OnEntryIdEnd(s); });
    if (runLimite) runLimite->onEndEdit.AddListener(this, [this](const std::string& s) { OnRunLimiteEnd(s); });
    // The two check boxes write straight into GameShare's statics, so the values outlast this
    // window and OnEnter can read them back.
    if (win) win->onValueChanged.AddListener(this, [](bool on) { GameShare::isWin = on; });
    if (draw3) draw3->onValueChanged.AddListener(this, [](bool on) { GameShare::isDraw = on; });
}

void SettingWindow::RegisterWindowEvent() {
    Listen(M::Msg_WechatLogInSuccess, &SettingWindow::OnLoginWechat);
}

void SettingWindow::OnEnter() {
    InitChannelRow();
    if (version) version->SetText(GameData::GetInstance()->GetVersionName());
    if (SoundManager* sound = SoundManager::GetInstance()) {
        // Loading the state must not look like a press: through the normal handler, a lobby switch
        // that is on would send OPEN_LobbyBGM on entry.
        SetQuietly(lobbyToggle, sound->isLobbyBGMOpen());
        SetQuietly(ingameToggle, sound->isIngameBGMOpen());
        SetQuietly(soundToggle, sound->isEffectOpen());
    }
    // The test inputs are for the team's builds only.
    SetShown(developerPanel, DeveloperTools::Enabled());
    // Set without notifying, since the value comes from GameShare and the listener would only
    // write it back.
    if (win) win->SetIsOnWithoutNotify(GameShare::isWin);
    if (draw3) draw3->SetIsOnWithoutNotify(GameShare::isDraw);
}

void SettingWindow::InitChannelRow() {
    // On TOLVA only the gift code and About buttons stay, and the early return keeps the WeChat
    // checks from running there. On other channels the WeChat state decides which login or share
    // buttons appear.
    const bool tolva = GameData::GetInstance()->GetChannel() == AppChannel::TOLVA;
    SetShown(btnCDKey, tolva);
    SetShown(btnAbout, tolva);
    SetShown(btnFansPage, !tolva);
    if (tolva) {
        for (engine::GameObject* go : {log, wechatLog, FBshare, Normalshare, Wechatshare}) SetShown(go, false);
        return;
    }
    const bool supported = WechatManager::IsSupportWechat();
    // False as well when WeChat is unsupported or its manager does not exist, so the share buttons
    // need no further test. Supported but logged out shows just wechatLog; logged in shows
    // Normalshare and Wechatshare; unsupported shows just log.
    const bool loggedIn = supported && WechatManager::GetInstance() && WechatManager::GetInstance()->IsLoggedIn();
    SetShown(log, !supported);
    SetShown(FBshare, false);
    SetShown(wechatLog, supported && !loggedIn);
    SetShown(Wechatshare, loggedIn);
    SetShown(Normalshare, loggedIn);
}

// ---------------------------------------------------------------- switches

void SettingWindow::OnLobbyChange(bool on) {
    SoundManager* sound = SoundManager::GetInstance();
    if (!sound) return;
    if (on) {
        sound->OpenLobbyBGM();
        Tap();
        // Sent only after the music has been opened in SoundManager, so a listener that asks for
        // the state finds it already changed.
        UnsafeMsgCenter::Send(M::OPEN_LobbyBGM);
    } else {
        sound->CloseLobbyBGM();
        Tap();
    }
}

void SettingWindow::OnIngameChange(bool on) {
    SoundManager* sound = SoundManager::GetInstance();
    if (!sound) return;
    if (on)
        sound->OpenIngameBGM();
    else
        sound->CloseIngameBGM();
    Tap();
}

void SettingWindow::OnEffectChange(bool on) {
    SoundManager* sound = SoundManager::GetInstance();
    if (!sound) return;
    if (on) {
        // The effect is opened before the tap, because Tap stays silent while effects are off. The
        // other branch plays nothing, as the player has just asked for silence.
        sound->OpenEffect();
        Tap();
    } else {
        sound->CloseEffect();
    }
}

void SettingWindow::OnEntryIdEnd(const std::string& text) {
    int value = 0;
    // A refused text keeps the previous entryIndex; the window does not reset it.
    if (ParseEntryId(text, value)) GameShare::entryIndex = value;
}

void SettingWindow::OnRunLimiteEnd(const std::string& text) {
    int value = 0;
    if (ParseRunLimite(text, value)) GameShare::RunLimite = value;
}

// ---------------------------------------------------------------- buttons

void SettingWindow::OnClickCLose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void SettingWindow::OnBack() {
    // The back key counts only while the window's canvas group is interactable; otherwise the
    // press is ignored.
    if (canvasGroup && canvasGroup->interactable()) OnClickCLose();
}

void SettingWindow::OnClickContact() {
    if (HttpNetWork::isLogin) {
        ShowWindow(UIWindowName::Contact);
        return;
    }
    // The tip can outlive this window, so its button holds a handle and not a plain pointer. If
    // the window is gone by then, Get gives null and the press does nothing.
    engine::Handle<SettingWindow> self(this);
    TipsDoubleButtonWindow::Ask(T("Lose connection,please login!"), T("Login"), T("Cancel"), [self] {
        if (SettingWindow* w = self.Get()) w->OnClickLogin();
    }, {});
}

void SettingWindow::OnClickLogin() {
    UnsafeMsgCenter::Send(M::Msg_ReLogin);
}

void SettingWindow::OnClickRate() {
    // The Adjust event goes out on the first press only. The flag is saved before
    // SDKManager::Comment runs, so leaving the game from there cannot make the press count twice.
    if (engine::PlayerPrefs::GetInt("rate", 0) == 0) {
        engine::PlayerPrefs::SetInt("rate", 1);
        engine::PlayerPrefs::Save();
        Statistics::Adjust_Event(engine::Settings::GetString("adjust_token_rate", "zq9nud"));
    }
    SDKManager::Comment();
}

void SettingWindow::OnClickLanguage() {
    ShowWindow(UIWindowName::Language);
}

void SettingWindow::OnClickSpecialThanks() {
    ShowWindow(UIWindowName::SpecialThanks);
}

void SettingWindow::OnClickCDKey() {
    CDKeyWindow::Open();
}

void SettingWindow::OnClickAbout() {
    ShowWindow(UIWindowName::About);
}

void SettingWindow::OnClickFansPage() {
    Statistics::GA_DesignEvent("FB_button");
    const std::string page = engine::Settings::GetString("fan_page_url");
    // Without a configured page the press is still counted, but nothing opens.
    if (!page.empty()) engine::Application::OpenURL(page);
}

void SettingWindow::OnClickFB() {
    // The social-network login is the platform's, outside this game.
}

void SettingWindow::OnClickWechat() {
    if (WechatManager* wechat = WechatManager::GetInstance(); wechat && wechat->IsLoggedIn()) wechat->Login();
}

void SettingWindow::OnClickFBShare() {
    Statistics::GA_DesignEvent("share");
}

void SettingWindow::OnClickNormalShare() {
    Statistics::GA_DesignEvent("share");
    SDKManager::ShareNormal(UserData::GetInstance()->normal_deeplink, "", "");
}

void SettingWindow::OnClickWechatShare() {
    Statistics::GA_DesignEvent("share");
    WechatManager::Share(UserData::GetInstance()->normal_deeplink, "Become an archer now!",
                         "Your friends invite you to play Vantoril!");
}

void SettingWindow::OnLoginWechat(const MsgData&) {
    if (WechatManager* wechat = WechatManager::GetInstance(); wechat && wechat->IsLoggedIn())
        UnsafeMsgCenter::Send(M::Msg_ReLogin);
}

// ---------------------------------------------------------------- share reward

void SettingWindow::OnShareSuccess() {
    // The hold begun here stays up through the reward request: OnVertificationCode ends it only on
    // a refusal, and OnShareReward ends it in both outcomes.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->GetVertificationCode(NetCallback(this, [this](NetResponse r) { OnVertificationCode(r); }));
}

void SettingWindow::OnVertificationCode(const NetResponse& response) {
    VertificationCondom answer;
    // The answer must be accepted and must carry data.code as text; otherwise the claim is not
    // sent.
    if (!AcceptedAnswer::Read(response, answer, "SettingWindow: share code", {{"data.code", AnswerField::Text}})) {
        waiting_.End();
        engine::Handle<SettingWindow> self(this);
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(response), T("Retry"), T("Cancel"), [self] {
            if (SettingWindow* w = self.Get()) w->OnShareSuccess();
        }, {});
        return;
    }
    // Stored before the claim goes out, because ReGetSahreReward and the grant's key in
    // OnShareReward both read it from here.
    HttpNetWork::vertificationCode = answer.data.code;
    HttpNetWork::GetInstance()->ShareReward(answer.data.code, NetCallback(this, [this](NetResponse r) { OnShareReward(r); }));
}

void SettingWindow::ReGetSahreReward() {
    // A new hold is needed, since OnShareReward ended the earlier one before offering Retry. The
    // stored code is sent again, so the repeat concerns the same share.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    HttpNetWork::GetInstance()->ShareReward(HttpNetWork::vertificationCode,
                                            NetCallback(this, [this](NetResponse r) { OnShareReward(r); }));
}

void SettingWindow::OnShareReward(const NetResponse& response) {
    // Ended before the answer is judged, so that neither the Retry tip nor the reward popup
    // appears under the waiting state.
    waiting_.End();
    if (!AcceptedAnswer::Check(response, "SettingWindow: share reward")) {
        engine::Handle<SettingWindow> self(this);
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(response), T("Retry"), T("Cancel"), [self] {
            if (SettingWindow* w = self.Get()) w->ReGetSahreReward();
        }, {});
        return;
    }
    UserData* user = UserData::GetInstance();
    {
        Grant grant("share reward");
        // The key comes from the verification code, so a repeated claim for one share gives the
        // same key and another code gives another.
        grant.Settles("share:" + Grant::Digest(HttpNetWork::vertificationCode));
        // The amount is UserData's share_reward; the answer is only checked for acceptance. With
        // 50 cash and a reward of 20, the balance becomes 70.
        user->SetCash(user->GetCash() + user->share_reward, false);
        // Commit comes after the balance change, and the block ends the grant's life before the
        // popup is requested.
        grant.Commit();
    }
    AddCurrencyWindow::Pop(CurrencyAnimType::Cash, user->share_reward);
}

// ---------------------------------------------------------------- animations

engine::Routine SettingWindow::EnterAnimatoion() {
    // Both groups start invisible: the window fades in first and its content follows. The fades
    // are not awaited, so the waits set the pace: 0.2 s, then 0.1 s, 0.3 s in all.
    // childPanelCanvas may be missing, but canvasGroup must exist.
    if (childPanelCanvas) childPanelCanvas->SetAlpha(0.0f);
    canvasGroup->SetAlpha(0.0f);
    engine::DOFade(canvasGroup, 1.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.2f);
    if (childPanelCanvas) engine::DOFade(childPanelCanvas, 1.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.1f);
}

engine::Routine SettingWindow::ExitAnimatoion() {
    // The reverse order of entering: content first, then the window, 0.4 s in all. The last wait
    // matches the final fade, so the routine does not finish while the window is still visible.
    if (childPanelCanvas) engine::DOFade(childPanelCanvas, 0.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.1f);
    co_await engine::WaitForSeconds(0.2f);
    engine::DOFade(canvasGroup, 0.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.1f);
}
