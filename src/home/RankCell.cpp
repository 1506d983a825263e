/*
 * Draws one player's row on a board and opens that player's card when it is tapped. The record may
 * come before or after Start; Init then draws everything from it, and messages later replace the
 * picture, name or frame as they arrive. Update hides rows outside the viewport. A tap asks for
 * the career, and the answer goes through ProfileOpener to the card. LadderCell reuses this flow
 * and changes the name, the fallback picture and the chest.
 */
#include "home/RankCell.h"

#include "data/UserData.h"
#include "duel/HeadPicture.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Time.h"
#include "home/LadderPackWindow.h"
#include "home/RankAnswerRecords.h"
#include "home/RankCache.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/TextureDownloadUnit.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/ResourcesManager.h"
#include "shell/ResourcesPathGetter.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;
using M = MessageDefine;

namespace {

constexpr const char* kFallbackHead = "head/head_1";
// The career request has its own 15 s time-out; the hold only guards against a lost callback.
constexpr float kCareerWaitLimit = 20.0f;

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>(path);
}

std::string HeadPath(int id) {
    return "head/head_" + std::to_string(id);
}

std::string FramePath(int id) {
    return "head/head_frame_" + std::to_string(id);
}

}  // namespace

// A registered opener receives the whole request; without one the window is simply shown by its
// name.
void ProfileOpener::Show(const ProfileRequest& request) {
    if (Open) {
        Open(request);
        return;
    }
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Profile, true);
}

std::string RankCell::FlagPath(const std::string& country) {
    const auto lang = engine::Application::systemLanguage();
    const bool chinese = lang == engine::SystemLanguage::Chinese || lang == engine::SystemLanguage::ChineseSimplified;
    // TPE has two pictures: a device set to Chinese or ChineseSimplified loads game_flag/TPE, any
    // other language game_flag/TW. Other codes go into the path unchanged.
    if (country == "TPE" && !chinese) return "game_flag/TW";
    return "game_flag/" + country;
}

void RankCell::Start() {
    canvas = GetComponent<engine::CanvasGroup>();
    if (!canvas) canvas = gameObject()->AddComponent<engine::CanvasGroup>();
    // Expects the row directly under the list content and the content directly under the viewport.
    // If one of these is missing, Update does no hiding at all.
    myTransform = dynamic_cast<engine::RectTransform*>(transform());
    pTransform = myTransform ? dynamic_cast<engine::RectTransform*>(myTransform->parent()) : nullptr;
    viewport = pTransform ? dynamic_cast<engine::RectTransform*>(pTransform->parent()) : nullptr;
    started = true;
    // Draws a record that was handed over before Start; with none yet, Init returns at once.
    Init();
    ListenLanguage(&RankCell::OnLocalize);
    Listen(M::Msg_HeadDownloaded, &RankCell::OnHeadDownloaded);
    Listen(M::Msg_FBRequested, &RankCell::OnFBRequested);
    Listen(M::Msg_HeadFrameChange, &RankCell::OnHeadFrameChange);
}

void RankCell::OnDestroy() {
    StopAllCoroutines();
}

void RankCell::Refresh(std::shared_ptr<RankCellData> record) {
    // The same record object means nothing to redraw, even if its fields have changed.
    if (record == data_) return;
    data_ = std::move(record);
    if (!started) return;
    // Ends a flag load still running for the former record, so that its picture cannot land on the
    // new player's row.
    StopAllCoroutines();
    // A row out of view draws when it comes back into view.
    if (!gameObject()->activeInHierarchy()) {
        redraw_ = true;
        return;
    }
    Init();
}

void RankCell::OnEnable() {
    if (!started || !redraw_) return;
    redraw_ = false;
    Init();
}

void RankCell::ShowPicture(const std::shared_ptr<engine::Texture2D>& texture) {
    HeadPicture::Show(head, texture);
}

void RankCell::ShowBuiltIn(const std::string& path) {
    if (!head) return;
    head->SetSprite(Sprite(path));
    head->SetColor(engine::Color::white());
}

void RankCell::ShowWeChatFallback() {
    if (head) head->SetSprite(Sprite(kFallbackHead));
}

// With no user id on this device no row counts as the player's own, not even one whose own id is
// empty.
bool RankCell::IsOwnRow() const {
    const std::string& own = UserData::GetInstance()->user_id;
    return data_ && !own.empty() && data_->user_id == own;
}

void RankCell::DrawName() {
    if (playerName) playerName->SetText(GameUtil::IsNullOrEmpty(data_->user_name) ? data_->name : data_->user_name);
}

