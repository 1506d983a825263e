#pragma once
// The result screen of a friend challenge (window ChallengeOver = 11, normal layer), opened by the
// challenge HUD over the background once the server accepted the challenge result. Both players' panels
// (the local player's card and the challenger's) slide in from the sides, the set points come up, the
// winner's mark plays "win_scale_anim" (or the draw mark scales in), and the bubble shows on a win or a draw.
//
// Back forgets the challenger's record and goes home through Loading. Share turns the run just played into a
// new challenge on the same range, target, distances and winds: the record goes up under Waiting, and an
// answer with a non-empty challenge id shares the link (challenge_deeplink, "&race_id=", the new id,
// "&user_id=", the player's id); anything else offers Cancel or Retry with the same record. Every press of
// Share uploads and shares again. Opening it lets a challenge link be taken again.
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class ChallengeOverWindow : public BaseWindow {
public:
    static constexpr float kUploadLimit = 20.0f;

    engine::RectTransform* selfBg = nullptr;
    engine::RectTransform* oppBg = nullptr;
    engine::Text* selfScore = nullptr;
    engine::Text* oppScore = nullptr;
    engine::GameObject* selfWin = nullptr;
    engine::GameObject* oppWin = nullptr;
    engine::RectTransform* draw = nullptr;
    engine::RectTransform* bubble = nullptr;
    engine::RectTransform* scoreBg = nullptr;
    engine::RectTransform* back = nullptr;
    // The final set points, taken before the first frame.
    int selfScoreValue = 0;
    int oppScoreValue = 0;

    void OnClickBack();
    void OnClickShare();
    void DOwinAnim();

    void Start() override;

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;

private:
    void UploadShareResult();
    void OnUploaded(NetResponse response);
    engine::Routine DoBubbleAnim();

    WaitingHold waiting_;
};
