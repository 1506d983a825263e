#include "home/LoginTip.h"

#include "engine/Localization.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace LoginTip {

void Ask(const std::string& content, const std::string& left, const std::string& right,
         std::function<void()> onLeft, std::function<void()> onRight) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Show(UIWindowName::TipsDoubleButton, false, [=](BaseWindow* w) {
        auto* tip = dynamic_cast<TipsDoubleButtonWindow*>(w);
        if (!tip) return;
        tip->SetTipInfo(content, left, right);
        tip->OnClickLeftButton = onLeft;
        tip->OnClickRightButton = onRight;
    });
}

void Show(LoginSide login) {
    using engine::LocalizationManager;
    const std::string loginText = LocalizationManager::GetTranslation("Login");
    const std::string cancelText = LocalizationManager::GetTranslation("Cancel");
    std::function<void()> relogin = [] { UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin); };
    const bool left = login == LoginSide::Left;
    Ask(LocalizationManager::GetTranslation("Lose connection,please login!"), left ? loginText : cancelText,
        left ? cancelText : loginText, left ? relogin : nullptr, left ? nullptr : relogin);
}

}  // namespace LoginTip
