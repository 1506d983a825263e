/*
 * Fills a card with the challenger's name and avatar out of the shared match record. Build makes
 * the widgets, and Start and later enables call Refresh, which reads the record anew and either
 * shows a picture at hand or sends a request for one. Replies come back as messages carrying an
 * id, and the two handlers drop those meant for somebody else. The record is shared state: a
 * social name that arrives is written into it, so later refreshes show it too.
 */
#include "duel/ChallengePlayerInfoComponent.h"

#include <memory>

#include "data/UserData.h"
#include "duel/HeadPicture.h"
#include "duel/OneVsOneGameConfig.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Resources.h"
#include "net/TextureDownloadUnit.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

// White removes the grey-blue placeholder tint set in Build, which would otherwise colour the
// head.
void ShowHead(engine::Image* image, int n) {
    if (!image) return;
    image->SetSprite(engine::Resources::Load<engine::Sprite>("head/head_" + std::to_string(n)));
    image->SetColor(engine::Color::white());
}

// Hands out a reference, not a copy, so OnFBRequested can change the record itself.
PlayerInfoData& Challenger() {
    return OneVsOneGameConfig::oppRecordData.opp_info;
}

}  // namespace

// The name hangs under the avatar at any size: for 200 the avatar's lower edge is at 30 - 100 =
// -70 and the name's centre at -105, its 60 tall box starting 5 below the picture.
ChallengePlayerInfoComponent* ChallengePlayerInfoComponent::Build(engine::Transform* parent,
                                                                  const engine::Vector2& at, float avatarSize) {
    engine::RectTransform* card = WindowFactory::AddRect("ChallengePlayerInfo", parent, {360, avatarSize + 90});
    card->SetAnchoredPosition(at);
    auto* info = card->gameObject()->AddComponent<ChallengePlayerInfoComponent>();
    info->head = WindowFactory::AddImage("head", card, {avatarSize, avatarSize}, engine::Color(0.55f, 0.6f, 0.7f, 1));
    info->head->SetRaycastTarget(false);
    info->head->rectTransform()->SetAnchoredPosition({0, 30});
    WindowFactory::SetPicture(info->head, "ui/guest");
    info->myName = WindowFactory::Label("myName", card, {360, 60}, avatarSize >= 150 ? 40 : 30, "",
                                        {0, 30 - avatarSize / 2 - 35});
    return info;
}

void ChallengePlayerInfoComponent::Awake() {
    Listen(MessageDefine::Msg_HeadDownloaded, &ChallengePlayerInfoComponent::OnHeadDownloaded);
    Listen(MessageDefine::Msg_FBRequested, &ChallengePlayerInfoComponent::OnFBRequested);
}

void ChallengePlayerInfoComponent::Start() {
    Refresh();
    inited = true;
}

void ChallengePlayerInfoComponent::OnEnable() {
    // Until Start has run, an enable does nothing, so the first fill is left to Start and the
    // picture isn't asked for twice.
    if (inited) Refresh();
}

void ChallengePlayerInfoComponent::Refresh() {
    const PlayerInfoData& info = Challenger();
    if (myName) myName->SetText(info.user_name);
    if (info.head != 0) {
        ShowHead(head, info.head);
        return;
    }
    if (info.facebook_id.empty()) {
        ShowHead(head, 1);
        return;
    }
    if (auto tex = UserData::GetInstance()->GetTexture(info.facebook_id)) {
        HeadPicture::Show(head, tex);
        return;
    }
    // Nothing is drawn here; the avatar keeps its present picture until OnHeadDownloaded gets this
    // id.
    UnsafeMsgCenter::Instance().RunListener(
        MessageDefine::Msg_DownLoadHead,
        std::make_shared<TextureDownloadUnit>(info.facebook_id, PlayerInfoComponent::SocialPictureUrl(info.facebook_id)));
}

void ChallengePlayerInfoComponent::OnHeadDownloaded(std::string id) {
    const PlayerInfoData& info = Challenger();
    // The empty check matters because a record without a social id would otherwise match a message
    // with an empty one.
    if (id.empty() || id != info.facebook_id) return;
    if (info.head != 0) {
        ShowHead(head, info.head);
    } else if (auto tex = UserData::GetInstance()->GetTexture(id)) {
        HeadPicture::Show(head, tex);
    } else {
        // The message can arrive with no texture in the pool; the built-in head then stands in.
        ShowHead(head, 1);
    }
}

void ChallengePlayerInfoComponent::OnFBRequested(std::string id) {
    PlayerInfoData& info = Challenger();
    if (id.empty() || id != info.facebook_id) return;
    info.user_name = UserData::GetInstance()->GetRankFBName(id);
    if (myName) myName->SetText(info.user_name);
}
