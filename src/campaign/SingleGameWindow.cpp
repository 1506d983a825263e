/*
 * Shows the campaign HUD: arrows, score, task stars, the pause and aim buttons, the wind banner,
 * the score animation and the reticle. Apart from which widgets are visible it holds no run state;
 * handlers read SingleGameConfig afresh whenever a message says something changed. Init fills the
 * window on entry and again on Msg_RetryUI, so the run's counters have to be reset before either.
 * Two messages go back to the level controller, which waits for them: Msg_GameUIEnter once the
 * window is in, and Msg_WindAnimOver after each wind announcement. BuildSingleGame creates the
 * widgets and wires their input to the window.
 */
#include "campaign/SingleGameWindow.h"

#include <string>

#include "campaign/CampaignScene.h"
#include "gameplay/ShotHud.h"
#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Camera.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/ui/EventTrigger.h"
#include "gameplay/GameShare.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using engine::LocalizationManager;

namespace {

void Send(const char* id) {
    UnsafeMsgCenter::Instance().RunListener(id);
}

// The level record the HUD describes: the table's row of the level played, else the record played.
std::shared_ptr<LevelInfo> Record() {
    auto& config = SingleGameConfig::config;
    if (!config) return nullptr;
    GameData* game = GameData::GetInstance();
    // Mode 1 looks in LevelDic and other modes in SuperLevelDic. A missing or null row falls back
    // to the record being played, so null is returned only when no level is set.
    auto& table = GameShare::CurMode == 1 ? game->LevelDic : game->SuperLevelDic;
    auto it = table.find(config->levelId);
    return it != table.end() && it->second ? it->second : config;
}

}  // namespace

// Msg_ArrowNum and Msg_HitNum share a handler because it rereads HitNum and ignores the message
// data. Task completion and the pause switch do use their data, as a task number and a bool.
void SingleGameWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_ShowWindAnim, &SingleGameWindow::ShowWindAnim);
    Listen(MessageDefine::Msg_ShowScoreAnim, &SingleGameWindow::ShowScoreAnim);
    Listen(MessageDefine::Msg_ArrowNum, &SingleGameWindow::OnArrowChange);
    Listen(MessageDefine::Msg_HitNum, &SingleGameWindow::OnArrowChange);
    Listen(MessageDefine::Msg_BullNum, &SingleGameWindow::OnBullChange);
    Listen(MessageDefine::Msg_TaskComplte, &SingleGameWindow::OnTaskComplete);
    Listen(MessageDefine::Msg_EnablePasue, &SingleGameWindow::OnEnablePause);
    Listen(MessageDefine::Msg_RetryUI, &SingleGameWindow::Init);
    Listen(MessageDefine::Msg_ChangeAim, &SingleGameWindow::OnChangeAim);
    Listen(MessageDefine::Msg_AimPos, &SingleGameWindow::OnAimPos);
    Listen(MessageDefine::Msg_DisableAim, &SingleGameWindow::OnDisableAim);
    Listen(MessageDefine::Msg_EnableAimItem, &SingleGameWindow::OnEnableAimItem);
}

void SingleGameWindow::OnEnter() {
    Init();
}

// The controller accepts the touch that starts play only after this message, so it is sent when
// the window has finished entering, not from OnEnter.
void SingleGameWindow::OnDidEnter() {
    Send(MessageDefine::Msg_GameUIEnter);
}

// Back acts like the pause button, and only while that button could be pressed: after
// OnEnablePause(false), or while the window is not interactable, it does nothing.
void SingleGameWindow::OnBack() {
    if (canvasGroup->interactable() && pause->activeInHierarchy()) OnClickPause();
}

