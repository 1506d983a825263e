#include "campaign/MapWindow.h"

#include <algorithm>
#include <string>

#include "campaign/CampaignVideo.h"
#include "campaign/LevelInfoWindow.h"
#include "campaign/StarRecords.h"
#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Material.h"
#include "gameplay/GameShare.h"
#include "net/HttpNetWork.h"
#include "platform/AdsManager.h"
#include "platform/InterstitialController.h"
#include "platform/SDKManager.h"
#include "platform/Statistics.h"
#include "rewards/OpenBoxWindow.h"
#include "rewards/RewardCache.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/MsgPayload.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using M = MessageDefine;

namespace {

// Layout of the level path inside the scroll content: level 1 at the top, a zigzag downwards.
constexpr float kPathTop = 150.0f;
constexpr float kPathStep = 200.0f;
constexpr float kPathX[4] = {-240.0f, 0.0f, 240.0f, 0.0f};
constexpr float kBarWidth = 700.0f;

engine::Vector2 LevelPosition(int index) {
    return {kPathX[index % 4], -(kPathTop + kPathStep * static_cast<float>(index))};
}

std::shared_ptr<engine::Material> GrayMaterial(float grayScale) {
    auto m = std::make_shared<engine::Material>("UI/Gray");
    m->SetFloat("_UseUIGrayScale", grayScale);
    return m;
}

void Send(const char* id, const MsgData& data = MsgData()) {
    UnsafeMsgCenter::Instance().RunListener(id, data);
}

}  // namespace

// ---------------------------------------------------------------- life cycle

void MapWindow::RegisterWindowEvent() {
    GameShare::CurMode = 1;
    // Each showing of a cached map may hand over to the shop once.
    gotoShop = false;
    auto& c = UnsafeMsgCenter::Instance();
    c.Register(M::Msg_HomeShowPage, funmsg(this, &MapWindow::OnShowShop));
    c.Register(M::Msg_RequestLevelInfoComplete, funmsg(this, &MapWindow::OnGetLevelInfo));
    c.Register(M::Msg_RequestStarInfoComplete, funmsg(this, &MapWindow::OnGetStarInfo));
    c.Register(M::Msg_VideoOver, funmsg(this, &MapWindow::OnVideoOver));
    c.Register(M::Msg_UploadLevelComplete, funmsg(this, &MapWindow::OnUploadComplete));
}

void MapWindow::RemoveWindowEvent() {
    auto& c = UnsafeMsgCenter::Instance();
    c.Remove(M::Msg_HomeShowPage, funmsg(this, &MapWindow::OnShowShop));
    c.Remove(M::Msg_RequestLevelInfoComplete, funmsg(this, &MapWindow::OnGetLevelInfo));
    c.Remove(M::Msg_RequestStarInfoComplete, funmsg(this, &MapWindow::OnGetStarInfo));
    c.Remove(M::Msg_VideoOver, funmsg(this, &MapWindow::OnVideoOver));
    c.Remove(M::Msg_UploadLevelComplete, funmsg(this, &MapWindow::OnUploadComplete));
}

void MapWindow::OnEnter() {
    canvasGroup->SetInteractable(false);
    if (HttpNetWork::isLogin) {
        RequestLevelInfo();
        RequestStarInfo();
    } else {
        StartBuild();
    }
}

