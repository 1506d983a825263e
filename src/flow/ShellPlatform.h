#pragma once
// What the start-up, the scene controllers and the login windows ask of the platform side (the bridge
// SDKManager, the channel logins and the social login), in one place.
#include <string>

class ShellPlatform {
public:
    // Makes the bridge (and its reset hook) when there is none.
    static void CreateBridge();
    static void BindTimeManager();

    static std::string GetDeeplinkRaceId();
    static std::string GetDeeplinkUserId();
    static void ResetDeeplinkRaceId();
    static bool Purchasing();
    static bool CanEnterChallenge();

    static void GetSignalId();
    static void CloseSignalNotification();
    static void Quit();
    static void Comment();
    static std::string GetSkuPrice(const std::string& sku);
    static std::string GetCountry();
    static std::string GetTimeZoneOffset();
    static std::string GetDeviceId();

    // The store channel's own login (OPPO, TOLVA); answers "Msg_PlatformLoginResult".
    static void ChannelLogin();
    static bool CanRetryChannelLogin();

    // The social login's steps; each answers with its "Msg_Wechat..." message.
    static void WechatLogin();
    static void WechatGetAccessToken();
    static void WechatRefreshAccessToken();
    static void WechatGetUserInfo();
    static void WechatLoginFail(const std::string& why);
};
