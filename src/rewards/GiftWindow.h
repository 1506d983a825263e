#pragma once
// The Inbox page of Home (page 0): the mails of the inbox data in their order, one InboxCell row each,
// with claim-all (every attachment in one "email/receive") and delete-all (every mail without an
// attachment, "email/delete", after a confirmation). Both change the device only on an accepted answer:
// claim-all grants exactly the mails it sent that still hold their attachment, delete-all removes only
// the mails the server removed. Each showing asks for the list ("Msg_RequestInboxInfo", while logged in)
// and waits in its loading look; leaving it sends "Msg_UploadReadEmail".
//
// Listens while it lives: "Msg_RequestInboxInfoComplete" (boxed flag), "Msg_EmailDelete" (id),
// "Msg_EmailReward" (id). Sends "Msg_UpdateInboxDot" whenever the unread count may have changed.
#include <memory>
#include <string>
#include <vector>

#include "data/RewardData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "net/NetResponse.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"

class InboxCell;

class GiftWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    static constexpr float kRequestWaitSeconds = 20.0f;
    // Rows made per frame while the list is built, so a long inbox never stalls a frame.
    static constexpr int kRowsPerFrame = 12;

    std::vector<std::string> deleteIds;
    std::vector<std::string> rewardIds;
    std::vector<InboxCell*> cells;
    std::vector<RewardData> rewards;
    engine::RectTransform* root = nullptr;
    engine::GameObject* waiting = nullptr;
    engine::GameObject* empty = nullptr;
    engine::GameObject* btnGetAll = nullptr;
    engine::GameObject* btnDeleteAll = nullptr;

    static void Build(engine::GameObject* page);

    void OnGetInboxInfo(bool success);
    void OnClickGetAll();
    void OnClickDeleteAll();
    void SureDeleteAll();
    // Rows still to be made.
    bool Building() const { return building_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RequestList();
    void ClearRows();
    engine::Routine BuildRows(int token);
    void LayRows();
    void OnGetallRewards(const std::vector<std::string>& sent, const NetResponse& response);
    void OnDeleteAllEmails(const std::vector<std::string>& sent, const NetResponse& response);
    void OnDeleteEmail(std::string id);
    void OnGetRewqardEmail(std::string id);

    WaitingHold hold_;
    int buildToken_ = 0;
    bool building_ = false;
};