void SingleGameWindow::Init(const MsgData&) {
    // An aim item bought earlier in this level load and not yet used is still armed.
    SetAimButton();
    // The aim item can be bought only while logged in, so the button is hidden offline.
    aim->gameObject()->SetActive(HttpNetWork::isLogin);
    OnArrowChange(MsgData());
    OnBullChange(MsgData());
    for (engine::GameObject* star : stars) star->SetActive(false);
    detailBg->SetActive(false);
    std::shared_ptr<LevelInfo> level = Record();
    // Without a record the task texts keep what they had; the arrow count, score and stars are
    // already refreshed by then.
    if (!level) return;
    GameData* game = GameData::GetInstance();
    // Task one has no type field. It is judged as a score goal, so it takes the description of
    // type 1.
    task1->SetText(game->GetTaskDesc(1));
    task1Num->SetText(std::to_string(level->taskOneScore));
    task2->SetText(game->GetTaskDesc(level->taskTwoType));
    task2Num->SetText(std::to_string(level->taskTwoNum));
    task3->SetText(game->GetTaskDesc(level->taskThreeType));
    task3Num->SetText(std::to_string(level->taskThreeNum));
}

void SingleGameWindow::OnArrowChange(const MsgData&) {
    arrowNum->SetText(std::to_string(SingleGameConfig::GetInstance()->HitNum));
}

// Shows score and task one's goal, such as "37/50"; the goal reads 0 when no level is set.
void SingleGameWindow::OnBullChange(const MsgData&) {
    const int target = SingleGameConfig::config ? SingleGameConfig::config->taskOneScore : 0;
    bullNum->SetText(std::to_string(SingleGameConfig::GetInstance()->TotalBull) + "/" +
                     std::to_string(target));
}

// Each task lights its own star, not the next free one: if only task 3 is done, the third star
// lights and the first two stay dark. Other numbers are ignored, which keeps the index within the
// array.
void SingleGameWindow::OnTaskComplete(int task) {
    engine::Debug::Log("datta == " + std::to_string(task));
    if (task >= 1 && task <= 3) stars[task - 1]->SetActive(true);
}

// Pause follows the switch alone, while the aim button also needs a login, so switching on does
// not bring it up offline.
void SingleGameWindow::OnEnablePause(bool on) {
    aim->gameObject()->SetActive(HttpNetWork::isLogin && on);
    pause->SetActive(on);
}

// HaveAim decides all three: while the item is armed the in-use marker shows and the button is
// locked, so a second one cannot be bought on top.
void SingleGameWindow::SetAimButton() {
    const bool armed = SingleGameConfig::GetInstance()->HaveAim;
    aimCanbuy->SetActive(!armed);
    aimInuse->SetActive(armed);
    aim->SetInteractable(!armed);
}

void SingleGameWindow::OnChangeAim(const MsgData&) {
    SetAimButton();
}

// Unlocks the button but leaves the two markers alone; use SetAimButton when the armed state
// itself has changed.
void SingleGameWindow::OnEnableAimItem(const MsgData&) {
    aim->SetInteractable(true);
}

// The button is locked before a window opens, so a second tap cannot open another. Offline, the
// tip's Continue unlocks it; online, Msg_EnableAimItem does, or Msg_ChangeAim if the item is not
// armed.
void SingleGameWindow::OnClickAim() {
    aim->SetInteractable(false);
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (HttpNetWork::isLogin) {
        ui->Show(UIWindowName::BuyAim);
        return;
    }
    // The tip is a separate window and its callback may run after the HUD is gone, so it holds a
    // handle and checks it instead of keeping `this`.
    engine::Handle<SingleGameWindow> self(this);
    ui->Show(UIWindowName::TipsSingleButton, true, [self](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsSingleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(LocalizationManager::GetTranslation("You can not buy this item offline!"),
                        LocalizationManager::GetTranslation("Continue"));
        tip->OnClickButton = [self] {
            if (SingleGameWindow* hud = self.Get()) hud->OnClickContinue();
        };
    });
}

void SingleGameWindow::OnClickContinue() {
    aim->SetInteractable(true);
}

