/*
 * Fills, animates and builds the pop-up of one level. The level number picks a record from the
 * table of the current mode; the same lookup fills the task rows on entering and supplies the
 * rules' record on Play. Entering and leaving run as tween chains, each step awaited before the
 * next, and the builder at the end wires the fields the other methods use without null checks.
 */
#include "campaign/LevelInfoWindow.h"

#include <string>

#include "campaign/MapWindow.h"
#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "shell/ManagerScene.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

namespace {

// Both sizes share the width 724, so the panel unrolls in height only.
const engine::Vector2 kClosedSize{724, 200};
const engine::Vector2 kOpenSize{724, 850};

}  // namespace

// Mode 1 reads LevelDic and every other mode SuperLevelDic, so CurMode must be set before the
// window opens. A missing number gives null, which callers have to handle.
std::shared_ptr<LevelInfo> LevelInfoWindow::Record() const {
    GameData* game = GameData::GetInstance();
    auto& table = GameShare::CurMode == 1 ? game->LevelDic : game->SuperLevelDic;
    auto it = table.find(Level);
    return it != table.end() ? it->second : nullptr;
}

void LevelInfoWindow::Init() {
    level->SetText(engine::LocalizationManager::GetTranslation("LEVEL") + " " + std::to_string(Level));
    engine::PlayerPrefs::SetString("crtlvlname", std::to_string(Level + 1));
    std::shared_ptr<LevelInfo> info = Record();
    if (!info) {
        engine::Debug::LogError("LevelInfoWindow: no record of level " + std::to_string(Level));
        // Blank rows keep template text or another level's tasks from showing beside this level's
        // number.
        for (engine::Text* t : {task1, task2, task3, task1Num, task2Num, task3Num}) t->SetText("");
        return;
    }
    GameData* game = GameData::GetInstance();
    // The first task has the fixed type 1 with a score as its target; the other two take their
    // type from the record.
    task1->SetText(game->GetTaskDesc(1));
    task1Num->SetText(std::to_string(info->taskOneScore));
    task2->SetText(game->GetTaskDesc(info->taskTwoType));
    task2Num->SetText(std::to_string(info->taskTwoNum));
    task3->SetText(game->GetTaskDesc(info->taskThreeType));
    task3Num->SetText(std::to_string(info->taskThreeNum));
}

void LevelInfoWindow::OnClickPlay() {
    // The record has to be stored before the mode is entered, because that call destroys this
    // window and the Level it is looked up by. Without a record the config becomes null.
    SingleGameConfig::config = Record();
    // Sends "CLOSE_MENU", closes and destroys every window, shows Loading and makes the controller.
    ManagerScene::EnterGameMode(ManagerScene::SingleTemplate, false);
}

void LevelInfoWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void LevelInfoWindow::OnEnter() {
    // The map reads this request at each build; clearing it here keeps the next build from opening
    // the pop-up again.
    MapWindow::GotoLevel = 0;
    Init();
}

// The fade of the whole window runs alongside the growth and is not awaited. The contents stay at
// alpha 0 until the panel has its full height, so they don't spill over the small one; the whole
// takes about 0.3 s.
engine::Routine LevelInfoWindow::EnterAnimatoion() {
    childPanelCanvas->SetAlpha(0.0f);
    Bg->SetSizeDelta(kClosedSize);
    canvasGroup->SetAlpha(0.0f);
    engine::DOFade(canvasGroup, 1.0f, 0.1f)->SetEase(engine::Ease::Linear);
    auto grow = engine::DOSizeDelta(Bg, kOpenSize, 0.2f)->SetEase(engine::Ease::InOutSine);
    co_await engine::WaitForCompletion(grow);
    auto show = engine::DOFade(childPanelCanvas, 1.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(show);
}

// Runs the entry backwards, but awaits all three steps: contents out, panel shrunk, window faded,
// about 0.4 s in all.
engine::Routine LevelInfoWindow::ExitAnimatoion() {
    auto hide = engine::DOFade(childPanelCanvas, 0.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(hide);
    auto shrink = engine::DOSizeDelta(Bg, kClosedSize, 0.2f)->SetEase(engine::Ease::InSine);
    co_await engine::WaitForCompletion(shrink);
    auto fade = engine::DOFade(canvasGroup, 0.0f, 0.1f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForCompletion(fade);
}

void LevelInfoWindow::OnBack() {
    // Back counts only while the canvas group accepts input, as the on-screen buttons do.
    if (canvasGroup->interactable()) OnClickClose();
}

namespace {

// Every text and button hangs under childPanel, so its single canvas group fades them together,
// apart from the background.
void BuildLevelInfo(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<LevelInfoWindow>(root);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->Bg = WindowFactory::AddImage("Bg", root->transform(), kOpenSize, engine::Color(0.2f, 0.25f, 0.35f, 1))
                ->rectTransform();
    engine::RectTransform* panel = WindowFactory::AddStretched("childPanel", w->Bg);
    w->childPanelCanvas = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    w->level = WindowFactory::AddText("level", panel, {600, 100}, 56);
    w->level->rectTransform()->SetAnchoredPosition({0, 330});
    engine::Text** tasks[3] = {&w->task1, &w->task2, &w->task3};
    engine::Text** nums[3] = {&w->task1Num, &w->task2Num, &w->task3Num};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // Rows go downwards 130 apart: y is 160, 30 and -100.
        const float y = 160.0f - 130.0f * i;
        *tasks[i] = WindowFactory::AddText("task" + n, panel, {460, 100}, 40, engine::TextAnchor::MiddleLeft);
        (*tasks[i])->rectTransform()->SetAnchoredPosition({-100, y});
        *nums[i] = WindowFactory::AddText("task" + n + "Num", panel, {160, 100}, 40);
        (*nums[i])->rectTransform()->SetAnchoredPosition({250, y});
    }
    engine::Button* play =
        WindowFactory::AddButton("btnPlay", panel, {360, 130}, w, [w] { w->OnClickPlay(); });
    play->rectTransform()->SetAnchoredPosition({0, -300});
    play->GetComponent<engine::Image>()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
    WindowFactory::AddText("playTxt", play->transform(), {340, 110}, 48)
        ->SetText(engine::LocalizationManager::GetTranslation("PLAY"));
    engine::Button* close =
        WindowFactory::AddButton("btnClose", panel, {100, 100}, w, [w] { w->OnClickClose(); });
    close->rectTransform()->SetAnchoredPosition({300, 360});
    WindowFactory::SetPicture(close, "ui/close");
}

}  // namespace

REGISTER_WINDOW(LevelInfo, BuildLevelInfo);
