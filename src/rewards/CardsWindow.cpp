/*
 * Draws and runs a panel with a free chest, a master chest and four chest slots. A request message
 * goes out at the start, its answer leads to Init, and Init redraws the panel from records shared
 * with the reward cache. Each frame then counts the clocks down, and a clock that runs out adds a
 * chest and redraws. A tap on a due chest reads a stored answer, replaces some of its cards, pays
 * it out and saves it as one grant, then reveals it. The canvas group's raycast flag doubles as
 * the sign that the data has been drawn.
 */
#include "rewards/CardsWindow.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/Grant.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "net/BackgroundDownload.h"
#include "net/HttpNetWork.h"
#include "data/DataCache.h"
#include "rewards/ChestBoxes.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "rewards/FreeChestTimer.h"
#include "rewards/RewardCache.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/SoundManager.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

namespace {

const engine::Color kGrey(0.45f, 0.45f, 0.45f);

void Tint(engine::Image* image, bool white) {
    if (image) image->SetColor(white ? engine::Color::white() : kGrey);
}

// Speed 0 holds the animation still and 1 plays it at its normal pace.
void Spring(engine::Animator* animator, float speed) {
    if (animator) animator->SetSpeed(speed);
}

// Reduces a row id to its first three digits: 10215 gives 102, while an id of three digits or
// fewer, such as 102, comes back unchanged.
int CategoryOfRow(int rowId) {
    const std::string digits = std::to_string(rowId);
    return digits.size() > 3 ? std::stoi(digits.substr(0, 3)) : rowId;
}

void PlayBoxOut() {
    SoundManager* sound = SoundManager::GetInstance();
    if (sound) sound->PlayEffect("box_out", 1.0f, false);
}

}  // namespace

PvpBoxData* CardsWindow::GetDataPosition(int position) {
    return ChestBoxes::Find(position);
}

bool CardsWindow::IsAnyCardCounting(int position) {
    return ChestBoxes::IsAnyCardCounting(position);
}

void CardsWindow::Awake() {
    live_ = engine::Handle<CardsWindow>(this);
    canvas = GetComponent<engine::CanvasGroup>();
    // Keeps taps off the panel until Init has records to draw. Update and ShowFreeChestTime read
    // this same flag to learn whether that has happened, so turning it off elsewhere would also
    // stop the master countdown.
    if (canvas) canvas->SetBlocksRaycasts(false);
    Listen(MessageDefine::Msg_RequestBoxInfoComplete, &CardsWindow::OnGetBoxInfo);
    ListenLanguage(&CardsWindow::OnLocalized);
    FreeChestTimer::Ensure();
}

void CardsWindow::OnDestroy() {
    StopListening();
}

void CardsWindow::Start() {
    RequestInfo();
    // Without a login RequestInfo has just returned without asking, so the packs are hidden; Init
    // shows them again once there is data.
    if (!HttpNetWork::isLogin)
        for (engine::Image* pack : {freePack1, freePack2, masterPack1, masterPack2})
            if (pack) pack->gameObject()->SetActive(false);
}

void CardsWindow::OnEnable() {
    // Before the first Init there is nothing to redraw. Later this brings the panel up to date
    // with records that changed while it was off.
    if (inited) Init();
}

void CardsWindow::RequestInfo() {
    if (!HttpNetWork::isLogin) return;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_RequestBoxInfo);
}

void CardsWindow::OnGetBoxInfo(bool ok) {
    if (ok) {
        Init();
        return;
    }
    // A failed answer is asked for again after 2 seconds, and again after each further failure;
    // the chain ends by itself when RequestInfo finds the player logged out.
    Invoke("RequestInfo", 2.0f, [this] { RequestInfo(); });
}

void CardsWindow::OnLocalized() {
    // Init sets both records, so before it there is no text to translate. The master countdown
    // needs no care here, as TickChest rewrites it every frame while the count is 0.
    if (!freeData || !masterData) return;
    ShowFreeChestTime();
    if (masterData->count > 0 && masterData->progress > 9)
        masterTimeTxt->SetText(LocalizationManager::GetTranslation("TAP TO OPEN"));
}

