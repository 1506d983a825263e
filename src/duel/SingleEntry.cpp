/*
 * Fills an arena card from its row, turns presses into messages, hook calls or a video request,
 * and fades between the card's two faces. Init stores the row and sets hasData_, which later
 * decides how the duel and LAN buttons and the language refresh behave. A video click sets the
 * reward kind before the show; the finished video comes back through the functions registered at
 * the end and goes to the card in `me`, whichever card was clicked, so the arena is fixed by the
 * handler. Because showReward and clickedVideo are static, one press turns or blocks all cards
 * together.
 */
#include "duel/SingleEntry.h"

#include <cmath>
#include <string>

#include "data/DataCache.h"
#include "data/UserData.h"
#include "duel/OneVsOneGameConfig.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Material.h"
#include "net/HttpNetWork.h"
#include "platform/AdsManager.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/VideoRewardHandler.h"
#include "shell/MessageDefine.h"
#include "shell/TimeManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

using M = MessageDefine;

std::string T(const std::string& term) {
    return engine::LocalizationManager::GetTranslation(term);
}


// Hands over the row only when this card shows the arena being entered. If `me` shows arena 1 and
// the video of arena 2 ends, the hook is called with (2, nullptr).
void EnterFree(SingleEntry& card, int arena) {
    engine::Debug::Log("Data id Called" + std::to_string(card.data.id));
    if (SingleEntry::FreeEntry) SingleEntry::FreeEntry(arena, card.HasData() && card.data.id == arena ? &card.data : nullptr);
}

// The card the wrapper pays.
template <void (SingleEntry::*Handler)()>
bool PayEntryCard() {
    // Looked up when the reward arrives, not at registration, so the result is false when no card
    // is there to take it.
    SingleEntry* card = SingleEntry::me.Get();
    if (!card) return false;
    (card->*Handler)();
    return true;
}

void ShowInteractable(engine::CanvasGroup* face, bool on) {
    if (face) face->SetInteractable(on);
}

}  // namespace

