#pragma once
// One row of a rank board (RankCell) or of a ladder group (LadderCell): place, name, avatar with its frame,
// nation flag and the coins won in the week; a tap opens that player's profile. The list that builds the
// row gives it its record before its first frame and later records through Refresh.
//
// Pictures and social names are fetched in the background: the row sends "Msg_DownLoadHead" (a
// TextureDownloadUnit) and, on the ladder, "Msg_RequesteFB" (the social id), and listens for
// "Msg_HeadDownloaded", "Msg_FBRequested" and "Msg_HeadFrameChange" from its first frame until it is
// destroyed. Nothing is asked for an empty id. Every frame the row's alpha is 0 while it lies wholly
// outside the list's viewport.
//
// The row may write two fields of its record: "TW" becomes "TPE", and on the player's own row `head_id`
// takes the chosen avatar when a picture arrives.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/ProfileOpener.h"
#include "home/RankRecords.h"
#include "net/NetResponse.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"

class RankCell : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Image* head = nullptr;
    engine::Image* flag = nullptr;
    engine::Image* headFrame = nullptr;
    engine::Text* playerName = nullptr;
    engine::Text* coin = nullptr;
    engine::Text* rank = nullptr;
    std::string uuid;
    bool wechat = false;
    bool started = false;
    engine::RectTransform* pTransform = nullptr;
    engine::RectTransform* viewport = nullptr;
    engine::RectTransform* myTransform = nullptr;
    engine::CanvasGroup* canvas = nullptr;

    const std::shared_ptr<RankCellData>& data() const { return data_; }
    void SetData(std::shared_ptr<RankCellData> record) { data_ = std::move(record); }
    void Refresh(std::shared_ptr<RankCellData> record);

    void Init();
    void OnLocalize();
    void OnHeadDownloaded(std::string id);
    void OnFBRequested(std::string id);
    void OnHeadFrameChange(const MsgData&);
    void OnLoadFlag(std::shared_ptr<engine::Sprite> sprite);
    void OnClickSelf();
    void OnGetCareerInfo(const NetResponse& response);
    bool IsItemOutOfUpper() const;
    bool IsItemOutOfBottom() const;

    // The flag resource of a nation code for the system language ("TPE" shows as "TW" outside Chinese).
    static std::string FlagPath(const std::string& country);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // The ladder row's own name rule and reward chest.
    virtual void DrawName();
    virtual void DrawExtra() {}
    // The WeChat fallback picture (the ladder tints it white).
    virtual void ShowWeChatFallback();
    void ShowPicture(const std::shared_ptr<engine::Texture2D>& texture);
    void ShowBuiltIn(const std::string& path);
    bool IsOwnRow() const;

    std::shared_ptr<RankCellData> data_;
    WaitingHold waiting_;
    bool redraw_ = false;
};

class LadderCell : public RankCell {
public:
    engine::Image* boxImg = nullptr;

    void OnClickBox();

protected:
    void DrawName() override;
    void DrawExtra() override;
    void ShowWeChatFallback() override;
};
