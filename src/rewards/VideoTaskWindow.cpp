/*
 * Runs the daily chest window, from building its widgets to paying out the chest. Each entry takes
 * the bonus record from the cache, and Init turns it into one of three coloured layouts plus one
 * of three bottom states: progress, open or taken. Open sends its request under a waiting hold;
 * the answer is read first, then granted, and only then does the window close and the reveal
 * appear. A refused answer leaves the record and the window as they were and offers the same path
 * again.
 */
#include "rewards/VideoTaskWindow.h"

#include <algorithm>
#include <cmath>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "net/HttpNetWork.h"
#include "platform/Statistics.h"
#include "rewards/BonusWindow.h"
#include "rewards/ChestGrant.h"
#include "rewards/OpenBoxWindow.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// The cast relies on the numeric values of BoxLevel, so renumbering that enum changes which chest
// is revealed. Quality 3 gives the kind numbered 5; 1, 5 or a negative value gives Green.
BoxLevel VideoTaskWindow::GetLevelByQuality(int quality) {
    return quality >= 2 && quality <= 4 ? static_cast<BoxLevel>(quality + 2) : BoxLevel::Green;
}

// The 0.001 lifts exact halves over the rounding edge: income_add 50 gives 0.501 and so 1, where a
// bare 0.5 would round to the even 0. 49 gives 0.491 and so 0.
int VideoTaskWindow::LadderBonus() {
    const auto& rule = DataCache::Instance()->currentRule;
    const double value = (rule ? rule->income_add : 0) * 0.01 + 0.001;
    return static_cast<int>(std::nearbyint(value));
}

// The quality of the card item in the chest, not of the chest itself. A missing record or an
// unknown item id gives 0, which Init draws with the green layout.
int VideoTaskWindow::GetEquipQuality() const {
    if (!bonusData) return 0;
    const auto& items = GameData::GetInstance()->ItemData;
    auto it = items.find(bonusData->video_box_item_id);
    return it == items.end() ? 0 : static_cast<int>(it->second.quality);
}

// The pointer is shared with the cache, so marking the chest as taken in OnQuickOpenCard changes
// the cached record too.
void VideoTaskWindow::OnEnter() {
    bonusData = RewardCache::Instance()->bonusData;
    Init();
}

// Redraws from the record and the day's video count, and does nothing without a record.
void VideoTaskWindow::Init() {
    if (!bonusData) return;
    const int q = GetEquipQuality();
    const int l = LadderBonus();
    const std::string line = "+" + std::to_string(l) + " " + T("Grade Reward");
    auto ladder = [&](engine::Text* t) {
        if (!t) return;
        // A bonus of 0 hides the line, so "+0" is never shown.
        t->gameObject()->SetActive(l != 0);
        t->SetText(line);
    };
    if (Bg) Bg->SetSizeDelta({Bg->sizeDelta().x, 1058});
    // Exactly one layout is on: yellow for 3, blue for 2 and green for every other value, 0 and 4
    // included.
    SetActive(yellowObj, q == 3);
    SetActive(blueObj, q == 2);
    SetActive(greenObj, q != 2 && q != 3);
    // Follows the layout choice and ends up in the name of the statistics event sent on opening.
    level = q == 3 ? 3 : q == 2 ? 2 : 1;
    if (q == 3) ladder(ladder_onlyEpicNum);
    if (q == 2) {
        ladder(ladder_rareNum);
        ladder(ladder_epicNum);
    }
    if (q == 1) ladder(ladder_totalNum);
    // Each layout has its own labels, so all three are filled and whichever is visible is right.
    for (engine::Text* t : coinNum)
        if (t) t->SetText(std::to_string(bonusData->video_box_coin));
    for (engine::Text* t : cashNum)
        if (t) t->SetText(std::to_string(bonusData->video_box_cash));
    const int target = BonusWindow::VideoTarget(*bonusData);
    if (VideoBoxImg) WindowFactory::SetPicture(VideoBoxImg, BonusWindow::VideoBoxSprite(bonusData->video_box_quality));
    // True means the chest can still be taken; false leaves only the taken label, whatever the
    // video count.
    if (!bonusData->video_box_receive) {
        SetActive(OpenObj, false);
        SetActive(ProgressObj, false);
        SetActive(GotObj, true);
        return;
    }
    // Capped at the target, so 7 videos against a target of 5 read "5/5".
    const int c = std::min(target, BonusWindow::VideoCount());
    if (VideoBoxProgressTxt) VideoBoxProgressTxt->SetText(std::to_string(c) + "/" + std::to_string(target));
    // 2 of 5 fills 0.4 of the bar. A target of 0 shows a full bar instead of dividing by zero.
    if (VideoBoxProgress) VideoBoxProgress->SetFillAmount(target > 0 ? static_cast<float>(c) / target : 1.0f);
    SetActive(OpenObj, c >= target);
    SetActive(ProgressObj, c < target);
    SetActive(GotObj, false);
}

