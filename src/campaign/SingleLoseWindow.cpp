/*
 * Ends a lost run: it counts the run, plays the fail sound, writes the score and task texts, and
 * offers two ways out. Retry closes the windows and then sends Msg_Retry, while Menu and the back
 * key leave for the map through CampaignScene. The texts come from SingleGameConfig, whose static
 * config must still hold the level just played. The builder at the end creates the widgets Init
 * writes to, so it has to run before the window is entered.
 */
#include "campaign/SingleLoseWindow.h"

#include <string>

#include "campaign/CampaignScene.h"
#include "campaign/SingleGameConfig.h"
#include "data/GameData.h"
#include "gameplay/GameShare.h"
#include "platform/InterstitialController.h"
#include "shell/MessageDefine.h"
#include "shell/MicData.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

void SingleLoseWindow::OnEnter() {
    GameShare::overTime += 1;
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::PLAY_EFFECT, MicData("fail", false));
    Init();
}

void SingleLoseWindow::Init() {
    score->SetText(std::to_string(SingleGameConfig::GetInstance()->TotalBull));
    const auto& level = SingleGameConfig::config;
    // Without a level the score is already written and the task texts stay as they were.
    if (!level) return;
    GameData* game = GameData::GetInstance();
    // Task one has the fixed type 1 and a score target; tasks two and three take their type and
    // number from the level.
    task1->SetText(game->GetTaskDesc(1));
    task1Num->SetText(std::to_string(level->taskOneScore));
    task2->SetText(game->GetTaskDesc(level->taskTwoType));
    task2Num->SetText(std::to_string(level->taskTwoNum));
    task3->SetText(game->GetTaskDesc(level->taskThreeType));
    task3Num->SetText(std::to_string(level->taskThreeNum));
}

void SingleLoseWindow::OnBack() {
    // Back acts as Menu, but does nothing while the canvas group is not interactable.
    if (canvasGroup->interactable()) OnClickMenu();
}

void SingleLoseWindow::OnClickMenu() {
    CampaignScene::LeaveToLobby(UIWindowName::Map);
}

void SingleLoseWindow::OnClickRetry() {
    if (InterstitialController::ShouldShowInterstitial(InterstitialController::CurrentBeginPath))
        InterstitialController::Show();
    // Both windows are told to close before the message goes out, so a listener that starts the
    // level again does so after those calls. The message is sent even when there is no UI manager.
    if (UIManager* ui = UIManager::Instance()) {
        ui->Close(WindowName(), true, false);
        ui->Close(UIWindowName::SingleGame, false, true);
    }
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_Retry);
}

namespace {

void BuildSingleLose(engine::GameObject* root) {
    auto* w = WindowFactory::MakeWindow<SingleLoseWindow>(root);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t =
        WindowFactory::AddImage("bg", root->transform(), {860, 1000}, engine::Color(0.3f, 0.2f, 0.25f, 1))
            ->transform();
    w->score = WindowFactory::AddText("score", t, {500, 120}, 72);
    w->score->rectTransform()->SetAnchoredPosition({0, 330});
    // Addresses of the window's own fields, so that one loop can build the rows and fill the
    // members.
    engine::Text** tasks[3] = {&w->task1, &w->task2, &w->task3};
    engine::Text** nums[3] = {&w->task1Num, &w->task2Num, &w->task3Num};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        // The rows lie 120 apart, at y 160, 40 and -80.
        const float y = 160.0f - 120.0f * i;
        *tasks[i] = WindowFactory::AddText("task" + n, t, {520, 100}, 40, engine::TextAnchor::MiddleLeft);
        (*tasks[i])->rectTransform()->SetAnchoredPosition({-100, y});
        *nums[i] = WindowFactory::AddText("task" + n + "Num", t, {160, 100}, 40);
        (*nums[i])->rectTransform()->SetAnchoredPosition({280, y});
    }
    engine::Button* retry =
        WindowFactory::AddButton("btnRetry", t, {300, 120}, w, [w] { w->OnClickRetry(); });
    retry->rectTransform()->SetAnchoredPosition({-180, -300});
    WindowFactory::SetPicture(retry, "ui/retry");
    engine::Button* menu = WindowFactory::AddButton("btnMenu", t, {300, 120}, w, [w] { w->OnClickMenu(); });
    menu->rectTransform()->SetAnchoredPosition({180, -300});
    WindowFactory::SetPicture(menu, "ui/menu");
}

}  // namespace

REGISTER_WINDOW(SingleLose, BuildSingleLose);
