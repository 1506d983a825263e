#pragma once
// Last week's ladder result (window LadderCheckOut = 35), the first step of the pop-up chain on entering
// Home: the division reached with its bonus, avatar and frame, whether the player rose, stayed or dropped,
// the own place, and, when that place carries a chest, its contents and Claim ("ladder/receive").
//
// Claim is granted only on an accepted answer: the cash balance becomes the answer's current_cash, the
// coins and cards of the reward are added, the reward counts as claimed and the week as seen, and the chest
// reveal (OpenBox) opens over the window. A failed or refused claim changes nothing, offers Retry and
// leaves OK to close; the week is then not seen, so the check-out is offered again. A week without a chest
// counts as seen when the window starts. Sends "Msg_LadderClose" once it has closed; the back key does
// nothing.
#include <memory>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/RankRecords.h"
#include "net/NetResponse.h"
#include "rewards/OpenBoxReward.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class LadderPackPanel;

class LadderCheckOutWindow : public BaseWindow {
public:
    engine::Image* ladderIcon = nullptr;
    engine::Text* ladderName = nullptr;
    engine::Text* ladderIncome = nullptr;
    engine::Image* ladderHead = nullptr;
    engine::Image* ladderFrame = nullptr;
    engine::RectTransform* up = nullptr;
    engine::RectTransform* down = nullptr;
    engine::Text* ladderRank = nullptr;
    engine::GameObject* rankPanel = nullptr;
    LadderPackPanel* boxPanel = nullptr;
    engine::GameObject* btnRank = nullptr;
    engine::GameObject* btnBack = nullptr;
    engine::GameObject* btnClaim = nullptr;
    engine::GameObject* btnOK = nullptr;
    engine::RectTransform* bg = nullptr;
    engine::RectTransform* rankPos = nullptr;
    std::shared_ptr<RankLevelData> ladderData;

    // The preference that holds the week whose check-out was seen.
    static std::string SeenWeekKey();
    // The chest kind the reveal shows for a ladder chest of that quality (Green outside the table).
    static int RevealKind(int quality);

    void Init();
    void ArrowAnim();
    void OnClickLastRank();
    void OnClickBack();
    void OnClickClaim();
    void OnClickOK();
    void OnClaimResponse(const NetResponse& response);

    void Start() override;

protected:
    engine::Routine ExitAnimatoion() override;
    void OnDidExit() override;

private:
    static void MarkWeekSeen();
    OpenBoxReward GrantClaim(const OpenBoxData& claimed);
    void SetShown(engine::GameObject* go, bool on);

    int ownQuality_ = 0;
    WaitingHold waiting_;
};
