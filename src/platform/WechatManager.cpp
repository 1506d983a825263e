/*
 * Drives the WeChat login from the platform's callback to the stored player record. A login code
 * arrives through CallByName, GetAccessToken exchanges it for tokens and an open id, and
 * GetUserInfo uses those to fetch the nickname and picture address. Each step changes _data,
 * writes it to disk and then sends a message, so listeners see the new state. Failed web calls are
 * repeated through one shared retry counter, while the picture has a counter of its own. At start
 * the record is read back, and a saved access token counts as a login.
 */
#include "platform/WechatManager.h"

#include <png.h>

#include <any>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "data/StringEncrypt.h"
#include "data/UserData.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/InstallCipher.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/SaveFile.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

using engine::Debug;

namespace {

constexpr int kApiTimeout = 10;
constexpr int kPictureTimeout = 30;
constexpr float kRetryDelay = 0.5f;
// Only the base of the picture delay: it doubles with each failure, while kRetryDelay stays the
// same for every API retry.
constexpr float kPictureRetryDelay = 1.0f;
// Larger pictures are refused rather than decoded (WeChat's are 132 x 132).
constexpr unsigned kMaxPictureSide = 4096;


std::string Setting(const char* key) {
    return engine::Settings::GetString(key, "");
}

std::string RecordPath() {
    return engine::Application::persistentDataPath() + "/" + WechatManager::kRecordFile;
}

// Needed only to read records in the older format; new ones are sealed by InstallCipher, which
// does not use this key.
std::string RecordKey() {
    return Setting("wechat_record_key");
}

// Percent-encodes a query value byte by byte, so "a b/" becomes "a%20b%2F" and a UTF-8 letter of
// two bytes becomes two groups. The loop variable is unsigned because a negative char would be
// invalid for isalnum and would give a negative index into hex.
std::string Escape(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Trailing slashes of the host are dropped because the paths passed in begin with one. Values are
// escaped but keys are not, so a key must consist of plain URL characters. The first pair follows
// '?', later ones '&'.
std::string Address(const char* path, const std::vector<std::pair<const char*, std::string>>& query) {
    std::string host = Setting("wechat_api_host");
    if (host.empty()) Debug::LogError("WechatManager: the setting wechat_api_host is empty");
    while (!host.empty() && host.back() == '/') host.pop_back();
    std::string url = host + path;
    char sep = '?';
    for (const auto& [key, value] : query) {
        url += sep;
        url += key;
        url += '=';
        url += Escape(value);
        sep = '&';
    }
    return url;
}

// Rows bottom-up, as the engine's textures keep them.
std::shared_ptr<engine::Texture2D> DecodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header, so the size can be checked before memory for the pixels is
    // allocated.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // At the limit, 4096 x 4096 pixels of 4 bytes take 64 MiB.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide) {
        // The read is abandoned before png_image_finish_read, which would otherwise release
        // libpng's state.
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    auto texture =
        std::make_shared<engine::Texture2D>(static_cast<int>(image.width), static_cast<int>(image.height));
    // A negative stride makes libpng put the top row at the end of the buffer. A picture 132
    // pixels wide has 132 x 4 = 528 bytes a row, so the stride is -528.
    png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, texture->pixels().data(), stride, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    return texture;
}

std::optional<std::vector<uint8_t>> EncodePng(const engine::Texture2D& texture) {
    if (texture.width() <= 0 || texture.height() <= 0) return std::nullopt;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width());
    image.height = static_cast<png_uint_32>(texture.height());
    image.format = PNG_FORMAT_RGBA;
    // The same negative stride as in DecodePng turns the bottom-up rows back, so a picture saved
    // and loaded again keeps its orientation.
    png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out the size needed; the second call writes the data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, texture.pixels().data(), stride, nullptr))
        return std::nullopt;
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, texture.pixels().data(), stride, nullptr))
        return std::nullopt;
    // The second call sets size to the bytes really written, so the vector is cut to that length.
    out.resize(size);
    return out;
}

// Only letters, digits, '_' and '-' pass. Without '/' and '.', an id such as "../x" is refused and
// the file stays in the data folder.
bool CanNameFile(const std::string& id) {
    if (id.empty()) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

}  // namespace

WechatManager* WechatManager::GetInstance() {
    return BaseAllSceneSingleton<WechatManager>::GetInstance();
}