void SingleGameWindow::OnClickPause() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsDoubleButton, false, [](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(LocalizationManager::GetTranslation("Do you want to exit game?"),
                        LocalizationManager::GetTranslation("Resume"),
                        LocalizationManager::GetTranslation("Leave Game"));
        // Resume has no action of its own here; only the right button leaves the level, for the
        // map.
        tip->OnClickLeftButton = nullptr;
        tip->OnClickRightButton = [] { CampaignScene::LeaveToLobby(UIWindowName::Map); };
    });
}

// Leaves for the map as the pause prompt's right button does, but without asking.
void SingleGameWindow::Quit() {
    CampaignScene::LeaveToLobby(UIWindowName::Map);
}

// The task panel is visible only while the top bar is held; OnPressUpTop hides it again.
void SingleGameWindow::OnPressDownTop() {
    detailBg->SetActive(true);
}

void SingleGameWindow::OnPressUpTop() {
    detailBg->SetActive(false);
}

void SingleGameWindow::ShowWindAnim(const MsgData&) {
    SingleGameConfig* rules = SingleGameConfig::GetInstance();
    // With no wind there is no banner to end, so the message is sent at once; without it the
    // controller would keep waiting and the archer would not be armed.
    if (rules->Wind <= 0.0f) {
        windAnimObj->SetActive(false);
        Send(MessageDefine::Msg_WindAnimOver);
        return;
    }
    windAnimObj->SetActive(true);
    // The arrow's defend value is a percentage taken off the displayed wind: wind 4 with defend 25
    // shows a strength of 3 and "-25.0%". The stored Wind is not changed.
    const float d = static_cast<float>(UserData::GetInstance()->GetEquipArrowData().defend);
    windText->SetText(ShotHud::WindText(rules->Wind * (1.0f - d / 100.0f)));
    windLose->SetText(engine::Format("-{0:F1}%", d));
    // The anchors come first because the position is measured from them: the banner starts 665
    // units below the top centre. The start place is set again for each banner, before the
    // animation gets the transform.
    windAnimTrans->SetAnchorMin({0.5f, 1.0f});
    windAnimTrans->SetAnchorMax({0.5f, 1.0f});
    windAnimTrans->SetAnchoredPosition({0.0f, -665.0f});
    ShotHud::PlaceWindArrow(windAnimArrowTrans, rules->WindDir, 4.0f);
    ShotHud::PlayWindBanner(windAnimTrans, windAnimArrowTrans, {107.0f, -312.0f},
                            [] { Send(MessageDefine::Msg_WindAnimOver); });
}

// Shows whatever grade CurBull holds now, so the grade has to be set before Msg_ShowScoreAnim is
// sent.
void SingleGameWindow::ShowScoreAnim(const MsgData&) {
    ShotHud::PlayScore({scoreAnimObj, scoreAnimObj->GetComponent<engine::CanvasGroup>(), scoreBot,
                        scoreAnimTrans, scoreImg},
                       SingleGameShotRules().CurBull());
}

void SingleGameWindow::OnAimPos(const MsgData&) {
    engine::Camera* cam = engine::Camera::main();
    // The reticle scale grows as the view narrows: a field of view of 60 gives 0.73 and 30 gives
    // 1.46. With no camera or a value of 0 or less, 60 is used, which also avoids dividing by
    // zero.
    const float fov = cam && cam->fieldOfView() > 0.0f ? cam->fieldOfView() : 60.0f;
    ShotHud::PlaceReticle(zhunxing, zhunxingAnim, 60.0f / fov * 0.73f, SingleGameConfig::HandBreath.Get());
}

void SingleGameWindow::OnDisableAim(const MsgData&) {
    ShotHud::HideReticle(zhunxing);
}

namespace {

void BuildSingleGame(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SingleGameWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Normal);
    engine::Transform* t = root->transform();
    const engine::Color panel(0.1f, 0.12f, 0.18f, 0.8f);

