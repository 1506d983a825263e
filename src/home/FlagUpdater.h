#pragma once
// A flag widget: the image beside it shows the player's nation (UserData) by the flag code rules, before
// its first frame and on every "Msg_NationUpdate" from its creation to its destruction.
#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "shell/Subscriptions.h"
#include "shell/funmsg.h"

class FlagUpdater : public engine::MonoBehaviour, public Subscriptions {
public:
    void Awake() override;
    void Start() override;
    void Show();

private:
    void OnNationUpdate(const MsgData&);

    engine::Image* image_ = nullptr;
};
