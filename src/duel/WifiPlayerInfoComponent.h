#pragma once
// The card of any player described by a SinglePlayerData (the LAN room, HUD and result, the challenge
// career rows): name (user_name, else name) and avatar. A head number shows the built-in head; without one,
// while logged in, the cached picture of facebook_id or a download (head_url for a WeChat id, nothing when
// that is empty; the social picture otherwise); logged out, or with no id, "head/head_1".
//
// Its owner sets playerData before activating it; the card refreshes before its first frame and on every
// enable, so a change of playerData while it stays active shows at the next enable.
// Listens (from creation to destruction): "Msg_HeadDownloaded" and "Msg_FBRequested" (string id).
// Sends "Msg_DownLoadHead" (TextureDownloadUnit).
#include <string>

#include "duel/SinglePlayerData.h"
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"

class WifiPlayerInfoComponent : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Text* myName = nullptr;
    engine::Image* head = nullptr;
    bool wechat = false;
    bool inited = false;
    SinglePlayerData playerData;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Refresh();

private:
    void OnHeadDownloaded(std::string id);
    void OnFBRequested(std::string id);
};
