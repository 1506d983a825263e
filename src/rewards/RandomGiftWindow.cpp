/*
 * Offers a chest with a known item, opened for cash or by watching a rewarded video. OnEnter takes
 * the offer from RewardCache and Init picks one of three layouts by the item's quality. The cash
 * path goes straight to Request; the video path first fetches a code, then shows the video, and
 * calls Request when OnVideoOver reports it watched. Both end in OnQuickOpenCard, which grants and
 * reveals the chest, and typ (0 cash, 1 video) remembers the path for retries and statistics.
 */
#include "rewards/RandomGiftWindow.h"

#include <cstdlib>
#include <string>

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/VertificationCondom.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "rewards/ChestGrant.h"
#include "rewards/ChestPopups.h"
#include "rewards/LadderLine.h"
#include "rewards/RewardCache.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

namespace {

void Shown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The category is the first three characters of the item id: "102005" gives 102. An id shorter
// than that, or one that does not begin with a number, gives 0.
int CategoryOf(const std::string& itemId) {
    return itemId.size() >= 3 ? std::atoi(itemId.substr(0, 3).c_str()) : 0;
}

}  // namespace

// The video can become ready, or stop being so, while the window is open, so the button is
// refreshed on each change and not just in Init.
void RandomGiftWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_VideoStateChange, &RandomGiftWindow::InitVideo);
    Listen(MessageDefine::Msg_VideoOver, &RandomGiftWindow::OnVideoOver);
}

void RandomGiftWindow::OnEnter() {
    RewardCache* cache = RewardCache::Instance();
    cache->day_active = false;
    // Without randomData, boxData stays as it was and Init still runs on it.
    if (cache->randomData) boxData = cache->randomData->day_active_chest;
    Init();
}

// Gives 0 for a category the item table lacks; Init then falls back to the green layout without a
// bonus line.
int RandomGiftWindow::GetEquipQuality() const {
    const auto& items = GameData::GetInstance()->ItemData;
    auto row = items.find(CategoryOf(boxData.item_id));
    return row != items.end() ? static_cast<int>(row->second.quality) : 0;
}

void RandomGiftWindow::Init() {
    const int d = LadderLine::Current(1);
    const int quality = GetEquipQuality();
    const engine::Vector2 size = Bg->sizeDelta();
    // Quality 2 shows two bonus lines, rare and epic, where the other layouts have one, so its
    // panel is 72 units taller. The width is left as built.
    Bg->SetSizeDelta({size.x, quality == 2 ? 1058.0f : 986.0f});
    // Qualities other than 2 and 3 share level 1 and the green layout. The level also prefixes the
    // statistics events, as in "2lucky_box_show".
    level = quality == 3 ? 3 : quality == 2 ? 2 : 1;
    Shown(yellowObj, level == 3);
    Shown(blueObj, level == 2);
    Shown(greenObj, level == 1);
    if (quality == 3) {
        LadderLine::Show(ladder_onlyEpicNum, d);
    } else if (quality == 2) {
        LadderLine::Show(ladder_rareNum, d);
        LadderLine::Show(ladder_epicNum, d);
    } else if (quality == 1) {
        // The green layout also serves qualities other than 1, but its bonus line belongs to
        // quality 1, so the next branch hides it for the rest.
        LadderLine::Show(ladder_totalNum, d);
    } else if (ladder_totalNum) {
        ladder_totalNum->gameObject()->SetActive(false);
    }
    // All three labels get the amount, though one layout is active at a time, so the loop need not
    // know which. The coin amount is already text, unlike the cost.
    for (engine::Text* coin : {coinNum1, coinNum2, coinNum3})
        if (coin) coin->SetText(boxData.coin);
    priceTxt->SetText(std::to_string(boxData.cost));
    if (itemImg)
        itemImg->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(CategoryOf(boxData.item_id))));
    InitVideo();
    Statistics::GA_DesignEvent(std::to_string(level) + "lucky_box_show");
}

// Runs from Init, on a video state change and after an unfinished video. Button, colour, label and
// glow all follow the one ready flag, so they cannot disagree.
void RandomGiftWindow::InitVideo(const MsgData&) {
    const bool ready = SDKManager::IsRewardADAvailable(SDKManager::RewardedAdLocation);
    Shown(videoObj, true);
    if (videoBtn) {
        videoBtn->SetInteractable(ready);
        if (auto* image = videoBtn->GetComponent<engine::Image>())
            image->SetColor(ready ? engine::Color(0.95f, 0.6f, 0.15f, 1) : engine::Color(0.55f, 0.55f, 0.55f, 1));
    }
    if (videoTxt) videoTxt->SetText(LocalizationManager::GetTranslation(ready ? "Free" : "Videon in loading"));
    Shown(videoEff, ready);
}

void RandomGiftWindow::Update() {
    BaseWindow::Update();
    if (!videoBtn || videoBtn->interactable()) return;
    count += engine::Time::deltaTime();
    if (count >= 1.0f) count = 0.0f;
}

