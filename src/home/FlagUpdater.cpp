/*
 * Keeps an image on the flag of the player's nation, loading it again at start and at each nation
 * message.
 */
#include "home/FlagUpdater.h"

#include "data/UserData.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "home/FlagWindow.h"
#include "shell/MessageDefine.h"

void FlagUpdater::Awake() {
    // Fetched before the subscription, because a message may call Show ahead of Start.
    image_ = GetComponent<engine::Image>();
    Listen(MessageDefine::Msg_NationUpdate, &FlagUpdater::OnNationUpdate);
}

void FlagUpdater::Start() {
    Show();
}

void FlagUpdater::OnNationUpdate(const MsgData&) {
    Show();
}

void FlagUpdater::Show() {
    if (!image_) return;
    auto sprite = engine::Resources::Load<engine::Sprite>(
        "game_flag/" + FlagWindow::FlagPictureName(UserData::GetInstance()->GetNation()));
    // A nation without a picture of its own gets the "AC" flag.
    if (!sprite) sprite = engine::Resources::Load<engine::Sprite>("game_flag/AC");
    image_->SetSprite(sprite);
}