// Redraws everything from the cached records and may be called at any time; without cached data it
// changes nothing. Besides a fresh answer, it is run when the panel is enabled, when a clock runs
// out and after a chest is opened.
void CardsWindow::Init() {
    if (!ChestBoxes::Cached()) return;
    if (canvas) canvas->SetBlocksRaycasts(true);
    RewardCache* cache = RewardCache::Instance();
    // These are the cache's own records, not copies: a count changed through them here is changed
    // for every other holder as well.
    freeData = cache->freeBoxData;
    masterData = cache->masterBoxData;
    for (engine::Image* pack : {freePack1, freePack2, masterPack1, masterPack2})
        if (pack) pack->gameObject()->SetActive(true);

    // The two packs show up to two chests in stock: both are grey at 0, one is coloured at 1, and
    // both are from 2 on.
    if (freeData->count <= 0) {
        Spring(freeAnim, 0.0f);
        Tint(freePack1, false);
        Tint(freePack2, false);
    } else {
        Tint(freePack1, true);
        Tint(freePack2, freeData->count >= 2);
    }

    // The master tile has three states. With no chest the label is shown for TickChest's
    // countdown; with a chest and enough wins it invites a tap; with a chest but too few wins the
    // progress bar takes its place.
    if (masterData->count <= 0) {
        Spring(masterAnim, 0.0f);
        Tint(masterPack1, false);
        Tint(masterPack2, false);
        masterProgressObj->SetActive(false);
        masterTimeTxt->gameObject()->SetActive(true);
    } else {
        Tint(masterPack1, true);
        Tint(masterPack2, masterData->count >= 2);
        if (masterData->progress >= kMasterWins) {
            Spring(masterAnim, 1.0f);
            masterProgressObj->SetActive(false);
            masterTimeTxt->gameObject()->SetActive(true);
            masterTimeTxt->SetText(LocalizationManager::GetTranslation("TAP TO OPEN"));
        } else {
            Spring(masterAnim, 0.0f);
            masterProgressObj->SetActive(true);
            masterProgress->SetFillAmount(static_cast<float>(masterData->progress) / kMasterWins);
            masterTimeTxt->gameObject()->SetActive(false);
            // The bar is filled from the record's progress, but this number comes from the
            // preference. OnOpenMasterSuccess sets both back to 0.
            masterProgressTxt->SetText(
                std::to_string(engine::PlayerPrefs::GetInt("MULTIPLAYER_WIN_COUNT", 0)) + "/10");
        }
    }

    // Positions count from 1 and the array from 0. A position without a record is drawn with
    // nullopt, which also clears what an earlier record left there.
    for (int position = 1; position <= 4; ++position) {
        SingleSlot* slot = slots[position - 1];
        if (!slot) continue;
        if (PvpBoxData* record = GetDataPosition(position)) {
            // Set before Fresh, which is handed the record and so sees the current mark.
            record->isNew = DataCache::Instance()->IsInNewBox(position);
            slot->Fresh(*record);
        } else {
            slot->Fresh(std::nullopt);
        }
    }
    inited = true;
    // The free tile's button, animation and labels are left to this call, because they depend on
    // the device's timer as well as on the record.
    ShowFreeChestTime();
}

// Counts down to the next chest while there is none in stock; a count other than 0 leaves the
// label alone. At the end of the countdown one chest is added, and that also stops the ticking.
void CardsWindow::TickChest(FreeBoxData* chest, engine::Text* label) {
    if (!chest || chest->count != 0) return;
    // Rounded up, so a second that has begun is still shown: reset_time 5000 at clock 4990.3
    // leaves 10, and 0 is reached only when the chest is due.
    const int remaining = static_cast<int>(std::ceil(chest->reset_time - TimeManager::GetCardThroughTime()));
    if (remaining <= 0) {
        chest->count = 1;
        Init();
        return;
    }
    label->SetText(LocalizationManager::GetTranslation("NEXT") + ": " + GameUtil::ConvertToTimeStr(remaining));
}

