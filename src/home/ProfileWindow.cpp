/*
 * Fills and drives the player card, for the own profile or for another player's. Open stores the
 * request in the window, OnEnter resets the state of the showing, and Init writes every widget
 * from CData, RData, the device preferences and UserData; messages then refresh the flag, name,
 * head and frame one by one. IsSelf decides the source almost everywhere, so it has to be set
 * before Init. The equipment tabs read the window's CData themselves. A career reset goes through
 * a confirmation, a request with silent resends, the charge, and another Init.
 */
#include "home/ProfileWindow.h"

#include <algorithm>
#include <utility>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "duel/ChallengeRecordWindow.h"
#include "duel/HeadPicture.h"
#include "duel/PlayerInfoComponent.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/GameShare.h"
#include "home/FlagWindow.h"
#include "home/RankAnswerRecords.h"
#include "home/RankCache.h"
#include "home/RankCell.h"
#include "home/ResetSureWindow.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "net/TextureDownloadUnit.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;
using engine::PlayerPrefs;
using M = MessageDefine;

namespace {

// Number of the built-in head, head/head_1, that stands in while no other picture can be shown.
constexpr int kFallbackHead = 1;
// The card slides in from the left over the width of the design canvas.
constexpr float kSlideWidth = 1080.0f;

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>(path);
}

std::string T(const char* term) {
    return LocalizationManager::GetTranslation(term);
}

// The career counters of this device that the card shows and a reset clears.
const char* const kCareerCounters[] = {"M_TOTALWIN", "M_TOTALPLAY", "SHOOT11", "M_TOTAL_TWO_ROUND_VICTORY"};

// The initializer runs during static initialization and puts Open into the hook, so callers of the
// hook need not include this window. The bool exists only to trigger that, hence maybe_unused.
[[maybe_unused]] const bool kOpenerRegistered = [] {
    ProfileOpener::Open = &ProfileWindow::Open;
    return true;
}();

}  // namespace

// ---------------------------------------------------------------- equipment tabs

ProfileEquip::Row ProfileEquip::RowOf(Kind kind, int rowId) {
    GameData* data = GameData::GetInstance();
    Row row;
    switch (kind) {
        case Kind::Bow: {
            const int id = data->ValidBowLevel(rowId);
            auto it = data->BowLevelDic.find(id);
            // An id without a table row leaves the default Row, so the tab still gets something to
            // show.
            if (it == data->BowLevelDic.end()) break;
            row = {it->second.id, it->second.cate_id, it->second.controllability_show, it->second.pull_speed_show};
            break;
        }
        case Kind::Arrow: {
            const int id = data->ValidArrowLevel(rowId);
            auto it = data->ArrowLevelDic.find(id);
            if (it == data->ArrowLevelDic.end()) break;
            // Arrows have a single attribute. The second stays 0, in step with FullScale, which
            // returns 0 for it.
            row = {it->second.id, it->second.cate_id, it->second.defend_show, 0};
            break;
        }
        case Kind::Sight: {
            const int id = data->ValidSightLevel(rowId);
            auto it = data->SightLevelDic.find(id);
            if (it == data->SightLevelDic.end()) break;
            row = {it->second.id, it->second.cate_id, it->second.aim_speed_show, it->second.zoom_show};
            break;
        }
    }
    return row;
}

// The attribute value at which a bar is full. Zero means that the kind has no such attribute, and
// Init then leaves that line of the tab alone. A bow whose first attribute is 165 fills 165 / 330,
// half of the bar.
double ProfileEquip::FullScale(Kind kind, int attribute) {
    switch (kind) {
        case Kind::Bow:
            return attribute == 1 ? 330.0 : 290.0;
        case Kind::Arrow:
            return attribute == 1 ? 155.0 : 0.0;
        case Kind::Sight:
            return attribute == 1 ? 150.0 : 110.0;
    }
    return 0.0;
}