// Shared by both paths: typ tells the server which one it is. The waiting window begun here is
// ended first thing in OnQuickOpenCard.
void RandomGiftWindow::Request() {
    waiting_.Begin(kRequestLimit);
    HttpNetWork::GetInstance()->OpenRandomGift(std::to_string(typ), std::to_string(boxData.cost), boxData.item_id,
                                               NetCallback(this, [this](NetResponse r) { OnQuickOpenCard(r); }));
}

void RandomGiftWindow::OnClickOpen() {
    // Set before the price check, so that a later retry takes the cash path even if a video was
    // tried earlier.
    typ = 0;
    if (!AffordOrGoToShop(boxData.cost)) return;
    InterstitialController::CostCashOpen();
    Request();
}

// A cash retry checks the balance again. A video retry repeats the request alone, so a video
// already watched need not be watched twice.
void RandomGiftWindow::OnRetryOpen() {
    if (typ == 0)
        OnClickOpen();
    else
        Request();
}

void RandomGiftWindow::OnClickVideo() {
    typ = 1;
    // Marks the coming video as this window's; OnVideoOver ignores an ending that carries another
    // mark.
    SDKManager::videoPos = kVideoPos;
    GetVertification();
}

// Fetches the code before the video starts, so a failure here costs the player no viewing time.
// Retry comes back to this step.
void RandomGiftWindow::GetVertification() {
    waiting_.Begin(kRequestLimit);
    HttpNetWork::GetInstance()->GetVertificationCode(
        NetCallback(this, [this](NetResponse r) { OnGetVertificationCode(r); }));
}

void RandomGiftWindow::OnGetVertificationCode(const NetResponse& response) {
    VertificationCondom code;
    if (!AcceptedAnswer::Read(response, code, "RandomGiftWindow: code", {{"data.code", AnswerField::Text}})) {
        waiting_.End();
        // The tip may still be open when the window is gone; the handle then gives null and Retry
        // does nothing.
        engine::Handle<RandomGiftWindow> self(this);
        TipsDoubleButtonWindow::Ask(Why(response), LocalizationManager::GetTranslation("Retry"),
                                    LocalizationManager::GetTranslation("Cancel"), [self] {
                                        if (RandomGiftWindow* w = self.Get()) w->GetVertification();
                                    }, {});
        return;
    }
    HttpNetWork::vertificationCode = code.data.code;
    if (typ == 1) {
        // The wait ends before the video takes the screen; Request begins a new one when the video
        // is over.
        waiting_.End();
        ShowVideo();
        return;
    }
    Request();
}

void RandomGiftWindow::ShowVideo() {
    // Set again because the static is shared, and the code request has taken time since the click.
    SDKManager::videoPos = kVideoPos;
    SDKManager::ShowRewardVideo(SDKManager::RewardedAdLocation);
}

void RandomGiftWindow::OnVideoOver(bool watched) {
    // The message reaches this window for any feature's video, so the mark decides whether it may
    // claim the chest.
    if (SDKManager::videoPos != kVideoPos) return;
    // Taken: a later video of another feature is not this one's.
    SDKManager::videoPos.clear();
    // A video broken off earns nothing: no request goes out, and the refreshed button lets the
    // player start again.
    if (!watched) {
        InitVideo();
        return;
    }
    Request();
}

void RandomGiftWindow::OnQuickOpenCard(const NetResponse& response) {
    waiting_.End();
    OpenBoxData opened;
    if (!ChestGrant::Read(response, opened, "RandomGiftWindow: open", ChestGrant::Cash::FromAnswer)) {
        engine::Handle<RandomGiftWindow> self(this);
        TipsDoubleButtonWindow::Ask(Why(response), LocalizationManager::GetTranslation("Retry"),
                                    LocalizationManager::GetTranslation("Cancel"), [self] {
                                        if (RandomGiftWindow* w = self.Get()) w->OnRetryOpen();
                                    }, {});
        return;
    }
    // From here on the answer is accepted, so a failed attempt that is retried adds no statistics
    // event.
    const std::string lv = std::to_string(level);
    if (typ == 1) {
        Statistics::GA_DesignEvent(lv + "lucky_box_video");
    } else {
        Statistics::GA_DesignEvent(lv + "lucky_box_cash");
        Statistics::GA_SourceEvent("cash", static_cast<float>(boxData.cost), "cashItem", "openBox");
    }
    if (opened.reward.cash > 0)
        Statistics::GA_SourceEvent("cash", static_cast<float>(opened.reward.cash), "cashItem", "openBox");
    // Grants before the reveal, since the big cards subtract what was gained from balances that
    // must already include it. The kind is Master whatever the item's quality, matching the chest
    // picture 2 on the panel.
    const OpenBoxReward shown = ChestGrant::Grant(opened, ChestGrant::Cash::FromAnswer, "RandomGiftWindow: open");
    CloseSelf();
    ChestPopups::Reveal(static_cast<int>(BoxLevel::Master), shown);
}

