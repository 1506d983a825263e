#include "shop/ShopPopUps.h"

#include "engine/Resources.h"
#include "rewards/GetItemWindow.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

void ShowSingleTip(const std::string& content, const std::string& button, std::function<void()> onButton) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsSingleButton, true, [content, button, onButton](BaseWindow* w) {
        if (auto* tip = dynamic_cast<TipsSingleButtonWindow*>(w)) {
            tip->SetTipInfo(content, button);
            tip->OnClickButton = onButton;
        }
    });
}

void ShowDoubleTip(const std::string& content, const std::string& left, const std::string& right,
                   std::function<void()> onLeft, std::function<void()> onRight) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsDoubleButton, true, [=](BaseWindow* w) {
        if (auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w)) {
            tip->SetTipInfo(content, left, right);
            tip->OnClickLeftButton = onLeft;
            tip->OnClickRightButton = onRight;
        }
    });
}

bool ShowItemPopUp(int item_id, int count) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !engine::Resources::Load(WindowRegistry::DefaultPath(UIWindowName::GetItem))) return false;
    ui->Show(UIWindowName::GetItem, true, [item_id, count](BaseWindow* w) {
        if (auto* pop = dynamic_cast<GetItemWindow*>(w)) pop->reward = RewardData(item_id, count);
    });
    return true;
}
