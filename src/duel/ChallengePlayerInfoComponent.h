#pragma once
// The challenger's card in a friend challenge (the player whose shared match is replayed): name and avatar
// from opp_info of the challenger's record (OneVsOneGameConfig::oppRecordData). A head number shows the
// built-in head "head/head_" + number; without one, no social id shows "head/head_1", a cached picture of
// the id shows that, anything else asks the picture pool for the social profile picture. A social name that
// arrives for the id replaces the name, also in the record.
//
// Listens (from creation to destruction): "Msg_HeadDownloaded" and "Msg_FBRequested" (string id).
// Sends "Msg_DownLoadHead" (TextureDownloadUnit). Refreshes before its first frame and on every enable.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"

class ChallengePlayerInfoComponent : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Text* myName = nullptr;
    engine::Image* head = nullptr;
    bool inited = false;

    // A card (avatar, name) centred at `at` under `parent`, for the screens' templates.
    static ChallengePlayerInfoComponent* Build(engine::Transform* parent, const engine::Vector2& at,
                                               float avatarSize = 200.0f);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Refresh();

private:
    void OnHeadDownloaded(std::string id);
    void OnFBRequested(std::string id);
};
