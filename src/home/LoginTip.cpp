/*
 * Asks a logged-out player to log in again, through a two-button tip whose confirming button sends
 * the re-login message.
 */
#include "home/LoginTip.h"

#include "engine/Localization.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

namespace LoginTip {

void Show(LoginSide login) {
    using engine::LocalizationManager;
    const std::string loginText = LocalizationManager::GetTranslation("Login");
    const std::string cancelText = LocalizationManager::GetTranslation("Cancel");
    std::function<void()> relogin = [] { UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin); };
    const bool left = login == LoginSide::Left;
    // Text and action have to swap together: Left gives Login with relogin, then Cancel with no
    // action; Right gives Cancel with no action, then Login with relogin.
    TipsDoubleButtonWindow::Ask(LocalizationManager::GetTranslation("Lose connection,please login!"), left ? loginText : cancelText,
        left ? cancelText : loginText, left ? relogin : nullptr, left ? nullptr : relogin, false);
}

}  // namespace LoginTip