void ProfileEquip::Start() {
    Init();
    inited = true;
}

// An enable that comes before Start does nothing, since Start does the first fill; later enables
// refill the tab from the career held by then.
void ProfileEquip::OnEnable() {
    if (inited) Init();
}

// Also called from ProfileWindow::Init, for inactive tabs too, so it must work without Start
// having run. Without a window there is no career to read and the widgets stay as they are.
void ProfileEquip::Init() {
    if (!pWindow) return;
    const CareerData& career = pWindow->CData;
    const int rowId = kind_ == Kind::Bow ? career.bow : kind_ == Kind::Arrow ? career.arrow : career.sight;
    levelData = RowOf(kind_, rowId);
    GameData* data = GameData::GetInstance();
    // An unknown category blanks the name instead of leaving that of the item shown before.
    auto item = data->ItemData.find(levelData.cate_id);
    if (equipName)
        equipName->SetText(item != data->ItemData.end() ? LocalizationManager::GetTranslation(item->second.name)
                                                        : std::string());
    auto fill = [this](engine::Text* text, engine::Image* bar, double value, int attribute) {
        const double full = FullScale(kind_, attribute);
        if (text) text->SetText(engine::Format("{0:F1}", value));
        // The text shows the true value while the bar is clamped: a bow value of 400 against 330
        // reads 400.0 with a full bar. The check on full also keeps the division away from zero.
        if (bar && full > 0) bar->SetFillAmount(static_cast<float>(std::clamp(value / full, 0.0, 1.0)));
    };
    fill(attr1Value, progressBar1, levelData.attr1, 1);
    if (FullScale(kind_, 2) > 0) fill(attr2Value, progressBar2, levelData.attr2, 2);
}

// ---------------------------------------------------------------- opening

void ProfileWindow::Open(const ProfileRequest& request) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The request is captured by value, so the callback does not depend on the caller's object
    // staying alive.
    ui->Show(UIWindowName::Profile, true, [request](BaseWindow* w) {
        auto* profile = dynamic_cast<ProfileWindow*>(w);
        if (!profile) return;
        profile->IsSelf = request.IsSelf;
        // The challenge button belongs to the own card only, whatever the request says.
        profile->ShowChallenge = request.IsSelf ? request.ShowChallenge : false;
        // A card taken from the window cache forgets the player it showed last.
        profile->CData = request.CData ? *request.CData : CareerData{};
        // Reset in the same way as CData, because the name, head and frame of another player come
        // from this row.
        profile->RData = request.RData ? *request.RData : RankCellData{};
    });
}

std::string ProfileWindow::RecordText(int wins, int plays) {
    return std::to_string(wins) + " / " + std::to_string(plays);
}

std::string ProfileWindow::RateText(int wins, int plays) {
    // No plays would mean a division by zero, so the rate is plainly 0%. Otherwise 3 wins in 4
    // plays give 75 before formatting.
    if (plays <= 0) return "0%";
    const float rate = static_cast<float>(wins) / static_cast<float>(plays) * 100.0f;
    return engine::ToString(rate) + "%";
}

// Icons are named by the first three digits of an id, so ids that share them share a picture:
// 12345 gives icon/123. An id of three digits or fewer is used whole.
std::string ProfileWindow::IconPath(int equipId) {
    const std::string digits = std::to_string(equipId);
    return "icon/" + digits.substr(0, std::min<size_t>(3, digits.size()));
}

// ---------------------------------------------------------------- life cycle

void ProfileWindow::Start() {
    BaseWindow::Start();
    // The toggle drives both panels through OnCareerChange; nothing else here switches between
    // them.
    if (careerToogle) careerToogle->onValueChanged.AddListener(this, [this](bool on) { OnCareerChange(on); });
}