engine::Routine MapWindow::EnterAnimatoion() {
    canvasGroup->SetAlpha(0.0f);
    auto fade = engine::DOFade(canvasGroup, 1.0f, 0.6f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

void MapWindow::OnDidEnter() {
    canvasGroup->SetInteractable(true);
    Send(M::Msg_HideBottom);
    UIManager* ui = UIManager::Instance();
    if (RewardCache::Instance()->day_active) {
        if (ui) ui->Show(UIWindowName::RandomGift, true);
    } else if (InterstitialController::ShouldShowInterstitial(InterstitialController::CurrentBeginPath)) {
        InterstitialController::Show();
    }
}

void MapWindow::OnPause() {
    canvasGroup->SetInteractable(false);
}
void MapWindow::OnResume() {
    canvasGroup->SetInteractable(true);
}

void MapWindow::OnExit() {
    canvasGroup->SetInteractable(false);
    // No answer retries for a map that is gone.
    CancelInvoke();
    if (justVideo) {
        justVideo = false;
        CloseWaiting();
    }
}

engine::Routine MapWindow::ExitAnimatoion() {
    auto fade = engine::DOFade(canvasGroup, 0.0f, 0.3f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

void MapWindow::OnDidExit() {
    if (createComplete && scroll) verPos = scroll->verticalNormalizedPosition();
    StopAllCoroutines();
    BaseWindow::OnDidExit();
}

void MapWindow::OnBack() {
    if (InterstitialController::CurrentBeginPath == InterstitialController::SingleGame)
        InterstitialController::End();
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Match); });
}

void MapWindow::OnClickBack() {
    AdsManager::ShowInterstitial();
    OnBack();
}

void MapWindow::OnShowShop(const MsgData& data) {
    const auto* page = std::any_cast<HomePageEnum>(&data);
    if (!page || *page != HomePageEnum::Shop || gotoShop || !gameObject()->activeInHierarchy()) return;
    gotoShop = true;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(WindowName(), true, false);
    ui->Show(UIWindowName::Home, true, [](BaseWindow* w) { HomePage::Set(w, HomePageEnum::Shop); });
}

// ---------------------------------------------------------------- level and star answers

void MapWindow::RequestLevelInfo() {
    if (GameData::GetInstance()->GetServerNormalLevel)
        StartBuild();
    else
        RequestLevel();
}

void MapWindow::RequestLevel() {
    Send(M::Msg_RequestLevelInfo);
}

void MapWindow::OnGetLevelInfo(const MsgData& data) {
    if (MsgPayload::AsBool(data)) {
        StartBuild();
    } else if (HttpNetWork::isLogin) {
        Invoke("RequestLevel", 1.0f, [this] { RequestLevel(); });
    } else {
        // Logged out, every retry is refused the same way: the map shows the progress kept on the device.
        StartBuild();
    }
}

void MapWindow::RequestStarInfo() {
    Send(M::Msg_RequestStarInfo);
}

void MapWindow::OnGetStarInfo(const MsgData& data) {
    if (MsgPayload::AsBool(data)) {
        getStarInfo = true;
        InitStarProgress();
    } else if (HttpNetWork::isLogin) {
        Invoke("RequestStarInfo", 1.0f, [this] { RequestStarInfo(); });
    }
}

// ---------------------------------------------------------------- level buttons

void MapWindow::StartBuild() {
    // An answer that arrives while the list is being built does not start a second list.
    if (build_ && build_->IsRunning()) return;
    build_ = StartCoroutine(CreateLevels());
}

engine::Routine MapWindow::CreateLevels() {
    newestLevel = GameData::GetNewstLevel();
    if (GotoLevel != 0) {
        if (UIManager* ui = UIManager::Instance()) {
            const int level = GotoLevel;
            ui->Show(UIWindowName::LevelInfo, false, [level](BaseWindow* w) {
                if (auto* info = dynamic_cast<LevelInfoWindow*>(w)) info->Level = level;
            });
        }
    }
    for (SingleLevel* button : levels) button->Init();
    // The first build; also completes a list whose build was stopped by an earlier close.
    for (int i = static_cast<int>(levels.size()); i < MaxLevel && buttonTemplate; ++i) {
        engine::GameObject* go = engine::Instantiate(*buttonTemplate, root, false);
        if (!go) break;
        go->SetName("level_" + std::to_string(i + 1));
        go->transform()->SetLocalScale(engine::Vector3::one());
        if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
            rt->SetAnchoredPosition(LevelPosition(i));
        auto* button = go->GetComponent<SingleLevel>();
        levels.push_back(button);
        go->SetActive(true);
        button->Level = i + 1;
        if (i % 8 == 0) co_await engine::NextFrame();
    }
    createComplete = true;
    if (verPos < -900.0f) GenerateNewPos();
    if (scroll) scroll->SetVerticalNormalizedPosition(verPos);
}

void MapWindow::GenerateNewPos() {
    if (!scroll || !root || newestLevel < 1 || newestLevel > static_cast<int>(levels.size())) {
        verPos = 1.0f;
        return;
    }
    const float H = root->rect().height;
    const float V = scroll->rectTransform()->rect().height;
    auto* button = dynamic_cast<engine::RectTransform*>(levels[newestLevel - 1]->transform());
    if (H - V <= 0.0f || !button) {
        verPos = 1.0f;
        return;
    }
    const float y = button->anchoredPosition().y;
    verPos = (H - V + y + 100.0f) / (H - V);
}

void MapWindow::InitLevel(int level) {
    if (level >= 1 && level <= static_cast<int>(levels.size())) levels[level - 1]->Init();
}

void MapWindow::Update() {
    if (!createComplete || newestLevel >= MaxLevel) return;
    counter += engine::Time::deltaTime();
    if (counter < 5.0f) return;
    counter = 0.0f;
    if (newestLevel >= static_cast<int>(levels.size())) return;
    SingleLevel* next = levels[newestLevel];
    if (!next->videoLocked->activeSelf() && CampaignVideo::IsAvailable()) next->InitVideo();
}

// ---------------------------------------------------------------- video unlock

void MapWindow::OnVideoOver(const MsgData& data) {
    if (!MsgPayload::AsBool(data) || SDKManager::videoPos != "unlockLevel" || justVideo) return;
    GameData* game = GameData::GetInstance();
    const int newest = GameData::GetNewstLevel();
    if (newest >= MaxLevel) return;
    Statistics::GA_DesignEvent("single_video_complete");
    justVideo = true;
    ShowWaiting();
    game->UnlockLevel(newest + 1);
    if (!HttpNetWork::isLogin) {
        // Nobody uploads for a logged-out player, so no answer would come.
        FinishVideoUnlock();
        return;
    }
    Send(M::Msg_UploadLevel);
    if (justVideo) StartCoroutine(WaitForUpload());
}

float MapWindow::UploadWaitSeconds() {
    return static_cast<float>(HttpNetWork::ServerTimeout()) + 5.0f;
}

engine::Routine MapWindow::WaitForUpload() {
    const float until = engine::Time::realtimeSinceStartup() + UploadWaitSeconds();
    co_await engine::WaitUntil([this, until] {
        return !justVideo || !HttpNetWork::isLogin || engine::Time::realtimeSinceStartup() >= until;
    });
    if (!justVideo) co_return;
    engine::Debug::LogWarning("MapWindow: no answer to the level upload; the unlock stays on the device");
    FinishVideoUnlock();
}

void MapWindow::OnUploadComplete(const MsgData&) {
    if (justVideo) FinishVideoUnlock();
}

void MapWindow::FinishVideoUnlock() {
    InitLevel(newestLevel);
    InitLevel(newestLevel + 1);
    if (newestLevel < MaxLevel) {
        InitLevel(newestLevel + 2);
        ++newestLevel;
    }
    justVideo = false;
    CloseWaiting();
}

void MapWindow::ShowWaiting() {
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Waiting, false);
}

