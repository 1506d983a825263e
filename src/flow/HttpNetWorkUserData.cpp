/*
 * Gathers the values sent with server requests from the singletons and static fields that own
 * them, and supplies the verification code for a LAN duel. Both functions are handed to
 * HttpNetWork through the hooks at the end, so the network code calls them without including the
 * data headers used here. Nothing is cached between calls.
 */
#include "flow/HttpNetWorkUserData.h"

#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "data/VerifyCodeCache.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/RealPVPGameData.h"
#include "engine/Application.h"
#include "net/HttpNetWork.h"
#include "net/IPManager.h"
#include "platform/SDKManager.h"
#include "platform/WechatManager.h"

NetPlayerInfo PlayerInfoFromUserData() {
    const UserData& u = *UserData::GetInstance();
    NetPlayerInfo p;
    p.user_id = u.user_id;
    p.facebook_name = u.facebook_name;
    p.user_name = u.user_name;
    p.facebook_id = u.facebook_id;
    p.Adid = u.Adid;
    p.Idfa = u.Idfa;
    p.GpsAdid = u.GpsAdid;
    p.signalId = u.signalId;
    p.signalToken = u.signalToken;
    p.Sex = u.Sex;
    p.Age = u.Age;
    p.Email = u.Email;
    p.connection_id = u.connection_id;
    p.oppoToken = u.oppoToken;
    p.oppoSsoid = u.oppoSsoid;
    p.tolvaId = u.tolvaId;
    p.tolvaToken = u.tolvaToken;
    // NetPlayerInfo carries these numbers as text: an equipped bow id of 12 is sent as "12".
    p.bow = std::to_string(u.EquipedBowId);
    p.arrow = std::to_string(u.EquipedArrowId);
    p.sight = std::to_string(u.EquipedSightId);
    p.head = std::to_string(u.selectHead);
    p.total_coin = std::to_string(u.GetCoin());

    GameData* game = GameData::GetInstance();
    p.version = game->GetVersionName();
    p.branch = AppChannelName(game->GetChannel());
    p.device_info = engine::Application::operatingSystem();
    p.device_id = SDKManager::GetDeviceId();
    p.platform = engine::RuntimePlatformName(engine::Application::platform());

    p.ip_address = IPManager::GetIP();
    p.country = SDKManager::GetCountry();
    p.timezone = SDKManager::GetTimeZoneOffset();
    // Without Wechat support the field holds the four-letter word "null", not an empty string.
    p.head_url =
        WechatManager::IsSupportWechat() ? WechatManager::GetInstance()->MyWechatData().headimgurl : "null";
    p.curPayOder = PurchaseDataCache::curPayOder;
    p.curPayIdentifier = PurchaseDataCache::curPayIdentifier;
    // LoginWindow sets challenge_id and curEntry when a challenge link is followed, so later
    // requests carry that duel's ids.
    p.challenge_id = OneVsOneGameConfig::challenge_id;
    p.entry_id = std::to_string(OneVsOneGameConfig::curEntry.id);
    p.my_index = std::to_string(RealPVPGameData::my_index);
    return p;
}

std::string WifiVerifyCodeFromCache() {
    VerifyCodeCache* cache = VerifyCodeCache::GetInstance();
    if (!cache) return "";
    // A code already in use wins, so repeated calls during one duel return the same code; the
    // queue is asked only when there is none, and an empty queue gives "".
    if (!cache->usingCode.empty()) return cache->usingCode;
    return cache->GetCode().value_or("");
}

REGISTER_HOOK(PlayerInfo, HttpNetWork::PlayerInfoSource, &PlayerInfoFromUserData);
REGISTER_HOOK(WifiVerifyCode, HttpNetWork::WifiVerifyCodeSource, &WifiVerifyCodeFromCache);