// OnNationChange and OnHeadFrameChange are also called directly from Init with an empty message,
// so they must not rely on its content.
void ProfileWindow::RegisterWindowEvent() {
    Listen(M::Msg_HomeShowPage, &ProfileWindow::OnShowShop);
    Listen(M::Msg_NationUpdate, &ProfileWindow::OnNationChange);
    Listen(M::Msg_HeadDownloaded, &ProfileWindow::OnHeadDownloaded);
    Listen(M::Msg_FBRequested, &ProfileWindow::OnFBRequested);
    Listen(M::Msg_HeadFrameChange, &ProfileWindow::OnHeadFrameChange);
}

void ProfileWindow::OnEnter() {
    UserData* user = UserData::GetInstance();
    // True when facebook_id is set and is not a plain number. It makes the own card use
    // facebook_name and the texture stored under that id, so it must be settled before Init reads
    // it.
    wechat = !user->facebook_id.empty() && !GameUtil::IsStringNumericOrNull(user->facebook_id);
    gotoShop = false;
    tryTime = 0;
    if (nameChangePopup) nameChangePopup->SetActive(false);
    // Each showing opens on the career panel, whichever tab the last one was left on.
    if (careerToogle) careerToogle->SetIsOn(true);
    Init();
}

void ProfileWindow::Init() {
    if (IsSelf) {
        // The cached career replaces what the request brought. With an empty cache, CData stays as
        // Open set it.
        if (auto career = RankCache::Instance()->careerData) CData = *career;
    }
    if (challengeBtn) challengeBtn->gameObject()->SetActive(IsSelf && ShowChallenge);
    if (resetBtn) {
        resetBtn->gameObject()->SetActive(IsSelf);
        // With no career data there is nothing to reset, so the button stays visible but cannot be
        // pressed. OnClickReset checks the same condition again.
        resetBtn->SetInteractable(IsSelf && !CData.empty);
    }
    if (editPen) editPen->SetActive(IsSelf);
    // Another player's frame comes from the row. The own frame is set at the end of Init by
    // OnHeadFrameChange, which ignores other players' cards.
    if (!IsSelf && headFrame) {
        headFrame->SetColor(engine::Color::white());
        headFrame->SetSprite(Sprite("head/head_frame_" + std::to_string(RData.frame_id)));
    }

    if (idTxt) idTxt->SetText("ID:" + CData.guest_id);
    if (IsSelf) {
        // The own card counts on this device: the career answer's figures lag behind the last duels.
        const int wins = PlayerPrefs::GetInt("M_TOTALWIN", 0);
        const int plays = PlayerPrefs::GetInt("M_TOTALPLAY", 0);
        if (recordTxt) recordTxt->SetText(RecordText(wins, plays));
        if (rateTxt) rateTxt->SetText(RateText(wins, plays));
        if (tenPointTxt) tenPointTxt->SetText(std::to_string(PlayerPrefs::GetInt("SHOOT11", 0)));
        if (twoRoundWonTxt) twoRoundWonTxt->SetText(std::to_string(PlayerPrefs::GetInt("M_TOTAL_TWO_ROUND_VICTORY", 0)));
        // The defaults 101, 201 and 301 apply until this device has stored a choice, giving
        // icon/101, icon/201 and icon/301.
        if (bowImg) bowImg->SetSprite(Sprite(IconPath(PlayerPrefs::GetInt("CURRENTBOW", 101))));
        if (arrowImg) arrowImg->SetSprite(Sprite(IconPath(PlayerPrefs::GetInt("CURRENTARROW", 201))));
        if (sightImg) sightImg->SetSprite(Sprite(IconPath(PlayerPrefs::GetInt("CURRENTSIGHT", 301))));
    } else {
        // Another player's card shows that player's answer, never this device's counters.
        if (recordTxt) recordTxt->SetText(CData.record);
        if (rateTxt) rateTxt->SetText(CData.rate.empty() ? "0%" : CData.rate);
        if (tenPointTxt) tenPointTxt->SetText(std::to_string(CData.ten_point));
        if (twoRoundWonTxt) twoRoundWonTxt->SetText(std::to_string(CData.two_round_won));
        GameData* data = GameData::GetInstance();
        // Ids from the answer pass through the same Valid lookups that ProfileEquip::RowOf uses,
        // so the icon and its tab agree on the item.
        if (bowImg) bowImg->SetSprite(Sprite(IconPath(data->ValidBowLevel(CData.bow))));
        if (arrowImg) arrowImg->SetSprite(Sprite(IconPath(data->ValidArrowLevel(CData.arrow))));
        if (sightImg) sightImg->SetSprite(Sprite(IconPath(data->ValidSightLevel(CData.sight))));
    }
    if (bestShootOffTxt) bestShootOffTxt->SetText(CData.best_shoot_off);
    if (weekWinTxt) weekWinTxt->SetText(engine::Format("{0:N0}", CData.weekly_win));
    // The tabs show the career now held (a reset or another card changes it).
    if (EquipPanel)
        for (auto* tab : EquipPanel->GetComponentsInChildren<ProfileEquip>(true)) tab->Init();

    // These run last because they depend on the IsSelf, CData and RData settled above.
    OnNationChange({});
    OnNameChange();
    OnHeadChange();
    if (IsSelf) OnHeadFrameChange({});
}