void MapWindow::CloseWaiting() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(UIWindowName::Waiting, true, false);
}

// ---------------------------------------------------------------- star progress

int MapWindow::GetLevelByQuality(int quality) {
    return quality >= 2 && quality <= 4 ? quality + 2 : static_cast<int>(BoxLevel::Green);
}

int MapWindow::GennrateMiniLevel() const {
    const auto& star = RewardCache::Instance()->starData;
    if (!star || star->levels.empty()) return 0;
    const int count = static_cast<int>(star->levels.size());
    for (int i = 0; i < count - 1; ++i)
        if (!star->levels[i].claimed) return i + 1;
    return count;
}

int MapWindow::Threshold(int box) const {
    const auto& rows = GameData::GetInstance()->StarDataDic;
    auto it = rows.find(box);
    return it != rows.end() ? it->second.star : 0;
}

int MapWindow::Quality(int box) const {
    const auto& rows = GameData::GetInstance()->StarDataDic;
    auto it = rows.find(box);
    return it != rows.end() ? it->second.quality : 0;
}

bool MapWindow::Claimed(int box) const {
    const auto& star = RewardCache::Instance()->starData;
    return star && box >= 1 && box <= static_cast<int>(star->levels.size()) && star->levels[box - 1].claimed;
}

void MapWindow::PaintBox(engine::Button* box, engine::Image* img, int boxNumber, bool reached) {
    const int q = Quality(boxNumber);
    auto pick = [q](const std::vector<std::shared_ptr<engine::Sprite>>& list) {
        return q >= 1 && q <= static_cast<int>(list.size()) ? list[q - 1] : nullptr;
    };
    if (auto closed = pick(sps)) img->SetSprite(closed);
    const bool claimable = reached && !Claimed(boxNumber);
    if (reached && !claimable) {
        if (auto open = pick(spsOpen)) img->SetSprite(open);
    }
    box->SetInteractable(claimable);
    img->SetMaterial(GrayMaterial(claimable ? 0.0f : 1.0f));
}