// 3725 gives "01:02:05". Hours do not wrap into days: 90000 gives "25:00:00".
std::string SingleEntry::CoolDownLabel(int seconds) {
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

void SingleEntry::Awake() {
    Listen(M::Msg_RewardStateChange, &SingleEntry::OnRewardStateChange);
    ListenLanguage(&SingleEntry::OnLocalized);
}

void SingleEntry::OnDestroy() {
    StopListening();
}

void SingleEntry::Init(const EntryData& entry) {
    data = entry;
    hasData_ = true;
    if (HttpNetWork::isLogin) ShowLadderLine();
    if (Fee) Fee->SetText(T("ENTRY FEE:") + engine::Format("{0:N0}", data.fee));
    if (Prize) Prize->SetText(engine::Format("{0:N0}", data.price));
    if (arenaName) arenaName->SetText(T(data.name));
    if (self) self->SetInteractable(true);
    // BuildCard loads the two scene sprites for arena 1 alone; the other arenas keep the picture
    // it gave them.
    if (data.id == 1 && sceneImg) sceneImg->SetSprite(UserData::GetInstance()->useOldScene ? oldTex : newTex);
    // Stops at the shorter list, so a text without a count keeps what it showed.
    for (size_t i = 0; i < data.cards.size() && i < rewardTxt.size(); ++i)
        if (rewardTxt[i]) rewardTxt[i]->SetText("x" + std::to_string(data.cards[i]));
}

void SingleEntry::ShowLadderLine() {
    if (!ladderBuff) return;
    const auto& rule = DataCache::Instance()->currentRule;
    // With no current rule the whole line is hidden instead of showing a zero bonus; an income_add
    // of 15 reads "+15%".
    ladderBuff->gameObject()->SetActive(rule.has_value());
    if (rule)
        ladderBuff->SetText(T("Number of cards obtained from all chests:") + "+" + std::to_string(rule->income_add) +
                            "%");
}

// Rewrites the texts composed here from a term, since they hold finished strings. Prize is left
// out because it is a bare number. Before Init the fee label shows its caption without an amount.
void SingleEntry::OnLocalized() {
    if (hasData_) {
        if (Fee) Fee->SetText(T("ENTRY FEE:") + engine::Format("{0:N0}", data.fee));
        if (arenaName) arenaName->SetText(T(data.name));
    } else if (Fee) {
        Fee->SetText(T("ENTRY FEE:"));
    }
    ShowLadderLine();
    if (video && videoTxt) videoTxt->SetText(T(video->IsInteractable() ? "FREE JOIN" : "Videon in loading"));
}

void SingleEntry::Start() {
    // A later card takes over only if the handle resolves to nothing when that card starts.
    if (!me.Get()) me = engine::Handle<SingleEntry>(this);
    if (!HttpNetWork::isLogin && entryImg) {
        auto gray = std::make_shared<engine::Material>("UI/Gray");
        gray->SetFloat("_UseUIGrayScale", 1.0f);
        entryImg->SetMaterial(gray);
    }
}

void SingleEntry::OnEnable() {
    if (!self) return;
    // Turns the duel button back on after OnClickSelf or OnClickWIFI switched it off; ShowFreeJoin
    // then decides the video button afresh from the ad status.
    self->SetInteractable(true);
    ShowFreeJoin();
}

void SingleEntry::ShowFreeJoin() {
    if (!video) return;
    if (AdsManager::videoStatus()) {
        video->SetInteractable(true);
        if (videoTxt) videoTxt->SetText(T("FREE JOIN"));
        return;
    }
    // The button stays off while WaitForVideo polls every 0.1 seconds, and comes back on once a
    // video is ready.
    video->SetInteractable(false);
    if (videoTxt) videoTxt->SetText(T("Videon in loading"));
    StartCoroutine(WaitForVideo());
}

engine::Routine SingleEntry::WaitForVideo() {
    while (!AdsManager::videoStatus()) co_await engine::WaitForSeconds(0.1f);
    if (video) video->SetInteractable(true);
    if (videoTxt) videoTxt->SetText(T("FREE JOIN"));
}

// Only the card of arena 2 shows the free match cooldown, and only while ads are open. The time
// left is the cooldown minus the time passed, rounded up, so 0.2 seconds still reads "00:00:01"
// and zero means the wait is really over.
void SingleEntry::Update() {
    if (!hasData_ || data.id != 2 || !SDKManager::IsAdOpen()) return;
    UserData* user = UserData::GetInstance();
    if (user->freeMatchCoolDown <= 0) return;
    const int left =
        static_cast<int>(std::ceil(user->freeMatchCoolDown - TimeManager::GetFreeMatchThroughTime()));
    if (left <= 0) {
        // Zeroing the shared cooldown makes the next frames return early, so the label is restored
        // once and not every frame.
        user->freeMatchCoolDown = 0;
        if (videoTxt) videoTxt->SetText(T(video && video->IsInteractable() ? "FREE JOIN" : "Videon in loading"));
        return;
    }
    if (videoTxt) videoTxt->SetText(CoolDownLabel(left));
}

void SingleEntry::OnClickSelf() {
    if (clickedVideo) return;
    if (!hasData_) {
        // Logged in without a row, the click does nothing; only a logged-out player is offered the
        // login.
        if (HttpNetWork::isLogin) return;
        TipsDoubleButtonWindow::Ask(T("Lose connection,please login!"), T("Login"), T("Cancel"), [] { UnsafeMsgCenter::Send(M::Msg_ReLogin); }, {}, false);
        return;
    }
    // Both buttons go off before the message is sent, so a second press cannot ask for the arena
    // again. OnEnable brings them back, and Init the duel button.
    if (self) self->SetInteractable(false);
    if (video) video->SetInteractable(false);
    UnsafeMsgCenter::Send(M::Msg_ClickEntryCell, MsgData(data.id));
    engine::PlayerPrefs::SetInt("ONEVSONEPRIZE", data.price);
}

void SingleEntry::OnClickWIFI() {
    if (clickedVideo || !hasData_) return;
    if (self) self->SetInteractable(false);
    if (video) video->SetInteractable(false);
    // The pager page and the arena row are stored before the window changes, so they are already
    // in place when HomeSearch shows.
    if (SetPagerPage) SetPagerPage(data.id);
    OneVsOneGameConfig::curEntry = data;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Top);
    ui->Show(UIWindowName::HomeSearch, true);
}