// The free chest is gated twice: the chest data must hold one (its count comes back on the card clock) and
// the device's own six hours must be over. Both labels count down to the later of the two, so they never
// disagree, and "TAP TO OPEN" shows only on a tile that a tap opens.
void CardsWindow::ShowFreeChestTime() {
    FreeChestTimer* timer = FreeChestTimer::Instance();
    // Without a timer the device's wait counts as over. The line that reads TimeUntilReward relies
    // on this: deviceDue can be false only when the timer exists.
    const bool deviceDue = !timer || timer->CanRewardNow();
    const bool drawn = canvas && canvas->blocksRaycasts() && freeData;
    int left = deviceDue ? 0 : static_cast<int>(std::ceil(timer->TimeUntilReward().TotalSeconds()));
    if (drawn && freeData->count == 0) {
        const int data = static_cast<int>(std::ceil(freeData->reset_time - TimeManager::GetCardThroughTime()));
        if (data <= 0) {
            // Must change before Init, which calls this method again at its end; with the count
            // still 0 the two would keep calling each other. The nested call has already updated
            // the button and labels, hence the return.
            freeData->count = 1;
            Init();
            return;
        }
        // With 7200 seconds left on the device and 3000 in the data, both labels count from 7200.
        left = std::max(left, data);
    }
    // Until the data is drawn the device's timer decides alone. The button may then be enabled,
    // but the canvas group still keeps taps from it.
    const bool ready = deviceDue && (!drawn || freeData->count >= 1);
    if (freeBtn) freeBtn->SetInteractable(ready);
    Spring(freeAnim, ready ? 1.0f : 0.0f);
    // Written whenever what they show changes, so the labels also follow a language change at once.
    const uint64_t terms = LocalizationManager::TermsVersion();
    const int shownLeft = ready ? 0 : left;
    // The labels are checked every frame but written only when the state, the seconds or the
    // language terms differ from the last write, which Wrote records.
    if (remainingLabel_.Stale(*new_rem_timetext, ready, shownLeft, terms)) {
        // The seconds are split into hours, minutes and seconds: 3725 is shown as 01:02:05.
        new_rem_timetext->SetText(
            ready ? LocalizationManager::GetTranslation("OPEN NOW")
                  : engine::Format(LocalizationManager::GetTranslation("OPEN IN {0}"),
                                   engine::Format("{0:00}:{1:00}:{2:00}", left / 3600, left / 60 % 60, left % 60)));
        remainingLabel_.Wrote(*new_rem_timetext, ready, shownLeft, terms);
    }
    if (drawn && timeLabel_.Stale(*freeTimeTxt, ready, shownLeft, terms)) {
        freeTimeTxt->SetText(ready ? LocalizationManager::GetTranslation("TAP TO OPEN")
                                   : LocalizationManager::GetTranslation("NEXT") + ": " +
                                         GameUtil::ConvertToTimeStr(left));
        timeLabel_.Wrote(*freeTimeTxt, ready, shownLeft, terms);
    }
}

// The free tile is refreshed even before any data has come, since its device timer runs without
// it; the master countdown has to wait for the record.
void CardsWindow::Update() {
    ShowFreeChestTime();
    if (!canvas || !canvas->blocksRaycasts()) return;
    TickChest(masterData.get(), masterTimeTxt);
}

// ---------------------------------------------------------------- the free chest

void CardsWindow::OnTapFreeBox() {
    if (!HttpNetWork::isLogin || !freeData) return;
    PlayBoxOut();
    FreeChestTimer* timer = FreeChestTimer::Ensure();
    // Checks the stock alone; the device's timer is enforced by ShowFreeChestTime, which disables
    // the button while that timer runs.
    if (freeData->count >= 1) {
        waiting_.Begin(WaitingHold::kRequestLimitSeconds);
        OnOpenFreeSuccess();
        // Only a chest that opened starts the next 6 hours.
        if (timer->CanRewardNow()) timer->ResetNextRewardTime();
        return;
    }
    const engine::TimeSpan left = timer->TimeUntilReward();
    engine::Debug::Log(engine::Format("FREE CHEST OPEN IN {0:00}:{1:00}:{2:00}", left.Hours(), left.Minutes(),
                                      left.Seconds()));
}