void MapWindow::InitStarProgress() {
    const auto& star = RewardCache::Instance()->starData;
    if (!star) return;
    const int m = GennrateMiniLevel();
    const int g = m > 0 ? (m - 1) / 3 : 0;
    const int S = star->star;
    const float w = progressBar->rectTransform()->rect().width;
    progressBar->SetFillAmount(0.0f);
    if (g < 12) {
        box1Level = 3 * g + 1;
        box2Level = 3 * g + 2;
        box3Level = 3 * g + 3;
        for (engine::Button* b : {box1, box2, box3}) b->gameObject()->SetActive(true);
        const int b = g == 0 ? 0 : Threshold(3 * g);
        const int t1 = Threshold(box1Level), t2 = Threshold(box2Level), t3 = Threshold(box3Level);
        const float d = static_cast<float>(t3 - b);
        const float fill = d > 0.0f ? std::clamp((S - b) / d, 0.0f, 1.0f) : 1.0f;
        engine::DOFillAmount(progressBar, fill, 0.5f)->SetEase(engine::Ease::Linear);
        if (d > 0.0f) {
            box1->rectTransform()->SetAnchoredPosition(
                {(t1 - b) / d * w, box1->rectTransform()->anchoredPosition().y});
            box2->rectTransform()->SetAnchoredPosition(
                {(t2 - b) / d * w, box2->rectTransform()->anchoredPosition().y});
        }
        num1->SetText(std::to_string(t1));
        num2->SetText(std::to_string(t2));
        num3->SetText(std::to_string(t3));
        const int reached = S >= t3 ? 3 : S >= t2 ? 2 : S >= t1 ? 1 : 0;
        PaintBox(box1, img1, box1Level, reached >= 1);
        PaintBox(box2, img2, box2Level, reached >= 2);
        PaintBox(box3, img3, box3Level, reached >= 3);
        starNum->SetText(std::to_string(S) + "/" + std::to_string(t3));
        return;
    }
    // Past the three-box pages one box shows at a time: the first one not yet claimed.
    box1Level = box2Level = box3Level = m;
    box1->gameObject()->SetActive(false);
    box2->gameObject()->SetActive(false);
    box3->gameObject()->SetActive(true);
    const int b = Threshold(m - 1), t = Threshold(m);
    const float fill = t > b ? static_cast<float>(S - b) / static_cast<float>(t - b) : 1.0f;
    engine::DOFillAmount(progressBar, fill, 0.5f)->SetEase(engine::Ease::Linear);
    num3->SetText(std::to_string(t));
    PaintBox(box3, img3, m, S >= t);
    starNum->SetText(std::to_string(S) + "/" + std::to_string(t));
}

// ---------------------------------------------------------------- star boxes

void MapWindow::OnClickBox1() {
    ClaimBox(box1Level);
}
void MapWindow::OnClickBox2() {
    ClaimBox(box2Level);
}
void MapWindow::OnClickBox3() {
    ClaimBox(box3Level);
}

void MapWindow::ClaimBox(int box) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (!HttpNetWork::isLogin) {
        ui->Show(UIWindowName::TipsDoubleButton, false, [](BaseWindow* w) {
            auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
            if (!tip) return;
            using engine::LocalizationManager;
            tip->SetTipInfo(LocalizationManager::GetTranslation("Lose connection,please login!"),
                            LocalizationManager::GetTranslation("Login"),
                            LocalizationManager::GetTranslation("Cancel"));
            tip->OnClickLeftButton = [] { Send(M::Msg_ReLogin); };
            tip->OnClickRightButton = nullptr;
        });
        return;
    }
    getBoxIndex = box;
    ShowWaiting();
    RequestReward();
}

void MapWindow::RequestReward() {
    HttpNetWork::GetInstance()->GetStarReward(
        std::to_string(GameShare::CurMode - 1), std::to_string(getBoxIndex),
        NetCallback(this, [this](NetResponse r) { OnGetReward(std::move(r)); }));
}