void SingleEntry::OnClickVideo() {
    if (clickedVideo) return;
    // The reward kind must be set before the show, as it selects the handler that pays. An id
    // other than 2 takes the reward of arena 1.
    if (AdsManager* ads = AdsManager::instance.Get())
        if (VideoRewardHandler* handler = ads->vrh.Get())
            handler->rewardType =
                data.id == 2 ? RewardType::SingleEntryOnClickVideo2 : RewardType::SingleEntryOnClickVideo1;
    // Set before the show call, so that a bridge callback clearing it during the call is not
    // overwritten afterwards.
    clickedVideo = true;
    AdsManager::ShowReweardedVideo();
}

void SingleEntry::OnClickBtnReward() {
    if (!HttpNetWork::isLogin) return;
    // The flag changes before the message because OnRewardStateChange reads it to choose the face.
    showReward = true;
    UnsafeMsgCenter::Send(M::Msg_RewardStateChange);
}

void SingleEntry::OnClickBtnBack() {
    showReward = false;
    UnsafeMsgCenter::Send(M::Msg_RewardStateChange);
}

void SingleEntry::OnClickLogin() {
    UnsafeMsgCenter::Send(M::Msg_ReLogin);
}

void SingleEntry::OnRewardStateChange(const MsgData&) {
    if (!gameObject()->activeInHierarchy()) {
        // An inactive card shows the wanted face at once when it comes back.
        if (imgBg) {
            imgBg->gameObject()->SetActive(!showReward);
            imgBg->SetAlpha(showReward ? 0.0f : 1.0f);
            ShowInteractable(imgBg, !showReward);
        }
        if (rewardBg) {
            rewardBg->gameObject()->SetActive(showReward);
            rewardBg->SetAlpha(showReward ? 1.0f : 0.0f);
            ShowInteractable(rewardBg, showReward);
        }
        return;
    }
    StartCoroutine(FlipFaces());
}

engine::Routine SingleEntry::FlipFaces() {
    // The wanted face is read once, so both roles stay fixed through the wait even if the flag
    // changes meanwhile.
    const bool reward = showReward;
    engine::CanvasGroup* from = reward ? imgBg : rewardBg;
    engine::CanvasGroup* to = reward ? rewardBg : imgBg;
    for (engine::CanvasGroup* face : {from, to}) {
        if (!face) continue;
        // Both faces must be active to cross-fade, and neither takes presses until the fade is
        // over.
        face->gameObject()->SetActive(true);
        face->SetInteractable(false);
    }
    if (from) {
        from->SetAlpha(1.0f);
        engine::DOFade(from, 0.0f, 0.3f)->SetEase(engine::Ease::Linear);
    }
    if (to) {
        to->SetAlpha(0.0f);
        engine::DOFade(to, 1.0f, 0.3f)->SetEase(engine::Ease::Linear);
    }
    // Slightly longer than the 0.3 second fades, so the old face is fully transparent before it is
    // deactivated.
    co_await engine::WaitForSeconds(0.4f);
    if (from) from->gameObject()->SetActive(false);
    if (to) to->SetInteractable(true);
}

void SingleEntry::OnVideoSuccessSingleEntryOnClickVideo1() {
    EnterFree(*this, 1);
}

void SingleEntry::OnVideoSuccessSingleEntryOnClickVideo2() {
    EnterFree(*this, 2);
}

// PayEntryCard makes a plain function of each member handler, so the registration needs no card.
REGISTER_VIDEO_REWARD(SingleEntryOnClickVideo1,
                      PayEntryCard<&SingleEntry::OnVideoSuccessSingleEntryOnClickVideo1>);
REGISTER_VIDEO_REWARD(SingleEntryOnClickVideo2,
                      PayEntryCard<&SingleEntry::OnVideoSuccessSingleEntryOnClickVideo2>);
REGISTER_VIDEO_STATE_RESET(ArenaCards, [] { SingleEntry::clickedVideo = false; });

// The interstitial rules of joining an arena count the arena of the duel being set up.
[[maybe_unused]] static const bool kArenaConnected = [] {
    // The lambda reads pvpEntry at each call, so setting the hook during static initialization
    // does not freeze the arena.
    InterstitialController::CurrentArena = [] { return OneVsOneGameConfig::pvpEntry; };
    return true;
}();