std::string ProfileWindow::FlagSprite() const {
    if (IsSelf) return "game_flag/" + PlayerPrefs::GetString("SELECTED_FLAG", "AC");
    // The career's country wins over the one in the row, which may be all there is when the
    // request carried no career.
    const std::string& code = !CData.country.empty() ? CData.country : RData.country;
    return code.empty() ? "game_flag/AC" : RankCell::FlagPath(code);
}

void ProfileWindow::OnNationChange(const MsgData&) {
    if (!flag) return;
    // Remembers the path that was wanted, even if its sprite is missing and the AC flag is shown
    // instead. Storing the fallback would make Update see a difference and reload on every frame.
    shownFlag_ = FlagSprite();
    auto sprite = Sprite(shownFlag_);
    flag->SetSprite(sprite ? sprite : Sprite("game_flag/AC"));
}

// Only the path is compared per frame; sprites are loaded when it differs. A window in state None
// is skipped.
void ProfileWindow::Update() {
    // The nation choice may change the preference while the card is up.
    if (flag && curState != UIWindowState::None && FlagSprite() != shownFlag_) OnNationChange({});
}

void ProfileWindow::OnNameChange() {
    if (!myName) return;
    UserData* user = UserData::GetInstance();
    if (IsSelf) {
        myName->SetText(wechat ? user->facebook_name : user->user_name);
        return;
    }
    // The name already known for this id is preferred. Without an id the lookup is skipped.
    const std::string cached = RData.facebook_id.empty() ? "" : user->GetRankFBName(RData.facebook_id);
    if (!cached.empty()) {
        engine::Debug::Log("FFFFFFFFFFFFF_RANKNAME: " + RData.facebook_id + "___" + cached);
        myName->SetText(cached);
        return;
    }
    // Shows the row's own name at once, user_name before name, and asks for the other one.
    // OnFBRequested replaces the text when a message with this id arrives.
    myName->SetText(GameUtil::IsNullOrEmpty(RData.user_name) ? RData.name : RData.user_name);
    if (!RData.facebook_id.empty()) UnsafeMsgCenter::Send(M::Msg_RequesteFB, RData.facebook_id);
}

// The message carries just an id and may concern any player, so the id is matched against the
// player on the card before the name changes.
void ProfileWindow::OnFBRequested(std::string id) {
    if (!myName || id.empty()) return;
    UserData* user = UserData::GetInstance();
    if (IsSelf) {
        if (id == user->facebook_id) myName->SetText(user->facebook_name);
    } else if (id == RData.facebook_id) {
        myName->SetText(user->GetRankFBName(id));
    }
}