void MapWindow::OnGetReward(NetResponse response) {
    CloseWaiting();
    StarRewardCondom answer;
    const bool ok =
        !response.IsError && engine::JsonMapper::TryToObject(response.Data, answer) && answer.code == "200";
    UIManager* ui = UIManager::Instance();
    if (!ok) {
        if (!ui) return;
        std::string error = response.Error;
        ui->Show(UIWindowName::TipsDoubleButton, true, [this, error](BaseWindow* w) {
            auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
            if (!tip) return;
            tip->SetTipInfo(error, engine::LocalizationManager::GetTranslation("Retry"),
                            engine::LocalizationManager::GetTranslation("Cancel"));
            engine::Handle<MapWindow> self(this);
            tip->OnClickLeftButton = [self] {
                if (MapWindow* map = self.Get()) {
                    map->ShowWaiting();
                    map->RequestReward();
                }
            };
            tip->OnClickRightButton = nullptr;
        });
        return;
    }
    const OpenBoxReward& reward = answer.data.reward;
    if (auto& star = RewardCache::Instance()->starData;
        star && getBoxIndex >= 1 && getBoxIndex <= static_cast<int>(star->levels.size()))
        star->levels[getBoxIndex - 1].claimed = true;
    InitStarProgress();
    UserData* user = UserData::GetInstance();
    user->SetCoin(user->GetCoin() + reward.coin, true);
    user->SetCash(user->GetCash() + reward.cash, true);
    GameData* game = GameData::GetInstance();
    for (const OpenBoxOneCard& card : reward.cards) game->AddItem(card.id, card.count, true);
    game->RefreshAndUpdateItemTable();
    if (!ui) return;
    const int kind = GetLevelByQuality(Quality(getBoxIndex));
    ui->Show(UIWindowName::OpenBox, true, [reward, kind](BaseWindow* w) {
        if (auto* box = dynamic_cast<OpenBoxWindow*>(w)) {
            box->rewardData = reward;
            box->box = kind;
        }
    });
}

// ---------------------------------------------------------------- template

namespace {

std::shared_ptr<engine::Sprite> MapSprite(const std::string& name, float size) {
    return std::make_shared<engine::Sprite>(name, "map", engine::Rect(0, 0, size, size));
}

void BuildLevelButton(engine::GameObject* rootObject, const std::shared_ptr<engine::Sprite>& normal,
                      const std::shared_ptr<engine::Sprite>& special) {
    engine::Transform* t = rootObject->transform();
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->SetAnchorMin({0.5f, 1.0f});
        rt->SetAnchorMax({0.5f, 1.0f});
        rt->SetSizeDelta({160, 160});
    }
    auto* image = rootObject->AddComponent<engine::Image>();
    image->SetSprite(normal);
    auto* button = rootObject->AddComponent<engine::Button>();
    auto* level = rootObject->AddComponent<SingleLevel>();
    button->onClick.AddListener(level, [level] { level->OnClickSelf(); });
    level->special = special;
    level->levelTxt = WindowFactory::AddText("levelTxt", t, {150, 80}, 48);
    auto cover = [t](const char* name, const engine::Color& color) {
        engine::Image* img = WindowFactory::AddImage(name, t, {160, 160}, color);
        img->SetRaycastTarget(false);
        img->gameObject()->SetActive(false);
        return img->gameObject();
    };
    level->current = cover("current", engine::Color(1, 0.85f, 0.2f, 0.6f));
    level->locked = cover("locked", engine::Color(0.2f, 0.2f, 0.2f, 0.85f));
    level->locked->GetComponent<engine::Image>()->SetSprite(normal);
    level->videoLocked = cover("videoLocked", engine::Color(0.3f, 0.5f, 0.9f, 0.85f));
    level->videoLocked->GetComponent<engine::Image>()->SetSprite(normal);
    engine::GameObject** stars[3] = {&level->star1, &level->star2, &level->star3};
    for (int i = 0; i < 3; ++i) {
        engine::Image* s = WindowFactory::AddImage("star" + std::to_string(i + 1), t, {44, 44},
                                                   engine::Color(1, 0.9f, 0.1f, 1));
        s->SetRaycastTarget(false);
        s->rectTransform()->SetAnchoredPosition({-50.0f + 50.0f * i, -95.0f});
        s->gameObject()->SetActive(false);
        *stars[i] = s->gameObject();
    }
}