// Runs at every close of the window, after the base class has finished its own part, so the ad
// check comes once the offer is gone.
void RandomGiftWindow::OnDidExit() {
    ChestOfferWindow::OnDidExit();
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::CurrentBeginPath))
        InterstitialController::Show();
}

namespace {

// One of the three layouts: the item on its quality's colour, the coins, and its bonus lines.
engine::GameObject* Layout(RandomGiftWindow* w, engine::Transform* p, const char* name, const engine::Color& colour,
                           engine::Text** coin) {
    // The three layouts share one size and place, so Init must leave just one of them active.
    engine::Image* layout = WindowFactory::AddImage(name, p, {760, 520}, colour);
    layout->rectTransform()->SetAnchoredPosition({0, 90});
    layout->SetRaycastTarget(false);
    *coin = WindowFactory::Label(std::string("coin_") + name, layout->transform(), {400, 70}, 44, "", {0, -200});
    WindowFactory::SetLeadingPicture(*coin, "ui/coin");
    return layout->gameObject();
}

void BuildRandomGift(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<RandomGiftWindow>(root);
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    WindowFactory::AddFullScreenImage("shade", t, engine::Color(0, 0, 0, 0.6f));
    // 986 is the height for one bonus line; Init raises it to 1058 for quality 2.
    engine::Image* panel = WindowFactory::AddImage("Bg", t, {860, 986}, engine::Color(0.16f, 0.2f, 0.32f));
    w->Bg = panel->rectTransform();
    engine::Transform* p = panel->transform();
    WindowFactory::Label("title", p, {760, 90}, 54, LocalizationManager::GetTranslation("Lucky Box"), {0, 420});
    engine::Button* close = WindowFactory::AddButton("btnClose", p, {100, 100}, w, [w] { w->OnClickClose(); });
    WindowFactory::SetPicture(close, "ui/close");
    close->rectTransform()->SetAnchoredPosition({360, 420});
    w->greenObj = Layout(w, p, "greenObj", engine::Color(0.24f, 0.55f, 0.3f, 1), &w->coinNum1);
    w->blueObj = Layout(w, p, "blueObj", engine::Color(0.23f, 0.4f, 0.75f, 1), &w->coinNum2);
    w->yellowObj = Layout(w, p, "yellowObj", engine::Color(0.8f, 0.6f, 0.15f, 1), &w->coinNum3);
    // Each bonus line is a child of its layout, so it disappears with it; blue alone holds two, 50
    // units apart.
    w->ladder_totalNum = WindowFactory::Label("ladder_totalNum", w->greenObj->transform(), {400, 50}, 32, "", {0, -250});
    w->ladder_rareNum = WindowFactory::Label("ladder_rareNum", w->blueObj->transform(), {400, 50}, 32, "", {0, -250});
    w->ladder_epicNum = WindowFactory::Label("ladder_epicNum", w->blueObj->transform(), {400, 50}, 32, "", {0, -300});
    w->ladder_onlyEpicNum =
        WindowFactory::Label("ladder_onlyEpicNum", w->yellowObj->transform(), {400, 50}, 32, "", {0, -250});
    engine::Image* chest = WindowFactory::AddImage("chest", p, {260, 260});
    WindowFactory::SetPicture(chest, "chest/ui_chest_2");
    chest->rectTransform()->SetAnchoredPosition({-150, 150});
    chest->SetRaycastTarget(false);
    w->bobbing = chest->rectTransform();
    w->itemImg = WindowFactory::AddImage("itemImg", p, {200, 200});
    w->itemImg->rectTransform()->SetAnchoredPosition({170, 150});
    w->itemImg->SetRaycastTarget(false);
    engine::Button* open = WindowFactory::LabelledButton("btnOpen", p, {340, 130}, w, [w] { w->OnClickOpen(); }, "",
                                                         {-190, -390}, engine::Color(0.25f, 0.8f, 0.35f, 1));
    w->OpenBtnObj = open->gameObject();
    w->priceTxt = WindowFactory::Label("priceTxt", open->transform(), {280, 100}, 50, "", {20, 0});
    WindowFactory::SetLeadingPicture(w->priceTxt, "ui/cash");
    // Built in the grey of the not-ready state, and InitVideo recolours it. The label's pointer
    // comes back through videoTxt.
    w->videoBtn = WindowFactory::LabelledButton("videoBtn", p, {340, 130}, w, [w] { w->OnClickVideo(); }, "",
                                                {190, -390}, engine::Color(0.55f, 0.55f, 0.55f, 1), 34, &w->videoTxt);
    w->videoObj = w->videoBtn->gameObject();
    engine::Image* eff = WindowFactory::AddImage("videoEff", w->videoBtn->transform(), {360, 150},
                                                 engine::Color(1, 0.9f, 0.4f, 0.3f));
    // The glow is larger than the button and lies over it, so it must let taps through.
    eff->SetRaycastTarget(false);
    w->videoEff = eff->gameObject();
}

}  // namespace

REGISTER_WINDOW(RandomGift, BuildRandomGift);