void ProfileWindow::ShowBuiltInHead(int id) {
    if (!head) return;
    head->SetSprite(Sprite("head/head_" + std::to_string(id)));
    head->SetColor(engine::Color::white());
}

void ProfileWindow::ShowTexture(const std::shared_ptr<engine::Texture2D>& texture) {
    HeadPicture::Show(head, texture);
}

// The id is the key under which the picture is looked up later, so a download without one would be
// of no use and is not sent.
void ProfileWindow::DownloadHead(const std::string& id, const std::string& url) {
    if (id.empty() || url.empty()) return;
    UnsafeMsgCenter::Send(M::Msg_DownLoadHead, std::make_shared<TextureDownloadUnit>(id, url));
}

// Picks the picture by precedence. The own card tries the texture of a non-numeric id, then the
// chosen built-in head, then player1Tex, then the fallback with a download. Another player's card
// tries head_id, then facebook_id, then head_url. A head number of 0 means that no built-in head
// was chosen.
void ProfileWindow::OnHeadChange() {
    if (!head) return;
    UserData* user = UserData::GetInstance();
    if (IsSelf) {
        if (wechat) {
            if (auto tex = user->GetTexture(user->facebook_id)) ShowTexture(tex);
        } else if (user->selectHead != 0) {
            ShowBuiltInHead(user->selectHead);
        } else if (GameShare::player1Tex) {
            ShowTexture(GameShare::player1Tex);
        } else {
            ShowBuiltInHead(kFallbackHead);
            if (!GameUtil::IsNullOrEmpty(user->facebook_id))
                DownloadHead(user->facebook_id, PlayerInfoComponent::SocialPictureUrl(user->facebook_id));
        }
        return;
    }
    if (RData.head_id != 0) {
        ShowBuiltInHead(RData.head_id);
    } else if (!GameUtil::IsNullOrEmpty(RData.facebook_id)) {
        // Keeps the key of the requested picture, so OnHeadDownloaded can recognise its arrival.
        uuid = RData.facebook_id;
        if (auto tex = user->GetTexture(uuid))
            ShowTexture(tex);
        else
            DownloadHead(uuid, PlayerInfoComponent::SocialPictureUrl(uuid));
    } else if (!GameUtil::IsNullOrEmpty(RData.head_url)) {
        // A row with only a picture address has no social id, so its name serves as the key; an
        // empty name means no lookup and no download.
        uuid = RData.name;
        if (auto tex = uuid.empty() ? nullptr : user->GetTexture(uuid)) {
            ShowTexture(tex);
        } else {
            ShowBuiltInHead(kFallbackHead);
            DownloadHead(uuid, RData.head_url);
        }
    }
}

void ProfileWindow::OnHeadDownloaded(std::string id) {
    if (id.empty()) return;
    UserData* user = UserData::GetInstance();
    if (IsSelf) {
        // Downloads for other players arrive here too, for example those of rank rows, and must
        // not touch the own head.
        if (id != user->facebook_id && id != user->user_id) return;
        // A chosen built-in head outranks a picture that arrives later.
        if (user->selectHead != 0) {
            ShowBuiltInHead(user->selectHead);
            return;
        }
        // One key is used whichever of the two ids the message named: facebook_id when set,
        // otherwise user_id.
        const std::string& key = user->facebook_id.empty() ? user->user_id : user->facebook_id;
        if (auto tex = key.empty() ? nullptr : user->GetTexture(key))
            ShowTexture(tex);
        else
            ShowBuiltInHead(kFallbackHead);
        return;
    }
    // The last comparison covers pictures requested under the row's name, which match neither id.
    if (id != RData.facebook_id && id != RData.user_id && id != uuid) return;
    if (RData.head_id != 0) {
        ShowBuiltInHead(RData.head_id);
        return;
    }
    // The message alone does not prove that a texture is held, so a missing one falls back to the
    // built-in head.
    if (auto tex = user->GetTexture(id))
        ShowTexture(tex);
    else
        ShowBuiltInHead(kFallbackHead);
}

