#pragma once
// One mail of the inbox (SingleEmail = 59): sender, title, dates, body, an optional link, and the
// attachment as reward cards with Claim, or Delete for a mail without one. Claim asks "email/receive" and,
// on an accepted answer only, grants the attachment and plays one pop-up per reward (each "Msg_RewardAnimOver"
// shows the next); Delete asks "email/delete" and on an accepted answer removes the mail and closes. A link
// of type 0 jumps inside the game ("shop", "contact_us", "lucky_wheel", "super_wheel"); type 1 opens an
// http or https address in the browser (any other address is refused with a log line).
//
// Sends "Msg_EmailReward" (id) after a claim, "Msg_HomeShowPage" (Shop) and "Msg_Jump2Wheel" (text) for the
// jump links. Every close destroys the window.
#include <string>

#include "data/RewardData.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"
#include "shell/funmsg.h"

class SingleEmailWindow : public BaseWindow {
public:
    static constexpr float kRequestWaitSeconds = 20.0f;

    engine::Text* sender = nullptr;
    engine::Text* title = nullptr;
    engine::Text* sendDate = nullptr;
    engine::Text* expireDate = nullptr;
    engine::Text* content = nullptr;
    engine::Text* link = nullptr;
    engine::Text* underline = nullptr;
    engine::GameObject* btnGet = nullptr;
    engine::GameObject* btnDelete = nullptr;
    engine::RectTransform* rewardRoot = nullptr;
    int rewardAnimProgress = 0;
    bool isRewarding = false;
    // The mail shown (a copy; the inbox keeps the record itself).
    EmailCellData EData;

    // Opens the mail of that id of the inbox.
    static void Open(const std::string& mailId);
    // How many "_" fit under a link as wide as `linkWidth` with one "_" `underscoreWidth` wide (at least 1).
    static int UnderlineCount(float linkWidth, float underscoreWidth);
    // A web address the browser may open: http or https only.
    static bool IsWebAddress(const std::string& url);

    void OnClickGet();
    void OnClickDelete();
    void OnClickLink();
    void OnClickClose();
    void RewardAnim(const MsgData& = {});

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnBack() override;

private:
    void Fill();
    void AdjustUnderline();
    void OnGetReward(const NetResponse& response);
    void OnDeleteEmail(const NetResponse& response);
    void Close();

    WaitingHold hold_;
};