// A tap while the hold is on is dropped, so an impatient second tap sends no second request. Retry
// comes through here as well.
void VideoTaskWindow::OnClickOpen() {
    if (!bonusData || hold_.Held()) return;
    hold_.Begin(kRequestWaitSeconds);
    HttpNetWork::GetInstance()->OpenVideoBox(std::to_string(bonusData->video_box_item_id),
                                             NetCallback(this, [this](NetResponse r) { OnQuickOpenCard(r); }));
}

void VideoTaskWindow::OnQuickOpenCard(const NetResponse& r) {
    // The hold must end before Retry can be offered, because OnClickOpen ignores calls while it is
    // held.
    hold_.End();
    OpenBoxData chest;
    if (!ChestGrant::Read(r, chest, "VideoTaskWindow: open", ChestGrant::Cash::FromAnswer)) {
        // The question may outlive this window, so its callback keeps a handle and does nothing
        // once the window is gone.
        TipsDoubleButtonWindow::Ask(r.Error, T("Retry"), T("Cancel"),
                                    [self = engine::Handle<VideoTaskWindow>(this)] {
                                        if (VideoTaskWindow* w = self.Get()) w->OnRetryOpen();
                                    },
                                    nullptr);
        return;
    }
    // Marked before the message below goes out, so a listener that reads the record already finds
    // the chest taken.
    if (bonusData) bonusData->video_box_receive = false;
    const OpenBoxReward shown = ChestGrant::Grant(chest, ChestGrant::Cash::FromAnswer, "VideoTaskWindow: open");
    Statistics::GA_DesignEvent("daily_video_chest_" + std::to_string(level));
    UnsafeMsgCenter::Send(MessageDefine::Msg_VideoStateChange);
    // The reveal goes by the quality of the chest, while the layout went by that of the item.
    // Without a record the value 1 leads to Green.
    const int box = static_cast<int>(GetLevelByQuality(bonusData ? bonusData->video_box_quality : 1));
    UIManager* ui = UIManager::Instance();
    // Without a manager only the reveal is skipped; the grant above has already been made.
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    // box and shown are captured by value, so the callback needs nothing from the window just
    // closed.
    ui->Show(UIWindowName::OpenBox, false, [box, shown](BaseWindow* w) {
        if (auto* open = dynamic_cast<OpenBoxWindow*>(w)) {
            open->box = box;
            open->rewardData = shown;
        }
    });
}

// The scaling is started but not awaited, so it runs alongside the base fade, and the end of the
// fade ends the entry.
engine::Routine VideoTaskWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    co_await BaseWindow::EnterAnimatoion();
}

// Finishes at once, so a scripted close goes straight on to FinishExit.
engine::Routine VideoTaskWindow::ExitAnimatoion() {
    co_return;
}

void VideoTaskWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

// Back obeys the same switch as the buttons: while the canvas group is not interactable, it does
// nothing.
void VideoTaskWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

