#pragma once
// The career card (window Profile = 50): game id, name, avatar and frame, nation flag, the duel figures
// and the bow, arrow and sight of a career. The player's own card (IsSelf, opened by the top bar's avatar
// and by the own row of a board) reads the career from RankCache::careerData and the figures from this
// device's preferences; it also offers the rename, the avatar and frame choice (SelectHead), the nation
// choice (Flag), the challenge career (ChallengeRecord) and the paid career reset (ResetSure, then
// "career/reset"). Another player's card (a board row, through ProfileOpener) shows that player's career
// answer and row: figures, flag, equipment, avatar and frame.
//
// While shown it listens for "Msg_HomeShowPage", "Msg_NationUpdate", "Msg_HeadDownloaded" (picture id),
// "Msg_FBRequested" (social id) and "Msg_HeadFrameChange"; it sends "Msg_DownLoadHead" and "Msg_RequesteFB"
// for pictures and names it lacks. A reset is charged only on an accepted answer, as one grant with the
// career counters it clears.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "home/ProfileOpener.h"
#include "home/RankRecords.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/WaitingWindow.h"

class ProfileWindow;

// One equipment tab of the card: the item of its kind in the career shown, its name and two attributes
// with bars against a fixed full scale. ProfileBow, ProfileArrow and ProfileSight are its three kinds.
class ProfileEquip : public engine::MonoBehaviour {
public:
    enum class Kind { Bow, Arrow, Sight };
    // The row of the level table shown: its id, category and the two attributes (0 when unused).
    struct Row {
        int id = 0;
        int cate_id = 0;
        double attr1 = 0;
        double attr2 = 0;
    };

    engine::Text* equipName = nullptr;
    engine::Text* attr1Value = nullptr;
    engine::Text* attr2Value = nullptr;
    engine::Image* progressBar1 = nullptr;
    engine::Image* progressBar2 = nullptr;
    ProfileWindow* pWindow = nullptr;
    Row levelData;
    bool inited = false;

    Kind kind() const { return kind_; }
    // The row of the level table for a row id of this kind (a missing id gives the first level of the
    // kind's first item) and the full scales of its bars (0: the bar is unused).
    static Row RowOf(Kind kind, int rowId);
    static double FullScale(Kind kind, int attribute);

    void Init();
    void Start() override;
    void OnEnable() override;

protected:
    explicit ProfileEquip(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

class ProfileBow : public ProfileEquip {
public:
    ProfileBow() : ProfileEquip(Kind::Bow) {}
};
class ProfileArrow : public ProfileEquip {
public:
    ProfileArrow() : ProfileEquip(Kind::Arrow) {}
};
class ProfileSight : public ProfileEquip {
public:
    ProfileSight() : ProfileEquip(Kind::Sight) {}
};

class ProfileWindow : public BaseWindow {
public:
    static constexpr int kSilentResends = 2;

    bool IsSelf = true;
    bool ShowChallenge = true;
    std::string uuid;
    CareerData CData;
    RankCellData RData;
    int tryTime = 0;
    bool gotoShop = false;
    static inline bool IsOnHome = false;
    bool wechat = false;

    engine::RectTransform* Bg = nullptr;
    engine::GameObject* CareerPanel = nullptr;
    engine::GameObject* EquipPanel = nullptr;
    engine::Toggle* careerToogle = nullptr;
    engine::Text* idTxt = nullptr;
    engine::Text* myName = nullptr;
    engine::Text* recordTxt = nullptr;
    engine::Text* rateTxt = nullptr;
    engine::Text* tenPointTxt = nullptr;
    engine::Text* bestShootOffTxt = nullptr;
    engine::Text* twoRoundWonTxt = nullptr;
    engine::Text* weekWinTxt = nullptr;
    engine::Image* head = nullptr;
    engine::Image* headFrame = nullptr;
    engine::Image* flag = nullptr;
    engine::Image* bowImg = nullptr;
    engine::Image* arrowImg = nullptr;
    engine::Image* sightImg = nullptr;
    engine::Button* resetBtn = nullptr;
    engine::Button* challengeBtn = nullptr;
    engine::GameObject* editPen = nullptr;
    engine::GameObject* nameChangePopup = nullptr;
    engine::InputField* NameInputField = nullptr;

    // How every opener shows the card (registered as ProfileOpener::Open).
    static void Open(const ProfileRequest& request);

    // "2 / 3" and "66.66667%" of wins and plays; no plays give "0%".
    static std::string RecordText(int wins, int plays);
    static std::string RateText(int wins, int plays);
    // "icon/" and the item id of an equipment id (a level row id gives its item's three digits).
    static std::string IconPath(int equipId);

    void Init();
    void OnNationChange(const MsgData&);
    void OnNameChange();
    void OnHeadChange();
    void OnHeadDownloaded(std::string id);
    void OnFBRequested(std::string id);
    void OnHeadFrameChange(const MsgData&);
    void OnShowShop(HomePageEnum page);
    void OnCareerChange(bool on);

    void OnClickClose();
    void OnClickChangeHead();
    void OnClickFlag();
    void OnClickChallengeRecord();
    void OnClickReset();
    void OnClickSure();
    void NameChangeClick();
    void NameChangeOKClick();

    void Start() override;
    void Update() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;
    void OnBack() override;

private:
    void SendReset();
    void OnResetCareerInfo(const NetResponse& response);
    // The sprite the flag shows: the preference on the own card, the player's nation on another's.
    std::string FlagSprite() const;
    void ShowBuiltInHead(int id);
    void ShowTexture(const std::shared_ptr<engine::Texture2D>& texture);
    void DownloadHead(const std::string& id, const std::string& url);

    WaitingHold waiting_;
    std::string shownFlag_;
};