// Turns the first card into two of a random owned category below 200, leaving out 101, or of 102
// when the player owns none. Cards after the first keep what the answer gave them.
void CardsWindow::FreeChestCards(OpenBoxReward& reward) {
    if (reward.cards.empty()) return;
    std::vector<const OwnItem*> bows;
    for (const auto& [category, item] : GameData::GetInstance()->OwnItemDic)
        if (category < 200 && category != 101) bows.push_back(&item);
    reward.cards[0].id =
        bows.empty() ? 102 : CategoryOfRow(bows[engine::Random::Range(0, static_cast<int>(bows.size()))]->id);
    reward.cards[0].count = 2;
}

void CardsWindow::OnOpenFreeSuccess() {
    waiting_.End();
    OpenBoxCondom answer;
    // An answer that cannot be read or has no cards ends here, before the count or a clock is
    // touched, so the chest is not spent.
    if (!BackgroundDownload::ReadAnswer("chestbox", answer) || answer.data.reward.cards.empty()) {
        engine::Debug::LogError("CardsWindow: the free chest answer does not read");
        return;
    }
    OpenBoxData& chest = answer.data;
    // The spent free chest and its content: one grant.
    ::Grant grant("free chest");
    ChestBoxes::SettledBy(grant);
    freeData->count -= 1;
    // reset_time is a card-clock second: the next chest comes the answer's seconds from now.
    freeData->reset_time = static_cast<int>(std::ceil(TimeManager::GetCardThroughTime())) + chest.reset_time;
    // Has to come before the payout, which grants whatever the cards hold at that moment.
    FreeChestCards(chest.reward);
    const OpenBoxReward shown = ChestGrant::Grant(chest.reward, "CardsWindow: free chest");
    Init();
    // This preference and the local chest save are both written before Commit, so they belong to
    // the same grant as the spent chest.
    if (engine::PlayerPrefs::HasKey("push_freeBox")) engine::PlayerPrefs::DeleteKey("push_freeBox");
    ChestBoxes::SaveLocal();
    grant.Commit();
    // Shown last, after the commit, and with the reward that the payout returned rather than the
    // raw answer.
    ChestPopups::Reveal(static_cast<int>(BoxLevel::White), shown);
}

// ---------------------------------------------------------------- the master chest

void CardsWindow::OnTapMasterBox() {
    if (!HttpNetWork::isLogin || !masterData) return;
    PlayBoxOut();
    // Needs both a chest in stock and the full number of wins; otherwise the tap gives just the
    // sound.
    if (masterData->count >= 1 && masterData->progress >= kMasterWins) {
        waiting_.Begin(WaitingHold::kRequestLimitSeconds);
        OnOpenMasterSuccess();
    }
}

// Gives five of one random owned category as the first card and fills the second and third with
// the next category of the other two groups, so the three cards cover the 100s, 200s and 300s.
void CardsWindow::MasterChestCards(OpenBoxReward& reward) {
    GameData* game = GameData::GetInstance();
    int nextBow = 102, nextArrow = 202, nextSight = 302;
    std::vector<const OwnItem*> candidates;
    for (const auto& [k, category] : game->ItemData) {
        auto owned = game->OwnItemDic.find(k);
        if (owned == game->OwnItemDic.end() || k == 101 || k == 201 || k == 301) continue;
        candidates.push_back(&owned->second);
        // Each `next` value ends one above the highest owned category of its group, in whatever
        // order the items come. Owning 102, 103 and 105 gives 106: the gap at 104 is not filled.
        // With nothing owned beyond the group's first, the value stays at 102, 202 or 302.
        if (k >= nextBow && k <= 127)
            nextBow = k + 1;
        else if (k >= nextArrow && k <= 218)
            nextArrow = k + 1;
        else if (k >= nextSight && k <= 318)
            nextSight = k + 1;
    }
    if (reward.cards.empty()) return;
    if (!candidates.empty()) {
        reward.cards[0].id =
            CategoryOfRow(candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->id);
        reward.cards[0].count = 5;
    } else {
        // With no candidates the id falls back to 102 and the count stays as the answer set it.
        reward.cards[0].id = 102;
    }
    if (reward.cards.size() < 3) return;
    // The first digit of the first card picks the other two: 205 / 100 is 2, so the second card
    // comes from the 300s and the third from the 100s. Their counts remain the answer's.
    switch (reward.cards[0].id / 100) {
        case 1: reward.cards[1].id = nextArrow; reward.cards[2].id = nextSight; break;
        case 2: reward.cards[1].id = nextSight; reward.cards[2].id = nextBow; break;
        default: reward.cards[1].id = nextBow; reward.cards[2].id = nextArrow; break;
    }
}

