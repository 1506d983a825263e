/*
 * Forwards each call to the platform classes behind it, so that the flow code depends on this one
 * header and not on theirs. The class keeps no state: values are read from SDKManager at the
 * moment of the call. The channel and social logins return nothing here; their outcome arrives
 * later as a message.
 */
#include "flow/ShellPlatform.h"

#include "data/GameData.h"

#include "platform/LoginPlatform.h"
#include "platform/SDKManager.h"
#include "platform/WechatManager.h"

// Called for its side effect: asking for the instance is what makes the bridge, so the result is
// dropped.
void ShellPlatform::CreateBridge() {
    SDKManager::GetInstance();
}
void ShellPlatform::BindTimeManager() {
    SDKManager::BindTimeManager();
}
std::string ShellPlatform::GetDeeplinkRaceId() {
    return SDKManager::GetDeeplinkRaceId();
}
std::string ShellPlatform::GetDeeplinkUserId() {
    return SDKManager::GetDeeplinkUserId();
}
void ShellPlatform::ResetDeeplinkRaceId() {
    SDKManager::ResetDeeplinkRaceId();
}
// Reads the flag as it stands now; callers must ask again each time and not keep the answer.
bool ShellPlatform::Purchasing() {
    return SDKManager::purchasing;
}
bool ShellPlatform::CanEnterChallenge() {
    return SDKManager::CanEnterChallenge();
}
void ShellPlatform::GetSignalId() {
    SDKManager::GetSignalId();
}
void ShellPlatform::CloseSignalNotification() {
    SDKManager::CloseSignalNotification();
}
void ShellPlatform::Quit() {
    SDKManager::Quit();
}
void ShellPlatform::Comment() {
    SDKManager::Comment();
}
std::string ShellPlatform::GetSkuPrice(const std::string& sku) {
    return SDKManager::GetSkuPrice(sku);
}

// GameData asks the store for the products' local prices.
REGISTER_HOOK(SkuPrice, GameData::GetSkuPrice, &ShellPlatform::GetSkuPrice);
std::string ShellPlatform::GetCountry() {
    return SDKManager::GetCountry();
}
std::string ShellPlatform::GetTimeZoneOffset() {
    return SDKManager::GetTimeZoneOffset();
}
std::string ShellPlatform::GetDeviceId() {
    return SDKManager::GetDeviceId();
}
void ShellPlatform::ChannelLogin() {
    LoginPlatform::Login();
}
bool ShellPlatform::CanRetryChannelLogin() {
    return LoginPlatform::CanRetry();
}
void ShellPlatform::WechatLogin() {
    WechatManager::GetInstance()->Login();
}
// The social login's steps are separate calls; nothing here chains them, so the caller starts the
// next one after the previous answer.
void ShellPlatform::WechatGetAccessToken() {
    WechatManager::GetInstance()->GetAccessToken();
}
void ShellPlatform::WechatRefreshAccessToken() {
    WechatManager::GetInstance()->RefreshAccessToken();
}
void ShellPlatform::WechatGetUserInfo() {
    WechatManager::GetInstance()->GetUserInfo();
}
void ShellPlatform::WechatLoginFail(const std::string& why) {
    WechatManager::GetInstance()->WechatLoginFail(why);
}