void RankCell::Init() {
    if (!data_) return;
    RankCellData& d = *data_;
    UserData* user = UserData::GetInstance();
    // A social id that is not a plain number marks a WeChat player: "12345" takes the other social
    // branch, "oX7a" this one. It matters below because a WeChat picture needs the record's
    // head_url, while the other kind gets its address from the id.
    wechat = !d.facebook_id.empty() && !GameUtil::IsStringNumericOrNull(d.facebook_id);
    DrawName();

    auto askPicture = [](const std::string& key, const std::string& url) {
        // A request without a key could not be matched to a row when the picture arrives, and one
        // without a URL has nothing to load.
        if (key.empty() || url.empty()) return;
        UnsafeMsgCenter::Send(M::Msg_DownLoadHead, std::make_shared<TextureDownloadUnit>(key, url));
    };
    // The sources are tried in order: a chosen built-in head, then the social picture, then a bare
    // head_url. A downloaded picture is used at once if UserData already holds it; otherwise the
    // fallback shows while it is requested.
    if (d.head_id != 0) {
        ShowBuiltIn(HeadPath(d.head_id));
    } else if (wechat) {
        uuid = d.facebook_id;
        if (auto tex = user->GetTexture(uuid)) {
            ShowPicture(tex);
        } else {
            ShowWeChatFallback();
            askPicture(uuid, d.head_url);
        }
    } else if (!d.facebook_id.empty()) {
        uuid = d.facebook_id;
        if (auto tex = user->GetTexture(uuid)) {
            ShowPicture(tex);
        } else {
            ShowBuiltIn(kFallbackHead);
            askPicture(uuid, PlayerInfoComponent::SocialPictureUrl(d.facebook_id));
        }
    } else if (!d.head_url.empty()) {
        uuid = d.name;
        if (auto tex = uuid.empty() ? nullptr : user->GetTexture(uuid)) {
            ShowPicture(tex);
        } else {
            ShowBuiltIn(kFallbackHead);
            askPicture(uuid, d.head_url);
        }
    }
    if (headFrame) headFrame->SetSprite(Sprite(FramePath(d.frame_id)));
    if (rank) rank->SetText(d.rank);
    OnLocalize();

    // Rewrites the record itself, so FlagPath only has to deal with TPE, and the card opened from
    // this row receives the same code.
    if (d.country == "TW") d.country = "TPE";
    if (flag) {
        // The load can finish after the row is destroyed. The handle then gives null and the
        // sprite is dropped.
        engine::Handle<RankCell> self(this);
        StartCoroutine(ResourcesManager::LoadAsync<engine::Sprite>(FlagPath(d.country), [self](std::shared_ptr<engine::Sprite> s) {
            if (RankCell* c = self.Get()) c->OnLoadFlag(std::move(s));
        }));
    }
    DrawExtra();
}

void RankCell::OnLoadFlag(std::shared_ptr<engine::Sprite> sprite) {
    if (flag) flag->SetSprite(std::move(sprite));
}

void RankCell::OnLocalize() {
    // Runs from Init and again on each language change, so the translated word stays current while
    // the amount comes from the record.
    if (coin && data_) coin->SetText(LocalizationManager::GetTranslation("WIN") + "  " + std::to_string(data_->gold));
}

void RankCell::OnHeadDownloaded(std::string id) {
    if (!data_ || id.empty()) return;
    RankCellData& d = *data_;
    // The message reaches all listening rows. The id may be the key this row asked with, its
    // social id or its user id, and other rows ignore it.
    if (id != uuid && id != d.facebook_id && id != d.user_id) return;
    UserData* user = UserData::GetInstance();
    // The own row takes over the avatar now chosen on this device before deciding. If that is a
    // built-in head, it is shown and the downloaded picture is left aside.
    if (IsOwnRow()) d.head_id = user->selectHead;
    if (d.head_id != 0) {
        ShowBuiltIn(HeadPath(d.head_id));
        return;
    }
    const std::string& key = d.facebook_id.empty() ? d.user_id : d.facebook_id;
    if (auto tex = key.empty() ? nullptr : user->GetTexture(key))
        ShowPicture(tex);
    else
        ShowBuiltIn(kFallbackHead);
}

void RankCell::OnFBRequested(std::string id) {
    // Completes the request LadderCell::DrawName sends: the name is looked up again once it has
    // arrived for this row's social id.
    if (!data_ || id.empty() || id != data_->facebook_id) return;
    if (playerName) playerName->SetText(UserData::GetInstance()->GetRankFBName(id));
}

void RankCell::OnHeadFrameChange(const MsgData&) {
    if (!IsOwnRow() || !headFrame) return;
    headFrame->SetSprite(Sprite(FramePath(UserData::GetInstance()->selectHeadFrame)));
    headFrame->SetColor(engine::Color::white());
}

namespace {

// The lower and upper edge of a row's rect about its pivot, without walking up its parents when its anchors
// share one height (the list's rows).
float RowBottom(const engine::RectTransform* r) {
    // With anchors at different heights sizeDelta is not the row's height, so the rect must be
    // asked. Otherwise a row 120 high with pivot 1 has its bottom at -120 and its top at 0.
    if (r->anchorMin().y != r->anchorMax().y) return r->rect().yMin();
    return -r->pivot().y * r->sizeDelta().y;
}

float RowTop(const engine::RectTransform* r) {
    if (r->anchorMin().y != r->anchorMax().y) return r->rect().yMax();
    return (1.0f - r->pivot().y) * r->sizeDelta().y;
}

// The viewport's height, worked out once a frame for all its rows.
float ViewportHeight(const engine::RectTransform* viewport) {
    // These statics are shared by all rows. The height is read again when the frame or the
    // viewport changes, so a resize shows by the next frame at the latest.
    static const engine::RectTransform* last = nullptr;
    static int frame = -1;
    static float height = 0.0f;
    if (viewport != last || engine::Time::frameCount() != frame) {
        last = viewport;
        frame = engine::Time::frameCount();
        height = viewport->rect().height;
    }
    return height;
}

}  // namespace