    // The top bar: arrows, score and stars; pressing it shows the tasks.
    engine::Image* top = WindowFactory::AddImage("top", t, {1080, 180}, panel);
    top->rectTransform()->SetAnchoredPosition({0, 870});
    auto* trigger = top->gameObject()->AddComponent<engine::EventTrigger>();
    // The trigger callbacks check this handle on each press, so they do nothing once the window is
    // gone.
    engine::Handle<SingleGameWindow> self(w);
    trigger->Add(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
        if (SingleGameWindow* hud = self.Get()) hud->OnPressDownTop();
    });
    trigger->Add(engine::EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
        if (SingleGameWindow* hud = self.Get()) hud->OnPressUpTop();
    });
    w->arrowNum = WindowFactory::AddText("arrowNum", top->transform(), {200, 100}, 56);
    w->arrowNum->rectTransform()->SetAnchoredPosition({-400, 0});
    w->bullNum = WindowFactory::AddText("bullNum", top->transform(), {300, 100}, 56);
    w->bullNum->rectTransform()->SetAnchoredPosition({-80, 0});
    // The stars sit at x 180, 290 and 400. Their index must stay task number minus one, because
    // OnTaskComplete relies on it.
    for (int i = 0; i < 3; ++i) {
        engine::Image* star = ShotHud::Decor("star" + std::to_string(i + 1), top->transform(), {90, 90},
                                    engine::Color(1.0f, 0.85f, 0.2f, 1.0f));
        star->rectTransform()->SetAnchoredPosition({180.0f + 110.0f * i, 0});
        WindowFactory::SetPicture(star, "ui/star");
        w->stars[i] = star->gameObject();
    }

    engine::Image* detail = ShotHud::Decor("detailBg", t, {900, 420}, panel);
    detail->rectTransform()->SetAnchoredPosition({0, 560});
    w->detailBg = detail->gameObject();
    // Pointers to the window's fields let one loop create the three rows and fill the right
    // members; the rows land at y 120, 0 and -120.
    engine::Text** tasks[3] = {&w->task1, &w->task2, &w->task3};
    engine::Text** nums[3] = {&w->task1Num, &w->task2Num, &w->task3Num};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const float y = 120.0f - 120.0f * i;
        *tasks[i] = WindowFactory::AddText("task" + n, detail->transform(), {600, 100}, 40,
                                           engine::TextAnchor::MiddleLeft);
        (*tasks[i])->rectTransform()->SetAnchoredPosition({-100, y});
        *nums[i] = WindowFactory::AddText("task" + n + "Num", detail->transform(), {160, 100}, 40);
        (*nums[i])->rectTransform()->SetAnchoredPosition({320, y});
    }

    engine::Button* pause = WindowFactory::AddButton("pause", t, {120, 120}, w, [w] { w->OnClickPause(); });
    pause->rectTransform()->SetAnchoredPosition({460, 700});
    WindowFactory::SetPicture(pause, "ui/pause");
    w->pause = pause->gameObject();
    w->aim = WindowFactory::AddButton("aim", t, {160, 160}, w, [w] { w->OnClickAim(); });
    w->aim->rectTransform()->SetAnchoredPosition({430, -700});
    WindowFactory::SetPicture(w->aim, "ui/aim");
    w->aimCanbuy =
        ShotHud::Decor("aimCanbuy", w->aim->transform(), {140, 140}, engine::Color(0.3f, 0.8f, 0.3f, 1))->gameObject();
    w->aimInuse =
        ShotHud::Decor("aimInuse", w->aim->transform(), {140, 140}, engine::Color(0.9f, 0.3f, 0.2f, 1))->gameObject();
    // Both markers use the same picture and differ only in colour; SetAimButton shows one of them
    // at a time.
    for (engine::GameObject* state : {w->aimCanbuy, w->aimInuse})
        WindowFactory::SetPicture(state->transform(), "ui/aim");

    ShotHud::BuildWindBanner(w, t, panel);

    ShotHud::BuildScoreAndReticle(w, t);
}

}  // namespace

REGISTER_WINDOW(SingleGame, BuildSingleGame);