// Answers nullopt only when there is no manager; an existing manager without a nickname gives an
// empty string.
std::optional<std::string> WechatManager::SavedNickName() {
    if (!_instance.Get()) return std::nullopt;
    return _instance.Get()->MyWechatData().nickname;
}

// Without a manager the name is dropped. Otherwise it goes to disk at once.
void WechatManager::SaveNickName(const std::string& nickname) {
    WechatManager* manager = _instance.Get();
    if (!manager) return;
    manager->MyWechatData().nickname = nickname;
    manager->Write2Disk();
}

// The login answer's nickname fills an empty one in the saved record, once the social login has started.
REGISTER_HOOK(SocialNickName, UserData::SocialNickName, &WechatManager::SavedNickName);
REGISTER_HOOK(SaveSocialNickName, UserData::SaveSocialNickName, &WechatManager::SaveNickName);

void WechatManager::Awake() {
    BaseAllSceneSingleton<WechatManager>::Awake();
    // The base Awake can leave this object no longer alive; such an object must not read the
    // record or touch UserData.
    if (!IsAlive()) return;
    ReadRecord();
}

namespace {

using WechatCallback = void (WechatManager::*)(const std::string&);

// HasCallback and CallByName share this table, so a new callback needs just one entry here to be
// both reported and callable.
const std::map<std::string, WechatCallback>& WechatCallbacks() {
    static const std::map<std::string, WechatCallback> table = {
        {"WechatLoginSuccess", &WechatManager::WechatLoginSuccess},
        {"WechatLoginFail", &WechatManager::WechatLoginFail},
    };
    return table;
}

}  // namespace

bool WechatManager::HasCallback(const std::string& method) {
    return WechatCallbacks().count(method) > 0;
}

bool WechatManager::CallByName(const std::string& method, const std::string& arg) {
    const auto& table = WechatCallbacks();
    auto it = table.find(method);
    if (it == table.end()) {
        Debug::LogWarning("WechatManager: no platform callback named \"" + method + "\"");
        return false;
    }
    (this->*(it->second))(arg);
    return true;
}

// ---------------------------------------------------------------- the record

bool WechatManager::ParseRecord(const std::string& text, WechatData& out, bool& legacy) {
    std::optional<std::string> plain;
    // The text itself tells the format: whatever InstallCipher did not seal is taken as the older
    // cipher. The caller uses the flag to decide on resealing.
    legacy = !engine::InstallCipher::IsSealed(text);
    if (!legacy) {
        plain = engine::InstallCipher::Open(text);
    } else {
        plain = StringEncrypt::GetDecryptString(text, RecordKey());
    }
    if (!plain) return false;
    // The parser's message may quote the record, so it is not logged.
    engine::JsonValue json;
    // Filled as a local, so a failed parse leaves out untouched.
    WechatData data;
    // The access_token key must exist but may be empty; ReadRecord then loads the record without
    // counting it as a login.
    if (!engine::TryParseJson(*plain, json) || !json.is_object() || !json.contains("access_token") ||
        !engine::TryFromJsonValue(json, data, engine::JsonReadPolicy::Utility()))
        return false;
    out = std::move(data);
    return true;
}

void WechatManager::ReadRecord() {
    // Cleared first, so a missing or damaged record leaves an empty, logged-out state.
    _data = WechatData();
    _isloggedIn = false;
    // The key is made at the first start, before any record needs it.
    engine::InstallCipher::EnsureKey();
    std::string path = RecordPath();
    WechatData data;
    bool legacy = false;
    // The check is also the parser: accepting a text leaves its content in data and its format in
    // legacy, so text need not be parsed again below.
    auto isRecord = [&data, &legacy](const std::string& text) { return ParseRecord(text, data, legacy); };
    std::string text;
    switch (engine::SaveFile::Read(path, isRecord, text, "WechatManager: the record")) {
        case engine::SaveFile::Source::File:
        case engine::SaveFile::Source::LastGood:
            break;
        // No record is the normal state before the first login, so nothing is logged.
        case engine::SaveFile::Source::Missing:
            return;
        case engine::SaveFile::Source::Damaged:
            Debug::LogError("WechatManager: the record cannot be read; no WeChat login");
            return;
    }
    Debug::Log("微信  读入数据=》");
    _data = std::move(data);
    // A record that holds only a login code, saved before the token exchange finished, does not
    // count as a login after a restart.
    _isloggedIn = !_data.access_token.empty();
    // An empty nickname must not overwrite a name UserData already has.
    if (!_data.nickname.empty()) UserData::GetInstance()->facebook_name = _data.nickname;
    if (legacy) {
        // Sealed with this install's key at once; the copy in the shipped key's cipher goes.
        Debug::Log("WechatManager: the record is sealed with this install's key");
        // Deleted only after a successful write; otherwise the last good copy might be the only
        // readable record left.
        if (Write2Disk()) engine::File::Delete(engine::File::LastGoodPath(path));
    }
}