namespace {

// One content layout: the coins and cash of the chest and its ladder lines.
engine::GameObject* Layout(VideoTaskWindow* w, engine::Transform* parent, const char* name, int index,
                           const engine::Color& tint) {
    using WF = WindowFactory;
    engine::Image* box = WF::AddImage(name, parent, {820, 260}, tint);
    box->rectTransform()->SetAnchoredPosition({0, 50});
    // The index must be 0 to 2, as the label arrays hold three entries, one for each layout.
    w->coinNum[index] = WF::Label("coinNum", box->transform(), {380, 70}, 44, "", {-200, 50});
    WF::SetLeadingPicture(w->coinNum[index], "ui/coin");
    w->cashNum[index] = WF::Label("cashNum", box->transform(), {380, 70}, 44, "", {200, 50});
    WF::SetLeadingPicture(w->cashNum[index], "ui/cash");
    return box->gameObject();
}

void BuildVideoTask(engine::GameObject* root) {
    using WF = WindowFactory;
    auto* w = WF::MakeWindow<VideoTaskWindow>(root);
    // Keeps the buttons dead until the entry animation is over and again from the start of the
    // exit.
    w->SetInteractableByState();
    w->SetFade(0.3f, 0.0f);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WF::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WF::AddImage("Bg", t, {900, 1058}, engine::Color(0.14f, 0.18f, 0.28f, 0.97f));
    w->Bg = bg->rectTransform();
    WF::Label("titleTxt", w->Bg, {800, 90}, 52, T("DAILY VIDEO CHEST"), {0, 450});
    w->VideoBoxImg = WF::AddImage("VideoBoxImg", w->Bg, {220, 220});
    w->VideoBoxImg->rectTransform()->SetAnchoredPosition({0, 305});
    w->greenObj = Layout(w, w->Bg, "greenObj", 0, engine::Color(0.2f, 0.42f, 0.28f, 1));
    w->blueObj = Layout(w, w->Bg, "blueObj", 1, engine::Color(0.2f, 0.3f, 0.55f, 1));
    w->yellowObj = Layout(w, w->Bg, "yellowObj", 2, engine::Color(0.55f, 0.45f, 0.15f, 1));
    WF::Label("cardsTxt", w->greenObj->transform(), {780, 60}, 34, T("Equipment cards"), {0, -40});
    WF::Label("cardsTxt", w->blueObj->transform(), {780, 60}, 34, T("Rare cards"), {0, -40});
    WF::Label("cardsTxt", w->yellowObj->transform(), {780, 60}, 34, T("Epic cards"), {0, -40});
    w->ladder_totalNum = WF::Label("ladder_totalNum", w->greenObj->transform(), {780, 50}, 30, "", {0, -100});
    // The blue layout has two ladder lines side by side, and Init writes the same bonus into both.
    w->ladder_rareNum = WF::Label("ladder_rareNum", w->blueObj->transform(), {380, 50}, 30, "", {-200, -100});
    w->ladder_epicNum = WF::Label("ladder_epicNum", w->blueObj->transform(), {380, 50}, 30, "", {200, -100});
    w->ladder_onlyEpicNum = WF::Label("ladder_onlyEpicNum", w->yellowObj->transform(), {780, 50}, 30, "", {0, -100});
    engine::RectTransform* progress = WF::AddRect("ProgressObj", w->Bg, {820, 200});
    // Progress, the Open button and the taken label share this place, which works because Init
    // shows just one of them.
    progress->SetAnchoredPosition({0, -220});
    w->ProgressObj = progress->gameObject();
    WF::Label("hintTxt", progress, {800, 60}, 34, T("Watch videos today to earn the chest"), {0, 50});
    engine::Image* barBg = WF::AddImage("barBg", progress, {700, 50}, engine::Color(0.1f, 0.1f, 0.15f, 1));
    barBg->rectTransform()->SetAnchoredPosition({0, -30});
    w->VideoBoxProgress = WF::AddImage("VideoBoxProgress", barBg->transform(), {700, 50}, engine::Color(0.3f, 0.8f, 0.4f, 1));
    // The fill amount set in Init shows only on a filled image; at 0.4 the bar covers 280 of its
    // 700 units.
    w->VideoBoxProgress->SetType(engine::Image::Type::Filled);
    w->VideoBoxProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
    w->VideoBoxProgressTxt = WF::Label("VideoBoxProgressTxt", barBg->transform(), {700, 50}, 34, "");
    w->OpenObj = WF::LabelledButton("OpenObj", w->Bg, {360, 120}, w, [w] { w->OnClickOpen(); }, T("Open"), {0, -220},
                                    engine::Color(0.25f, 0.62f, 0.3f, 1))
                     ->gameObject();
    w->GotObj = WF::Label("GotObj", w->Bg, {800, 80}, 42, T("Taken today"), {0, -220})->gameObject();
    WF::LabelledButton("btnClose", w->Bg, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {390, 470},
                       engine::Color(0.7f, 0.25f, 0.25f, 1), 50);
}

}  // namespace

REGISTER_WINDOW(VideoTask, BuildVideoTask);
