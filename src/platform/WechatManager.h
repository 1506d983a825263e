#pragma once
// The WeChat link of the player's account. The platform's WeChat side (absent in this build) calls
// WechatLoginSuccess or WechatLoginFail by name on the object "WechatManager"; the manager then walks the
// OAuth web API (code -> access token -> user information -> picture), keeps the result in "wechat.txt"
// and the picture in "wechat_<openid>.png", and reports each step as a message. The login window drives
// the steps.
//
// The record is a save (SaveFile, with its last good copy) sealed with this install's own key
// (engine::InstallCipher). A record of an earlier version, enciphered with the local-file cipher and the
// key every copy of the game ships (the setting "wechat_record_key", else the local-file key), is read
// once and sealed again at once.
//
// Settings: "wechat_api_host" (the web API's base address), "wechat_app_id" and "wechat_app_secret". None
// is built in. Tokens, the secret, request addresses, the record and the user information (open id,
// nickname, picture address) never reach the log.
//
// The picture download is tried kPictureTries times, waiting 1, 2, 4... seconds between tries, then given
// up until the next user information.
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

    static constexpr int kPictureTries = 4;

    int retryLimit = 2;
    int retryCount = 0;

    // The manager, made on first use with the saved record read; also answers UserData's social-nickname
    // services.
    static WechatManager* GetInstance();
    // The saved record's nickname and saving a new one, for the login answer (nullopt and nothing while the
    // manager has not been made).
    static std::optional<std::string> SavedNickName();
    static void SaveNickName(const std::string& nickname);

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

    // Reads a record text (sealed, or of an earlier version); false when it is not one.
    static bool ParseRecord(const std::string& text, WechatData& out, bool& legacy);

    bool _isloggedIn = false;
    int pictureTries_ = 0;
    WechatData _data;
    std::string _wechatCode;
    std::string _wechatErr;
};
