/*
 * Gives chest offer windows their shared entrance, idle motion, back key and closing. The panel
 * pops in beside the base fade, then the picture starts an endless bob that CloseSelf has to stop.
 * Derived windows call AffordOrGoToShop before a purchase and Why when one fails.
 */
#include "rewards/ChestOfferWindow.h"

#include "data/UserData.h"
#include "engine/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "shell/HomePageEnum.h"
#include "shell/UIManager.h"

void ChestOfferWindow::Awake() {
    BaseWindow::Awake();
    SetInteractableByState();
    SetFade(0.3f, 0.0f);
}

engine::Routine ChestOfferWindow::EnterAnimatoion() {
    if (Bg) {
        Bg->SetLocalScale(engine::Vector3::zero());
        engine::DOScale(Bg, 1.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    }
    // The scale tween is started but not awaited, so it plays while the base entrance runs.
    co_await BaseWindow::EnterAnimatoion();
}

void ChestOfferWindow::OnDidEnter() {
    if (!bobbing) return;
    bobbing->SetLocalScale({0.95f, 0.95f, 0.95f});
    engine::DOScale(bobbing, 1.05f, 0.8f)->SetEase(engine::Ease::InOutSine)->SetLoops(-1, engine::LoopType::Yoyo);
}

void ChestOfferWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

void ChestOfferWindow::OnClickClose() {
    CloseSelf();
}

void ChestOfferWindow::CloseSelf() {
    // The bob loops without end (-1), so it must be killed here; closing keeps the window in the
    // cache.
    if (bobbing) engine::DOTween::Kill(bobbing);
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

bool ChestOfferWindow::AffordOrGoToShop(int price) {
    // Cash equal to the price is enough.
    if (UserData::GetInstance()->GetCash() >= price) return true;
    CloseSelf();
    HomePage::GoToShop(ShopPageEnum::Cash);
    return false;
}

std::string ChestOfferWindow::Why(const NetResponse& response) {
    if (!response.Error.empty()) return response.Error;
    return engine::LocalizationManager::GetTranslation("The purchase did not go through.");
}