void CardsWindow::OnOpenMasterSuccess() {
    waiting_.End();
    OpenBoxCondom answer;
    // Three cards are required, because MasterChestCards fills all three; a shorter answer leaves
    // the chest and its wins untouched.
    if (!BackgroundDownload::ReadAnswer("masterchestbox", answer) || answer.data.reward.cards.size() < 3) {
        engine::Debug::LogError("CardsWindow: the master chest answer does not read");
        return;
    }
    OpenBoxData& chest = answer.data;
    ::Grant grant("master chest");
    ChestBoxes::SettledBy(grant);
    masterData->count -= 1;
    masterData->progress = 0;
    // Stored as a moment on the card clock, not as a duration: clock 1000.2 and an answer of 3600
    // give 4601, which TickChest counts down to once the stock is empty.
    masterData->reset_time = static_cast<int>(std::ceil(TimeManager::GetCardThroughTime())) + chest.reset_time;
    MasterChestCards(chest.reward);
    const OpenBoxReward shown = ChestGrant::Grant(chest.reward, "CardsWindow: master chest");
    // Reset before Init, which prints this preference beside the bar if another chest is still in
    // stock.
    engine::PlayerPrefs::SetInt("MULTIPLAYER_WIN_COUNT", 0);
    ChestBoxes::SaveLocal();
    grant.Commit();
    Init();
    ChestPopups::Reveal(static_cast<int>(BoxLevel::Master), shown);
}

// ---------------------------------------------------------------- entry points without a caller

int CardsWindow::getCardId() {
    // Builds a three-digit id from two stored counters, the first as the hundreds digit and the
    // second as the last two: 2 and 7 give 207. It does not advance them, it only stores a wrap
    // back to 1. Two unset counters give 0.
    int c1 = engine::PlayerPrefs::GetInt("UPGRADE_COUNTER_MASTER_CHEST_1", 0);
    int c2 = engine::PlayerPrefs::GetInt("UPGRADE_COUNTER_MASTER_CHEST_2", 0);
    if (c1 >= 4) {
        c1 = 1;
        engine::PlayerPrefs::SetInt("UPGRADE_COUNTER_MASTER_CHEST_1", c1);
    }
    // The first counter is wrapped before this, as it decides the limit: the second may reach 28
    // beside a 1 and 19 otherwise. Stored values 4 and 28 thus become 1 and 28, giving 128.
    if (c2 >= (c1 == 1 ? 29 : 20)) {
        c2 = 1;
        engine::PlayerPrefs::SetInt("UPGRADE_COUNTER_MASTER_CHEST_2", c2);
    }
    return std::stoi(std::to_string(c1) + (c2 < 10 ? "0" : "") + std::to_string(c2));
}

void CardsWindow::Shake(engine::RectTransform* rect) {
    if (!rect) return;
    // Rotation and position shake as two separate tweens; a loop count of -1 repeats each without
    // end.
    engine::DOShakeRotation(rect, 0.5f, engine::Vector3(0, 0, 15), 18, 359, true)
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1);
    engine::DOShakeAnchorPos(rect, 0.5f, engine::Vector2(40, 8), 18, 359, false, true)->SetLoops(-1);
}

// ---------------------------------------------------------------- template