bool WechatManager::Write2Disk() {
    Debug::Log("微信  写入数据=》");
    // An empty result from Seal counts as failure and skips the write, so the file on disk is not
    // replaced by an empty one. _data stays as it is either way.
    std::string sealed = engine::InstallCipher::Seal(engine::JsonUtility::ToJson(_data));
    if (sealed.empty() || !engine::SaveFile::Write(RecordPath(), sealed)) {
        Debug::LogError("WechatManager: the record could not be written");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- platform callbacks

void WechatManager::WechatLoginSuccess(const std::string& code) {
    // GetAccessToken takes the code from this member, so this callback has to come before it.
    _wechatCode = code;
    _isloggedIn = true;
    // The whole record is replaced, so tokens, open id and picture of an earlier login do not mix
    // with the new one.
    _data = WechatData();
    _data.code = code;
    Write2Disk();
    UnsafeMsgCenter::Send(MessageDefine::Msg_WechatLogInSuccess);
}

// A failed login also ends an earlier one: the empty record is written over the stored one, so the
// player is still logged out after a restart.
void WechatManager::WechatLoginFail(const std::string& error) {
    _wechatErr = error;
    _isloggedIn = false;
    _data = WechatData();
    Write2Disk();
    UnsafeMsgCenter::Send(MessageDefine::Msg_WechatLogInFail);
}

// ---------------------------------------------------------------- web calls

engine::Routine WechatManager::RequestWechatAPI(std::string url, Callback callback) {
    // The coroutine holds url by value because it outlives the caller's local string.
    auto request = engine::WebRequest::Get(url);
    request->timeout = kApiTimeout;
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    WechatResp resp;
    // 200 here means only that an answer arrived. WeChat's own error codes are inside the content,
    // and the answer handlers look for them there.
    if (!request->isNetworkError() && request->responseCode() == 200) {
        resp.errcode = 200;
        resp.content = request->downloadHandler().text();
    } else {
        // A network error has no usable HTTP status and is reported as 500; a 404 answer stays
        // 404. Either way errcode differs from 200, which is what makes the handlers retry.
        resp.errcode = request->isNetworkError() ? 500 : static_cast<int>(request->responseCode());
        resp.errmsg = engine::LocalizationManager::GetTranslation("Connection error");
    }
    callback(resp);
}

// True means another attempt is scheduled and the caller must send no message yet. With a
// retryLimit of 3, failures one to three each schedule a call and the fourth returns false, so
// four requests go out in all. The token, refresh and user calls share the counter, so each must
// set it to 0 when it finishes.
bool WechatManager::Retry(const char* method, void (WechatManager::*call)()) {
    ++retryCount;
    if (retryCount > retryLimit) return false;
    Invoke(method, kRetryDelay, [this, call] { (this->*call)(); });
    return true;
}

void WechatManager::GetAccessToken() {
    std::string url = Address("/sns/oauth2/access_token", {{"appid", Setting("wechat_app_id")},
                                                           {"secret", Setting("wechat_app_secret")},
                                                           {"code", _wechatCode},
                                                           {"grant_type", "authorization_code"}});
    StartCoroutine(RequestWechatAPI(url, [this](const WechatResp& resp) { OnTokenAnswer(resp, false); }));
}

// Works from the stored refresh token, so it needs no new login code and can be used after a
// restart.
void WechatManager::RefreshAccessToken() {
    std::string url = Address("/sns/oauth2/refresh_token", {{"appid", Setting("wechat_app_id")},
                                                            {"grant_type", "refresh_token"},
                                                            {"refresh_token", _data.refresh_token}});
    StartCoroutine(RequestWechatAPI(url, [this](const WechatResp& resp) { OnTokenAnswer(resp, true); }));
}

// Handles both the first exchange and the refresh; the flag picks the failure message, the log
// text and the call to repeat. A refusal by WeChat ends at once, and only a failed transport is
// retried.
void WechatManager::OnTokenAnswer(const WechatResp& resp, bool refresh) {
    const char* failure =
        refresh ? MessageDefine::Msg_WechatRefreshTokenFail : MessageDefine::Msg_WechatGetTokenFail;
    if (resp.errcode == 200) {
        AccessTokenResp token;
        bool readable = engine::JsonMapper::TryToObject(resp.content, token);
        if (!readable || token.errcode != 0 || token.access_token.empty()) {
            // An answer without a token is a refusal too.
            int code = readable && token.errcode != 0 ? token.errcode : -1;
            Debug::Log(std::string(refresh ? "微信刷新token错误码：" : "微信拿token错误码：") +
                       std::to_string(code));
            retryCount = 0;
            // Only the flag in memory changes; the record on disk keeps its old tokens.
            _isloggedIn = false;
            UnsafeMsgCenter::Send(failure);
            return;
        }
        // Only the token fields change, so a refresh keeps the saved nickname and picture.
        _data.access_token = token.access_token;
        _data.refresh_token = token.refresh_token;
        _data.openid = token.openid;
        UserData::GetInstance()->facebook_id = token.openid;
        Write2Disk();
        retryCount = 0;
        UnsafeMsgCenter::Send(MessageDefine::Msg_WechatGetTokenSuccess);
        return;
    }
    if (refresh ? Retry("RefreshAccessToken", &WechatManager::RefreshAccessToken)
                : Retry("GetAccessToken", &WechatManager::GetAccessToken))
        return;
    // Retries are used up. The counter is cleared for the next call, and the login flag stays as
    // it was, unlike after a refusal.
    retryCount = 0;
    UnsafeMsgCenter::Send(failure);
}

// Needs the access token and open id that OnTokenAnswer stores, or those of a loaded record.
void WechatManager::GetUserInfo() {
    Debug::Log("微信开始拿用户信息！");
    std::string url =
        Address("/sns/userinfo", {{"access_token", _data.access_token}, {"openid", _data.openid}});
    StartCoroutine(RequestWechatAPI(url, [this](const WechatResp& resp) { OnUserInfoAnswer(resp); }));
}

void WechatManager::OnUserInfoAnswer(const WechatResp& resp) {
    if (resp.errcode == 200) {
        // The answer names the player (open id, nickname, picture): only its size is logged.
        Debug::Log("微信拿用户信息 =><" + std::to_string(resp.content.size()) + " bytes>");
        UserInfoResp info;
        bool readable = engine::JsonMapper::TryToObject(resp.content, info);
        // A refusal is not retried and leaves both the record and the login flag unchanged.
        if (!readable || info.errcode != 0) {
            Debug::Log("微信拿用户信息错误码：" + std::to_string(readable ? info.errcode : -1));
            retryCount = 0;
            UnsafeMsgCenter::Send(MessageDefine::Msg_WechatGetUserFail);
            return;
        }
        UserData* user = UserData::GetInstance();
        _data.nickname = info.nickname;
        user->facebook_name = info.nickname;
        _data.openid = info.openid;
        user->facebook_id = info.openid;
        // Both fields are cleared, so LoadHeadFromLocal does not bring back a picture the player
        // no longer has.
        if (info.headimgurl.empty()) {
            _data.headimgurl.clear();
            _data.headimgpath.clear();
        } else {
            _data.headimgurl = HeadUrl132(info.headimgurl);
            // Must come after the open id and address are set, because the download takes both
            // from _data.
            DownloadHead();
        }
        // Does not wait for the picture; the download routine writes the record again once it has
        // a file path.
        Write2Disk();
        retryCount = 0;
        UnsafeMsgCenter::Send(MessageDefine::Msg_WechatGetUserSuccess);
        return;
    }
    Debug::Log("微信拿用户信息错误 =>" + std::to_string(resp.errcode));
    if (Retry("GetUserInfo", &WechatManager::GetUserInfo)) return;
    retryCount = 0;
    UnsafeMsgCenter::Send(MessageDefine::Msg_WechatGetUserFail);
}

// Swaps the last path segment for the wanted size and turns http into https: an address ending in
// "/a/b/0" then ends in "/a/b/132". Without any slash the result is just "132".
std::string WechatManager::HeadUrl132(const std::string& url) {
    size_t slash = url.rfind('/');
    std::string prefix = slash == std::string::npos ? std::string() : url.substr(0, slash + 1);
    const std::string http = "http://";
    if (prefix.compare(0, http.size(), http) == 0) prefix = "https://" + prefix.substr(http.size());
    return prefix + "132";
}

// ---------------------------------------------------------------- the picture

std::string WechatManager::HeadPath(const std::string& openid) {
    // An empty path tells the caller that the picture cannot be saved under this id.
    if (!CanNameFile(openid)) return "";
    return engine::Application::persistentDataPath() + "/wechat_" + openid + ".png";
}

// Starts a fresh series of attempts. Retries start the routine directly instead, since going
// through here would reset the counter and they would never end.
void WechatManager::DownloadHead() {
    pictureTries_ = 0;
    StartCoroutine(DownloadHeadRoutine(_data.headimgurl));
}

engine::Routine WechatManager::DownloadHeadRoutine(std::string url) {
    auto request = engine::WebRequest::Get(url);
    request->timeout = kPictureTimeout;
    co_await engine::WaitFor<engine::WebRequestAsyncOperation>(request->SendWebRequest());
    std::shared_ptr<engine::Texture2D> texture;
    if (!request->isNetworkError() && request->responseCode() == 200)
        texture = DecodePng(request->downloadHandler().text());
    // A network error, a status other than 200 and data that DecodePng refuses all end here and
    // count as one failed try.
    if (!texture) {
        Debug::Log("微信下载头像失败：" + std::to_string(request->responseCode()));
        request.reset();
        if (++pictureTries_ >= kPictureTries) {
            Debug::LogWarning("WechatManager: the picture download failed " + std::to_string(pictureTries_) +
                              " times; given up");
            co_return;
        }
        // The delay doubles with each failure: 1 after the first, 2 after the second, 4 after the
        // third.
        const float delay = kPictureRetryDelay * static_cast<float>(1 << (pictureTries_ - 1));
        // The address is read when the retry fires, so it uses the one in _data at that moment.
        Invoke("DownloadHead", delay, [this] { StartCoroutine(DownloadHeadRoutine(_data.headimgurl)); });
        co_return;
    }
    texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    Debug::Log("微信下载头像成功!");
    // Copied so that the map key, the message and the file name agree even if a listener changes
    // _data.
    const std::string openid = _data.openid;
    // Stored before the message is sent, so a listener finds the picture under the id it receives.
    UserData::GetInstance()->heads[openid] = texture;
    UnsafeMsgCenter::Send(MessageDefine::Msg_HeadDownloaded, MsgData(openid));
    std::string path = HeadPath(openid);
    std::optional<std::vector<uint8_t>> png = EncodePng(*texture);
    // The order matters: png is dereferenced only after it is known to hold data. A failed save
    // does not undo the download; the picture stays in memory and only the path is cleared.
    if (path.empty() || !png || !engine::File::WriteAllBytes(path, *png)) {
        _data.headimgpath.clear();
        Debug::Log(std::string("微信头像保存本地失败:") +
                   (path.empty() ? "the open id cannot name a file" : "the picture could not be written"));
    } else {
        _data.headimgpath = path;
    }
    Write2Disk();
}

// Shows the saved picture without a download, sending the same message as a finished one. With no
// stored path it does nothing.
void WechatManager::LoadHeadFromLocal() {
    if (_data.headimgpath.empty()) return;
    if (!engine::File::Exists(_data.headimgpath)) {
        // Cleared in memory only; the file on disk keeps the old path until the record is next
        // written.
        _data.headimgpath.clear();
        return;
    }
    std::vector<uint8_t> bytes;
    // An unreadable or undecodable file is left alone with its path, and no message is sent.
    if (!engine::File::ReadAllBytes(_data.headimgpath, bytes)) return;
    std::shared_ptr<engine::Texture2D> texture = DecodePng(std::string(bytes.begin(), bytes.end()));
    if (!texture) return;
    UserData::GetInstance()->heads[_data.openid] = texture;
    UnsafeMsgCenter::Send(MessageDefine::Msg_HeadDownloaded, MsgData(_data.openid));
}