// The viewport's top is 0 and y falls downwards. For a row at -200, 120 high with pivot 1, and
// content scrolled by 300, the offset is 100 and the bottom -20, so it still shows; at 320 the
// bottom reaches 0 and it is out.
bool RankCell::IsItemOutOfUpper() const {
    const float offset = myTransform->anchoredPosition().y + pTransform->anchoredPosition().y;
    return RowBottom(myTransform) + offset >= 0.0f;
}

bool RankCell::IsItemOutOfBottom() const {
    const float offset = myTransform->anchoredPosition().y + pTransform->anchoredPosition().y;
    // In a viewport 1000 high, a row whose top is at -1000 is out, while one at -999 still shows a
    // sliver.
    return RowTop(myTransform) + offset <= -ViewportHeight(viewport);
}

void RankCell::Update() {
    if (!canvas || !myTransform || !pTransform || !viewport) return;
    // The row is made transparent and not deactivated, so Update keeps running and can bring it
    // back. Alpha is written only when it changes.
    const float alpha = IsItemOutOfUpper() || IsItemOutOfBottom() ? 0.0f : 1.0f;
    if (canvas->alpha() != alpha) canvas->SetAlpha(alpha);
}

void RankCell::OnClickSelf() {
    if (!data_) return;
    waiting_.Begin(kCareerWaitLimit);
    NetCallback cb(this, [this](NetResponse r) { OnGetCareerInfo(r); });
    // The own career and another player's come from different requests, but both answers arrive in
    // OnGetCareerInfo, which sorts them by the same test.
    if (IsOwnRow())
        HttpNetWork::GetInstance()->GetCareerInfo(std::move(cb));
    else
        HttpNetWork::GetInstance()->GetRankCareerInfo(data_->user_id, std::move(cb));
}

void RankCell::OnGetCareerInfo(const NetResponse& response) {
    // Released before anything else, so each way out of this method, including the early returns,
    // ends the wait.
    waiting_.End();
    if (response.IsError) {
        // The dialog may outlive the row; a retry then finds no cell and does nothing. A failed
        // request can be retried this way, whereas an answer that is refused below offers only
        // Continue.
        engine::Handle<RankCell> self(this);
        TipsDoubleButtonWindow::Ask(response.Error, LocalizationManager::GetTranslation("Retry"),
                                    LocalizationManager::GetTranslation("Cancel"), [self] {
                                        if (RankCell* c = self.Get()) c->OnClickSelf();
                                    }, {});
        return;
    }
    CareerCondom career;
    if (!AcceptedAnswer::Read(response, career, "RankCell: career")) {
        TipsSingleButtonWindow::Tell(response.Error, LocalizationManager::GetTranslation("Continue"));
        return;
    }
    ProfileRequest request;
    if (IsOwnRow()) {
        // The own card reads its career from RankCache, so it must be stored before Show. Another
        // player's career travels in the request and leaves the cache alone.
        RankCache::Instance()->careerData = std::make_shared<CareerData>(career.data);
    } else {
        request.IsSelf = false;
        request.CData = std::make_shared<CareerData>(career.data);
        request.RData = data_;
    }
    ProfileOpener::Show(request);
}

// The ladder row.

void LadderCell::DrawName() {
    if (!playerName) return;
    const RankCellData& d = *data_;
    // A social name already known wins. Otherwise user_name is shown for now and the social name
    // is requested; OnFBRequested puts it in when it comes.
    const std::string social = d.facebook_id.empty() ? "" : UserData::GetInstance()->GetRankFBName(d.facebook_id);
    if (!social.empty()) {
        playerName->SetText(social);
        return;
    }
    playerName->SetText(d.user_name);
    if (!d.facebook_id.empty()) UnsafeMsgCenter::Send(M::Msg_RequesteFB, d.facebook_id);
}

void LadderCell::ShowWeChatFallback() {
    // Going through ShowBuiltIn also sets the picture's colour back to white, which the base
    // version leaves as it is.
    ShowBuiltIn("head/head_1");
}

void LadderCell::DrawExtra() {
    if (!boxImg) return;
    // A box id of 0 means no chest. The object is switched both ways, so a row refreshed with
    // another player does not keep the former chest.
    const bool chest = data_->rank_reward_box_id != 0;
    boxImg->gameObject()->SetActive(chest);
    if (chest) boxImg->SetSprite(Sprite(ResourcesPathGetter::GetChestPathByQuality(data_->rank_reward_box_quality)));
}

void LadderCell::OnClickBox() {
    if (data_) LadderPackWindow::Open(data_->rand_reward_box_item);
}