namespace {

engine::Image* Pack(const char* name, engine::Transform* parent, const char* picture, engine::Vector2 at) {
    engine::Image* image = WindowFactory::AddImage(name, parent, {80, 80});
    WindowFactory::SetPicture(image, picture);
    image->rectTransform()->SetAnchoredPosition(at);
    // Lets a tap on the picture through to the chest button behind it.
    image->SetRaycastTarget(false);
    return image;
}

// The panel sits under the Match page's pager, between its side buttons: the two chests in a row, the four
// slots below them. Positions are from the page's centre.
constexpr float kChestRowY = -430.0f;
constexpr float kSlotRowY = -675.0f;
constexpr float kSlotWidth = 160.0f;
constexpr float kSlotHeight = 210.0f;
// From centre to centre: the slot's width of 160 plus a gap of 16.
constexpr float kSlotStep = 176.0f;

SingleSlot* BuildSlot(engine::Transform* parent, int position) {
    engine::RectTransform* rt =
        WindowFactory::AddRect("slot" + std::to_string(position), parent, {kSlotWidth, kSlotHeight});
    // Subtracting 2.5 centres the row of four: positions 1 to 4 land at x -264, -88, 88 and 264.
    rt->SetAnchoredPosition({kSlotStep * (position - 2.5f), kSlotRowY});
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::Image* bg = WindowFactory::AddImage("bg", rt, {kSlotWidth, kSlotHeight});
    auto* slot = rt->gameObject()->AddComponent<SingleSlot>();
    slot->position = position;
    slot->group = group;
    slot->bg = bg;
    slot->selfBtn = rt->gameObject()->AddComponent<engine::Button>();
    slot->selfBtn->SetTargetGraphic(bg);
    slot->selfBtn->onClick.AddListener(slot, [slot] { slot->OnClickSelf(); });
    slot->selfBtn->SetInteractable(false);
    for (int q = 1; q <= 4; ++q)
        slot->sprites[q - 1] = engine::Resources::Load<engine::Sprite>("chest/slot_" + std::to_string(q));
    slot->emptySp = engine::Resources::Load<engine::Sprite>("chest/slot_empty");
    slot->lockedSp = engine::Resources::Load<engine::Sprite>("chest/slot_locked");
    slot->cooldownSp = engine::Resources::Load<engine::Sprite>("chest/slot_cooldown");
    slot->unlockSp = engine::Resources::Load<engine::Sprite>("chest/slot_ready");
    // Eight units wider than the slot on each side, so it shows as a rim around it.
    engine::Image* light =
        WindowFactory::AddImage("light", rt, {kSlotWidth + 16, kSlotHeight + 16}, engine::Color(1, 0.9f, 0.4f, 0.25f));
    light->SetRaycastTarget(false);
    light->gameObject()->SetActive(false);
    slot->lightObj = light->gameObject();
    slot->card = WindowFactory::AddImage("card", rt, {110, 110});
    slot->card->rectTransform()->SetAnchoredPosition({0, 8});
    slot->card->SetRaycastTarget(false);
    slot->card->SetSprite(slot->sprites[0]);
    auto panelOf = [rt](const char* name) {
        engine::RectTransform* p = WindowFactory::AddRect(name, rt, {kSlotWidth, kSlotHeight});
        // Every state panel starts switched off, so a new slot shows none of its state texts until
        // one is switched on.
        p->gameObject()->SetActive(false);
        return p;
    };
    engine::RectTransform* empty = panelOf("emptyPanel");
    WindowFactory::TermLabel("emptyTxt", empty, {160, 50}, 26, "Empty", {0, 0});
    slot->emptyPanel = empty->gameObject();
    engine::RectTransform* locked = panelOf("lockedPanel");
    WindowFactory::TermLabel("lockedTxt", locked, {166, 40}, 22, "Tap to unlock", {0, -78});
    slot->lockedPanel = locked->gameObject();
    engine::RectTransform* cooling = panelOf("cooldownPanel");
    slot->timeTxt = WindowFactory::Label("timeTxt", cooling, {166, 40}, 26, "", {0, -78});
    // Opening at once: the price, as a button of its own over the slot's.
    engine::Button* quickBuy = WindowFactory::AddButton("quickBuy", cooling, {120, 44}, slot,
                                                        [slot] { slot->OnclickQuickBuy(); });
    quickBuy->rectTransform()->SetAnchoredPosition({0, 78});
    quickBuy->GetComponent<engine::Image>()->SetColor(engine::Color(0.2f, 0.55f, 0.3f));
    slot->price = WindowFactory::Label("price", quickBuy->transform(), {112, 40}, 24, "", {0, 0});
    WindowFactory::SetLeadingPicture(slot->price, "ui/cash");
    slot->cooldownPanel = cooling->gameObject();
    engine::RectTransform* ready = panelOf("unlockPanel");
    WindowFactory::TermLabel("readyTxt", ready, {166, 40}, 26, "OPEN", {0, -78});
    slot->unlockPanel = ready->gameObject();
    return slot;
}

void BuildChest(CardsWindow* panel, engine::Transform* parent, bool master) {
    // Buttons 320 wide at -175 and 175 leave a gap of 30 between them.
    const float x = master ? 175.0f : -175.0f;
    engine::Button* button = WindowFactory::AddButton(
        master ? "masterBtn" : "freeBtn", parent, {320, 190}, panel,
        master ? std::function<void()>([panel] { panel->OnTapMasterBox(); })
               : std::function<void()>([panel] { panel->OnTapFreeBox(); }));
    button->rectTransform()->SetAnchoredPosition({x, kChestRowY});
    engine::Image* bg = button->GetComponent<engine::Image>();
    bg->SetColor(master ? engine::Color(0.35f, 0.2f, 0.45f) : engine::Color(0.2f, 0.3f, 0.45f));
    engine::Transform* t = button->transform();
    WindowFactory::TermLabel("nameTxt", t, {300, 40}, 28, master ? "MASTER CHEST" : "FREE CHEST", {0, 70});
    engine::Image* pack1 = Pack("pack1", t, master ? "chest/ui_chest_2" : "chest/ui_chest_1", {-46, 10});
    engine::Image* pack2 = Pack("pack2", t, master ? "chest/ui_chest_2" : "chest/ui_chest_1", {46, 10});
    // Moves the second pack in front of the first in the child order, so it is drawn earlier and
    // lies beneath.
    pack2->transform()->SetSiblingIndex(pack1->transform()->GetSiblingIndex());
    engine::Text* time = WindowFactory::Label("timeTxt", t, {300, 34}, 24, "", {0, -47});
    if (master) {
        panel->masterBtn = button;
        panel->masterBg = bg;
        panel->masterPack1 = pack1;
        panel->masterPack2 = pack2;
        panel->masterTimeTxt = time;
        engine::Image* frame =
            WindowFactory::AddImage("masterProgressObj", t, {260, 34}, engine::Color(0.1f, 0.1f, 0.15f));
        // Almost the same spot as the time label, which is why Init shows either the bar or that
        // label, never both.
        frame->rectTransform()->SetAnchoredPosition({0, -52});
        frame->SetRaycastTarget(false);
        panel->masterProgressObj = frame->gameObject();
        panel->masterProgress = WindowFactory::AddImage("masterProgress", frame->transform(), {252, 28},
                                                        engine::Color(0.95f, 0.75f, 0.2f));
        // The fill amount that Init sets has an effect only on an image of the Filled type; here
        // it grows from the left.
        panel->masterProgress->SetType(engine::Image::Type::Filled);
        panel->masterProgress->SetFillMethod(engine::Image::FillMethod::Horizontal);
        panel->masterProgress->SetFillOrigin(engine::Image::Left);
        panel->masterProgress->SetRaycastTarget(false);
        panel->masterProgressTxt = WindowFactory::Label("masterProgressTxt", frame->transform(), {252, 32}, 24, "", {0, 0});
        frame->gameObject()->SetActive(false);
    } else {
        panel->freeBtn = button;
        panel->freeBg = bg;
        panel->freePack1 = pack1;
        panel->freePack2 = pack2;
        panel->freeTimeTxt = time;
        panel->new_rem_timetext = WindowFactory::Label("new_rem_timetext", t, {300, 28}, 20, "", {0, -79});
    }
}

}  // namespace

CardsWindow* CardsWindow::Build(engine::Transform* parent) {
    engine::RectTransform* root = WindowFactory::AddStretched("CardsWindow", parent);
    // Added ahead of the panel, because Awake looks for the canvas group on its own object and
    // uses it to hold back taps.
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    // Made inactive so that the panel's references are in place before it wakes.
    root->gameObject()->SetActive(false);
    auto* panel = root->gameObject()->AddComponent<CardsWindow>();
    BuildChest(panel, root, false);
    BuildChest(panel, root, true);
    for (int position = 1; position <= 4; ++position) panel->slots[position - 1] = BuildSlot(root, position);
    root->gameObject()->SetActive(true);
    return panel;
}
