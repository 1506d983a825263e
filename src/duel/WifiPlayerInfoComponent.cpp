/*
 * Paints the name and avatar of the player in playerData and repaints them when messages bring
 * something newer. Refresh tries the sources in order: built-in head, default head, cached
 * picture, then a download request that OnHeadDownloaded completes. The messages carry just an id,
 * so each handler first compares it with this card's facebook_id.
 */
#include "duel/WifiPlayerInfoComponent.h"

#include <memory>

#include "data/UserData.h"
#include "duel/HeadPicture.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Resources.h"
#include "net/HttpNetWork.h"
#include "net/TextureDownloadUnit.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

void ShowHead(engine::Image* image, int n) {
    if (!image) return;
    image->SetSprite(engine::Resources::Load<engine::Sprite>("head/head_" + std::to_string(n)));
    image->SetColor(engine::Color::white());
}

}  // namespace

void WifiPlayerInfoComponent::Awake() {
    Listen(MessageDefine::Msg_HeadDownloaded, &WifiPlayerInfoComponent::OnHeadDownloaded);
    Listen(MessageDefine::Msg_FBRequested, &WifiPlayerInfoComponent::OnFBRequested);
}

void WifiPlayerInfoComponent::Start() {
    Refresh();
    inited = true;
}

void WifiPlayerInfoComponent::OnEnable() {
    // The first enable is left to Start, which sets inited after its own refresh.
    if (inited) Refresh();
}

void WifiPlayerInfoComponent::Refresh() {
    wechat = PlayerInfoComponent::IsWechatId(playerData.facebook_id);
    if (myName) myName->SetText(playerData.user_name.empty() ? playerData.name : playerData.user_name);
    if (playerData.head != 0) {
        ShowHead(head, playerData.head);
        return;
    }
    const std::string& id = playerData.facebook_id;
    if (!HttpNetWork::isLogin || id.empty()) {
        ShowHead(head, 1);
        return;
    }
    if (auto tex = UserData::GetInstance()->GetTexture(id)) {
        HeadPicture::Show(head, tex);
        return;
    }
    std::string url;
    if (wechat) {
        // Without an address nothing is requested and the image keeps its present picture.
        if (!playerData.head_url || playerData.head_url->empty()) return;
        url = *playerData.head_url;
    } else {
        url = PlayerInfoComponent::SocialPictureUrl(id);
    }
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_DownLoadHead,
                                            std::make_shared<TextureDownloadUnit>(id, url));
}

void WifiPlayerInfoComponent::OnHeadDownloaded(std::string id) {
    if (id.empty() || id != playerData.facebook_id) return;
    // Checked again because playerData may have gained a head number since the request.
    if (playerData.head != 0) {
        ShowHead(head, playerData.head);
    } else if (auto tex = UserData::GetInstance()->GetTexture(id)) {
        HeadPicture::Show(head, tex);
    } else {
        // The message came but the cache holds no picture, so the default head is shown.
        ShowHead(head, 1);
    }
}

void WifiPlayerInfoComponent::OnFBRequested(std::string id) {
    if (id.empty() || id != playerData.facebook_id || !myName) return;
    myName->SetText(UserData::GetInstance()->GetRankFBName(id));
}
