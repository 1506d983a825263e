#pragma once
// The local player's card on the duel screens: nation flag, name, avatar and its frame, kept current as the
// profile pages change the preferences and as pictures arrive from the picture pool. The avatar is the
// built-in head "head/head_" + SELECTED_HEAD, or (head 0) the downloaded picture: a WeChat id's from the
// picture cache, a social id's from GameShare::player1Tex, asked for with "Msg_DownLoadHead" when missing.
//
// Listens (from creation to destruction): "Msg_HeadDownloaded" (string id), "Msg_FBRequested" (string id),
// "Msg_NationUpdate", "Msg_HeadFrameChange". Sends "Msg_DownLoadHead" (TextureDownloadUnit).
// Refreshes before its first frame and whenever it is enabled again; the name and the flag every frame.
// Any of its four pieces may be missing from a template.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shell/funmsg.h"

class PlayerInfoComponent : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Text* myName = nullptr;
    engine::Image* flag = nullptr;
    engine::Image* head = nullptr;
    engine::Image* headFrame = nullptr;
    bool inited = false;
    // The player's facebook_id is a WeChat open id.
    bool wechat = false;

    // Not empty and not all digits.
    static bool IsWechatId(const std::string& id);
    // The social network's public picture of an id ("<host>/<id>/picture?type=large"; the host is the
    // setting "social_picture_host").
    static std::string SocialPictureUrl(const std::string& id);
    // A card (avatar, frame, flag, name) centred at `at` under `parent`, for the screens' templates.
    static PlayerInfoComponent* Build(engine::Transform* parent, const engine::Vector2& at);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    void Refresh();

private:
    void RefreshFlag();
    void RefreshFrame();
    void RefreshHead();
    void OnHeadDownloaded(std::string id);
    void OnFBRequested(std::string id);
    void OnNationUpdate(const MsgData&);
    void OnHeadFrameChange(const MsgData&);

    std::string shownFlag_;
};
