/*
 * Fills the card's four pieces from UserData and the stored preferences. Refresh redraws them all,
 * Update repeats the cheap checks each frame, and the message handlers redraw a single piece.
 * Which avatar appears depends on the selectHead held in memory: a non-zero value means a built-in
 * head, zero leads to the player's own picture. That picture may arrive later, in which case
 * OnHeadDownloaded finishes what RefreshHead could not.
 */
#include "duel/PlayerInfoComponent.h"

#include <memory>

#include "data/UserData.h"
#include "duel/HeadPicture.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "gameplay/GameShare.h"
#include "net/TextureDownloadUnit.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>(path);
}

void ShowHead(engine::Image* image, int n) {
    if (!image) return;
    image->SetSprite(SpriteAt("head/head_" + std::to_string(n)));
    // White lets the sprite show in its own colours, whatever tint the image carried before.
    image->SetColor(engine::Color::white());
}

}  // namespace

// One character outside 0 to 9 is enough: "10223" gives false, "oX10223" gives true, and an empty
// id gives false.
bool PlayerInfoComponent::IsWechatId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (c < '0' || c > '9') return true;
    return false;
}

std::string PlayerInfoComponent::SocialPictureUrl(const std::string& id) {
    const std::string host = engine::Settings::GetString("social_picture_host", "https://graph.social.example");
    return host + "/" + id + "/picture?type=large";
}

// The id is classified once, here, so a facebook_id that changes later does not alter `wechat` on
// this component. None of the four pieces is touched, which lets Build assign them after adding
// the component.
void PlayerInfoComponent::Awake() {
    wechat = IsWechatId(UserData::GetInstance()->facebook_id);
    Listen(MessageDefine::Msg_HeadDownloaded, &PlayerInfoComponent::OnHeadDownloaded);
    Listen(MessageDefine::Msg_FBRequested, &PlayerInfoComponent::OnFBRequested);
    Listen(MessageDefine::Msg_NationUpdate, &PlayerInfoComponent::OnNationUpdate);
    Listen(MessageDefine::Msg_HeadFrameChange, &PlayerInfoComponent::OnHeadFrameChange);
}

void PlayerInfoComponent::Start() {
    Refresh();
    inited = true;
}

void PlayerInfoComponent::OnEnable() {
    // Until Start has run, inited is false and the first fill is left to Start; later enables
    // refresh here.
    if (inited) Refresh();
}

void PlayerInfoComponent::Refresh() {
    RefreshFlag();
    if (myName) myName->SetText(UserData::GetInstance()->user_name);
    RefreshFrame();
    RefreshHead();
}

void PlayerInfoComponent::Update() {
    if (myName) myName->SetText(UserData::GetInstance()->user_name);
    // A flag chosen on the profile page shows within a frame, with or without "Msg_NationUpdate".
    if (flag && engine::PlayerPrefs::GetString("SELECTED_FLAG", "") != shownFlag_) RefreshFlag();
}

void PlayerInfoComponent::RefreshFlag() {
    // Remembered even when the template has no flag. Update compares the preference with this
    // value, so the sprite is loaded again only after a change and not every frame.
    shownFlag_ = engine::PlayerPrefs::GetString("SELECTED_FLAG", "");
    if (flag) flag->SetSprite(SpriteAt("game_flag/" + shownFlag_));
}

void PlayerInfoComponent::RefreshFrame() {
    UserData* user = UserData::GetInstance();
    // The stored preference wins and is copied back into UserData; the value in memory serves only
    // when the key is absent. This comes before the null check, so UserData is brought up to date
    // even on a card without a frame.
    user->selectHeadFrame = engine::PlayerPrefs::GetInt("SELECTED_HEAD_FRAME", user->selectHeadFrame);
    if (!headFrame) return;
    headFrame->SetColor(engine::Color::white());
    headFrame->SetSprite(SpriteAt("head/head_frame_" + std::to_string(user->selectHeadFrame)));
}

void PlayerInfoComponent::RefreshHead() {
    UserData* user = UserData::GetInstance();
    // The value in memory picks the branch, and only then is the preference read: with 3 in memory
    // and 5 stored, head_5 is shown and 5 is kept.
    if (user->selectHead != 0) {
        user->selectHead = engine::PlayerPrefs::GetInt("SELECTED_HEAD", user->selectHead);
        ShowHead(head, user->selectHead);
        return;
    }
    if (wechat) {
        // Without a cached texture the avatar stays as it is, and no download is requested from
        // here.
        if (auto tex = user->GetTexture(user->facebook_id)) HeadPicture::Show(head, tex);
        return;
    }
    if (GameShare::player1Tex) {
        HeadPicture::Show(head, GameShare::player1Tex);
    } else if (!user->facebook_id.empty()) {
        UnsafeMsgCenter::Instance().RunListener(
            MessageDefine::Msg_DownLoadHead,
            std::make_shared<TextureDownloadUnit>(user->facebook_id, SocialPictureUrl(user->facebook_id)));
    }
}

void PlayerInfoComponent::OnHeadDownloaded(std::string id) {
    UserData* user = UserData::GetInstance();
    // The message also reports other people's pictures, so only the player's own two ids pass.
    if (id.empty() || (id != user->facebook_id && id != user->user_id)) return;
    // Must be taken before the next line overwrites selectHead, because the choice below rests on
    // the value held until now.
    const bool builtIn = user->selectHead != 0;
    user->selectHead = engine::PlayerPrefs::GetInt("SELECTED_HEAD", user->selectHead);
    if (builtIn) {
        ShowHead(head, user->selectHead);
    } else if (auto tex = user->GetTexture(user->facebook_id)) {
        HeadPicture::Show(head, tex);
    } else {
        // Nothing is cached under facebook_id, which can happen when the message carried user_id:
        // the first built-in head fills in.
        ShowHead(head, 1);
    }
}

void PlayerInfoComponent::OnFBRequested(std::string id) {
    // The social name would show only until the next frame writes user_name again; the card keeps
    // user_name.
    (void)id;
}

void PlayerInfoComponent::OnNationUpdate(const MsgData&) {
    RefreshFlag();
}

void PlayerInfoComponent::OnHeadFrameChange(const MsgData&) {
    RefreshFrame();
}

PlayerInfoComponent* PlayerInfoComponent::Build(engine::Transform* parent, const engine::Vector2& at) {
    engine::RectTransform* card = WindowFactory::AddRect("PlayerInfo", parent, {360, 330});
    card->SetAnchoredPosition(at);
    auto* info = card->gameObject()->AddComponent<PlayerInfoComponent>();
    info->head = WindowFactory::AddImage("head", card, {200, 200}, engine::Color(0.55f, 0.6f, 0.7f, 1.0f));
    info->head->rectTransform()->SetAnchoredPosition({0, 30});
    WindowFactory::SetPicture(info->head, "ui/guest");
    // Shares the head's centre and is 30 units larger, so it juts out 15 on each side. It is
    // created after the head to lie over it, and takes no raycasts so that it does not block what
    // is beneath.
    info->headFrame = WindowFactory::AddImage("headFrame", card, {230, 230});
    info->headFrame->SetRaycastTarget(false);
    info->headFrame->rectTransform()->SetAnchoredPosition({0, 30});
    info->flag = WindowFactory::AddImage("flag", card, {90, 60});
    info->flag->rectTransform()->SetAnchoredPosition({-100, -100});
    info->myName = WindowFactory::AddText("myName", card, {360, 70}, 40);
    info->myName->rectTransform()->SetAnchoredPosition({30, -140});
    return info;
}