void BuildMap(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<MapWindow>(rootObject);
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = rootObject->transform();
    WindowFactory::AddFullScreenImage("bg", t, engine::Color(0.16f, 0.3f, 0.2f, 1));

    // The level path.
    engine::RectTransform* view = WindowFactory::AddStretched("scroll", t);
    view->SetOffsetMax({0, -320});
    view->gameObject()->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0));
    view->gameObject()->AddComponent<engine::RectMask2D>();
    w->scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    w->scroll->SetHorizontal(false);
    w->scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    w->root = engine::UI::CreateObject("root", view);
    w->root->SetAnchorMin({0, 1});
    w->root->SetAnchorMax({1, 1});
    w->root->SetPivot({0.5f, 1});
    w->root->SetSizeDelta({0, 2 * kPathTop + kPathStep * (w->MaxLevel - 1)});
    w->root->SetAnchoredPosition({0, 0});
    w->scroll->SetContent(w->root);
    auto normal = MapSprite("map_level", 160);
    auto special = MapSprite("map_level_special", 160);
    w->buttonTemplate = std::make_shared<engine::GameObjectTemplate>(
        "SingleLevel", [normal, special](engine::GameObject* go) { BuildLevelButton(go, normal, special); },
        [](const std::string& name) {
            return engine::GameObject::CreateWith<engine::RectTransform>(name, nullptr);
        });

    // The star bar and its boxes.
    engine::RectTransform* top = WindowFactory::AddRect("top", t, {1080, 320});
    top->SetAnchorMin({0.5f, 1});
    top->SetAnchorMax({0.5f, 1});
    top->SetPivot({0.5f, 1});
    top->SetAnchoredPosition({0, 0});
    engine::Button* back = WindowFactory::AddButton("btnBack", top, {120, 120}, w, [w] { w->OnClickBack(); });
    back->rectTransform()->SetAnchoredPosition({-460, 80});
    w->starNum = WindowFactory::AddText("starNum", top, {300, 80}, 44);
    w->starNum->rectTransform()->SetAnchoredPosition({0, 90});
    w->progressBar =
        WindowFactory::AddImage("progressBar", top, {kBarWidth, 40}, engine::Color(1, 0.8f, 0.2f, 1));
    w->progressBar->SetType(engine::Image::Type::Filled);
    w->progressBar->SetFillMethod(engine::Image::FillMethod::Horizontal);
    w->progressBar->SetFillOrigin(engine::Image::Left);
    w->progressBar->SetFillAmount(0.0f);
    w->progressBar->rectTransform()->SetAnchoredPosition({0, -60});
    engine::Button** boxes[3] = {&w->box1, &w->box2, &w->box3};
    engine::Text** nums[3] = {&w->num1, &w->num2, &w->num3};
    engine::Image** imgs[3] = {&w->img1, &w->img2, &w->img3};
    void (MapWindow::*const kClaims[3])() = {&MapWindow::OnClickBox1, &MapWindow::OnClickBox2,
                                             &MapWindow::OnClickBox3};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        void (MapWindow::*claim)() = kClaims[i];
        engine::Button* box = WindowFactory::AddButton("box" + n, w->progressBar->rectTransform(), {120, 120},
                                                       w, [w, claim] { (w->*claim)(); });
        box->GetComponent<engine::Image>()->SetColor(engine::Color(1, 1, 1, 0));
        box->rectTransform()->SetAnchorMin({0, 0.5f});
        box->rectTransform()->SetAnchorMax({0, 0.5f});
        box->rectTransform()->SetAnchoredPosition({kBarWidth * (i + 1) / 3.0f, 0});
        *boxes[i] = box;
        *imgs[i] = WindowFactory::AddImage("img" + n, box->transform(), {110, 110});
        (*imgs[i])->SetRaycastTarget(false);
        *nums[i] = WindowFactory::AddText("num" + n, box->transform(), {120, 50}, 34);
        (*nums[i])->rectTransform()->SetAnchoredPosition({0, -85});
    }
    for (int q = 1; q <= 4; ++q) {
        w->sps.push_back(MapSprite("box_closed_" + std::to_string(q), 110));
        w->spsOpen.push_back(MapSprite("box_open_" + std::to_string(q), 110));
    }
}

}  // namespace

REGISTER_WINDOW(Map, BuildMap);