void ProfileWindow::OnHeadFrameChange(const MsgData&) {
    if (!IsSelf || !headFrame) return;
    headFrame->SetColor(engine::Color::white());
    headFrame->SetSprite(Sprite("head/head_frame_" + std::to_string(UserData::GetInstance()->selectHeadFrame)));
}

void ProfileWindow::OnCareerChange(bool on) {
    if (CareerPanel) CareerPanel->SetActive(on);
    if (EquipPanel) EquipPanel->SetActive(!on);
}

void ProfileWindow::OnShowShop(HomePageEnum page) {
    // The shop page lies under the card: the card makes way so that the jump is seen (the section is the
    // sender's).
    if (page != HomePageEnum::Shop || gotoShop) return;
    // Set before Close, so further page messages during the exit do not close the window a second
    // time.
    gotoShop = true;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

// ---------------------------------------------------------------- buttons

void ProfileWindow::OnClickClose() {
    if (nameChangePopup) nameChangePopup->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

void ProfileWindow::OnBack() {
    // The back key is ignored while the canvas group does not accept input.
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

void ProfileWindow::OnClickChangeHead() {
    if (!IsSelf) return;
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::SelectHead, true);
}

void ProfileWindow::OnClickFlag() {
    if (!IsSelf) return;
    if (UIManager* ui = UIManager::Instance()) ui->Show(UIWindowName::Flag, true);
}

void ProfileWindow::OnClickChallengeRecord() {
    // The record window is opened only when logged in; the card closes first to make room for it.
    if (!HttpNetWork::isLogin) return;
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
    ChallengeRecordWindow::Open();
}

void ProfileWindow::NameChangeClick() {
    engine::Debug::Log("Change name clicked....");
    // Empties the field without notifying its change listeners.
    if (NameInputField) NameInputField->SetTextWithoutNotify("");
    if (nameChangePopup) nameChangePopup->SetActive(true);
}

void ProfileWindow::NameChangeOKClick() {
    engine::Debug::Log("Change name OK clicked....");
    if (nameChangePopup) nameChangePopup->SetActive(false);
    // A missing field counts as empty text and ends in the blank check below, which keeps the old
    // name.
    const std::string typed = NameInputField ? NameInputField->text() : std::string();
    // A name of blanks only would show as no name at all.
    if (typed.find_first_not_of(" \t\r\n") == std::string::npos) return;
    // The text is stored as typed, with blanks around it kept. The preference, the user data and
    // the label are all updated here, so the card needs no new Init.
    PlayerPrefs::SetString("New_username", typed);
    PlayerPrefs::Save();
    UserData::GetInstance()->user_name = typed;
    if (myName) myName->SetText(typed);
}

// ---------------------------------------------------------------- career reset

void ProfileWindow::OnClickReset() {
    if (!IsSelf || CData.empty) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The answer may come after this window is destroyed; the handle then yields null and nothing
    // happens.
    engine::Handle<ProfileWindow> self(this);
    ResetSureWindow::Ask(CData.cost_cash, [self] {
        if (ProfileWindow* w = self.Get()) w->OnClickSure();
    });
}

void ProfileWindow::OnClickSure() {
    auto career = RankCache::Instance()->careerData;
    // The price is read again from the cache, since the career there may be newer than the one the
    // question was asked with.
    const int cost = career ? career->cost_cash : CData.cost_cash;
    // Cash equal to the price is enough: with a price of 50, 50 goes on and 49 leads to the shop.
    if (UserData::GetInstance()->GetCash() < cost) {
        HomePage::GoToShop(ShopPageEnum::Cash);
        return;
    }
    // The hold lasts through the silent resends, which call SendReset directly. Each path in
    // OnResetCareerInfo that stops resending must end it.
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    SendReset();
}

void ProfileWindow::SendReset() {
    HttpNetWork::GetInstance()->ResetCareerInfo(NetCallback(this, [this](NetResponse r) { OnResetCareerInfo(r); }));
}

void ProfileWindow::OnResetCareerInfo(const NetResponse& response) {
    if (response.IsError) {
        // Failures are resent without telling the player until kSilentResends is used up, so one
        // confirmation sends at most kSilentResends + 1 requests.
        if (tryTime < kSilentResends) {
            ++tryTime;
            SendReset();
            return;
        }
        // A retry from the dialog starts with a full count of silent resends, and goes through
        // OnClickSure so that the cash is checked again.
        tryTime = 0;
        waiting_.End();
        engine::Handle<ProfileWindow> self(this);
        TipsDoubleButtonWindow::Ask(AcceptedAnswer::RefusalText(response), T("Retry"), T("Cancel"), [self] {
            if (ProfileWindow* w = self.Get()) w->OnClickSure();
        }, {});
        return;
    }
    tryTime = 0;
    waiting_.End();
    CareerCondom answer;
    // An answer that cannot be accepted ends here, before the charge, so cash, counters and the
    // cached career stay untouched.
    if (!AcceptedAnswer::Read(response, answer, "ProfileWindow: career reset", {{"data", AnswerField::Object}})) {
        TipsSingleButtonWindow::Tell(AcceptedAnswer::RefusalText(response), T("Continue"));
        return;
    }
    RankCache* cache = RankCache::Instance();
    // The price is the one the player confirmed, held before the answer.
    const int cost = cache->careerData ? cache->careerData->cost_cash : CData.cost_cash;
    UserData* user = UserData::GetInstance();
    {
        Grant grant("career reset");
        // The balance may have shrunk while the request was under way. It stops at zero: 30 held
        // against a price of 50 leaves 0, not -20.
        user->SetCash(std::max<int64_t>(0, user->GetCash() - cost), true);
        // The own card reads these counters rather than the answer, so without clearing them Init
        // would go on showing the old figures.
        for (const char* key : kCareerCounters) PlayerPrefs::SetInt(key, 0);
        PlayerPrefs::Save();
        grant.Commit();
    }
    // Replaced only after the cost was read from the old record, and before Init, which copies the
    // cache into CData and so refreshes the next price and the tabs.
    cache->careerData = std::make_shared<CareerData>(answer.data);
    Init();
    TipsSingleButtonWindow::Tell(T("Reset success!"), T("Continue"));
}

// ---------------------------------------------------------------- animations

engine::Routine ProfileWindow::EnterAnimatoion() {
    const float width = kSlideWidth;
    if (Bg) {
        Bg->SetAnchoredPosition({-width, Bg->anchoredPosition().y});
        engine::DOAnchorPosX(Bg, 0.0f, 0.25f)->SetEase(engine::Ease::InQuad);
    }
    canvasGroup->SetAlpha(0.0f);
    engine::DOFade(canvasGroup, 1.0f, 0.25f)->SetEase(engine::Ease::InQuad);
    // As long as both tweens, so the routine ends when the card is in place and opaque.
    co_await engine::WaitForSeconds(0.25f);
}

engine::Routine ProfileWindow::ExitAnimatoion() {
    const float width = kSlideWidth;
    if (Bg) engine::DOAnchorPosX(Bg, width, 0.3f)->SetEase(engine::Ease::OutQuad);
    // The fade starts 0.04 s into the slide and ends at 0.24 s. The last wait brings the total to
    // 0.30 s, the length of the slide, so the window is not finished off while still moving.
    co_await engine::WaitForSeconds(0.04f);
    engine::DOFade(canvasGroup, 0.0f, 0.2f)->SetEase(engine::Ease::Linear);
    co_await engine::WaitForSeconds(0.26f);
}

void ProfileWindow::OnDidExit() {
    BaseWindow::OnDidExit();
    IsOnHome = false;
    // Lets a cached window react to the shop page again on its next showing.
    gotoShop = false;
}
