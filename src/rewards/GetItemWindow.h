#pragma once
// One equipment item already granted, shown as a pop-up (window GetItem = 25): its picture, name and count on
// its quality's background. The caller sets `reward` in the Show callback; a level row id (10105) shows
// its category (101). It closes itself `limite` seconds after its entry or at the first tap after the entry,
// whichever comes first, stays cached, and after every closing sends "Msg_RewardAnimOver" once, on which
// the caller goes on. Sends "PLAY_EFFECT" ("wheel_get_eq") on entering. The back key does nothing.
#include "data/RewardData.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class GetItemWindow : public BaseWindow {
public:
    float limite = 3.0f;
    engine::RectTransform* rotateBg = nullptr;
    engine::Image* bg = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Text* numTxt = nullptr;
    engine::GameObject* effect = nullptr;
    engine::GameObject* green = nullptr;
    engine::GameObject* blue = nullptr;
    engine::GameObject* yellow = nullptr;
    engine::GameObject* red = nullptr;
    bool enterOver = false;
    bool clickBg = false;
    RewardData reward;

    // Shows the pop-up of that item (already granted), loaded at once.
    static void Pop(const RewardData& item);

    // The category an item id names: its first three digits from 1000 on.
    static int CategoryKey(int itemId);

    void OnClickBg();

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnDidExit() override;

private:
    engine::Routine AutoClose();
    void CloseSelf();
};
