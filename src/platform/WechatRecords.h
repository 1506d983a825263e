#pragma once
// The social-login record kept in "wechat.txt", and the answers of the WeChat web API (fields as WeChat
// names them).
#include <string>
#include <vector>

#include "engine/Json.h"

struct WechatData {
    std::string code;  // the authorisation code
    std::string access_token;
    std::string refresh_token;
    std::string openid;  // the player's WeChat id for this app
    std::string nickname;
    std::string headimgurl;   // the picture address, in its 132-pixel form
    std::string headimgpath;  // the saved picture file
};
JSON_RECORD(WechatData, code, access_token, refresh_token, openid, nickname, headimgurl, headimgpath)

struct BaseResp {
    int errcode = 0;
    std::string errmsg;

    BaseResp() = default;
    BaseResp(int code, std::string message) : errcode(code), errmsg(std::move(message)) {}
};
JSON_RECORD(BaseResp, errcode, errmsg)

// One web call: errcode 200 and the body for HTTP status 200; otherwise the status (500 for a transport
// failure), the localised "Connection error" and no body.
struct WechatResp : BaseResp {
    std::string content;

    using BaseResp::BaseResp;
};
JSON_RECORD_DERIVED(WechatResp, BaseResp, content)

struct AccessTokenResp : BaseResp {
    std::string access_token;
    std::string refresh_token;
    std::string openid;
    std::string scope;
    int expires_in = 0;
};
JSON_RECORD_DERIVED(AccessTokenResp, BaseResp, access_token, refresh_token, openid, scope, expires_in)

struct UserInfoResp : BaseResp {
    std::string openid;
    std::string nickname;
    int sex = 0;
    std::string province;
    std::string city;
    std::string country;
    std::string headimgurl;
    std::string unionid;
    std::vector<std::string> privilege;
};
JSON_RECORD_DERIVED(UserInfoResp, BaseResp, openid, nickname, sex, province, city, country, headimgurl,
                    unionid, privilege)
