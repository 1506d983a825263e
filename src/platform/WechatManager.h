#pragma once
// The WeChat link of the player's account. The platform's WeChat side (absent in this build) calls
// WechatLoginSuccess or WechatLoginFail by name on the object "WechatManager"; the manager then walks the
// OAuth web API (code -> access token -> user information -> picture), keeps the result in "wechat.txt"
// and the picture in "wechat_<openid>.png", and reports each step as a message. The login window drives
// the steps.
//
// Settings: "wechat_api_host" (the web API's base address), "wechat_app_id", "wechat_app_secret" and
// "wechat_record_key" (the key the record is enciphered with; empty selects the local-file key). None is
// built in. Tokens, the secret, request addresses and the record never reach the log.
#include <functional>
#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/Routine.h"
#include "platform/WechatRecords.h"
#include "shell/BaseAllSceneSingleton.h"

class WechatManager : public BaseAllSceneSingleton<WechatManager> {
public:
    static constexpr const char* TypeName = "WechatManager";
    static constexpr const char* kRecordFile = "wechat.txt";

    int retryLimit = 2;
    int retryCount = 0;

    // The manager, made on first use with the saved record read; also answers UserData's social-nickname
    // services.
    static WechatManager* GetInstance();
    // Connects UserData's social-nickname services to the manager (GetInstance does it).
    static void ConnectUserData();

    WechatData& MyWechatData() { return _data; }
    const std::string& WechatCode() const { return _wechatCode; }
    const std::string& WechatErr() const { return _wechatErr; }

    // Runs the platform callback of that name; false (and a warning) for an unknown name.
    bool CallByName(const std::string& method, const std::string& arg);
    static bool HasCallback(const std::string& method);

    bool Write2Disk();
    void ReadRecord();
    bool IsLoggedIn() const { return _isloggedIn; }
    bool HasUserInfoGot() const { return !_data.openid.empty() && !_data.nickname.empty(); }
    bool HasAccessTokenGot() const { return !_data.access_token.empty(); }
    static bool IsSupportWechat() { return false; }
    void Login() {}
    static void Share(const std::string& url, const std::string& title, const std::string& description) {}

    // Platform callbacks.
    void WechatLoginSuccess(const std::string& code);
    void WechatLoginFail(const std::string& error);

    void GetAccessToken();
    void RefreshAccessToken();
    void GetUserInfo();
    void ResetRetryCount() { retryCount = 0; }
    void DownloadHead();
    void LoadHeadFromLocal();

    // "wechat_<openid>.png" in the persistent folder; "" for an id that cannot name a file.
    static std::string HeadPath(const std::string& openid);
    // The picture address as kept: scheme HTTPS, last segment "132".
    static std::string HeadUrl132(const std::string& url);

    void Awake() override;

private:
    using Callback = std::function<void(const WechatResp&)>;
    engine::Routine RequestWechatAPI(std::string url, Callback callback);
    engine::Routine DownloadHeadRoutine(std::string url);
    void OnTokenAnswer(const WechatResp& resp, bool refresh);
    void OnUserInfoAnswer(const WechatResp& resp);
    // A failed call: repeated after 0.5 s while retries are left; true when it was.
    bool Retry(const char* method, void (WechatManager::*call)());
    void SaveHead(const std::shared_ptr<engine::Texture2D>& texture, const std::vector<uint8_t>& png);

    bool _isloggedIn = false;
    WechatData _data;
    std::string _wechatCode;
    std::string _wechatErr;
};
