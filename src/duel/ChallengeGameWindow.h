#pragma once
// The in-match HUD of the friend challenge (window ChallengeGame = 10, normal layer), opened by the
// challenge scene when its intro camera move ends. It is the duel HUD (OneVsOneGameWindow: clock bar, wind,
// turn and score banners, set number and score, set result, cups and trophies, shoot-off countdown,
// crosshair, warning) with these differences: no emoji; the two players' panels, with the local player's
// card and the challenger's (ChallengePlayerInfoComponent), slide in from the sides when it enters; the
// wind banner takes the challenger's resistance from the level-1 row of the record's arrow; the clock bar
// keeps its colour and X shots are not counted; the pause tip warns that leaving keeps no record.
//
// At the end of the match it uploads the challenge result (GetSelfUploadData as "data" of
// "upload/challenge/result", with the challenge id) under Waiting. Accepted: the scene closes, the music
// pauses and the result window ChallengeOver (11) opens over the background. A failed request offers Retry
// (the same result again) and Cancel; a refused answer shows its text with Continue. Cancel, Continue and
// leaving from the pause tip go home with nothing stored.
//
// Messages handled while shown: those of the duel HUD without the emoji exchange's. Sent: as the duel
// HUD, and "PLAY_EFFECT" "win" (also on a draw) or "fail" at the end.
#include "duel/OneVsOneGameWindow.h"
#include "engine/ui/RectTransform.h"
#include "net/NetResponse.h"
#include "shell/WaitingWindow.h"

class ChallengeGameWindow : public OneVsOneGameWindow {
public:
    // Seconds the upload may take before Waiting gives way to the failure tip.
    static constexpr float kUploadLimit = 20.0f;

    engine::RectTransform* selfBg = nullptr;
    engine::RectTransform* oppBg = nullptr;
    // Result uploads sent so far (a retry sends another).
    int uploadsSent = 0;

    void OnClickPause() override;
    void SendEmoji() override {}
    void OnSHowFinalRes() override;

protected:
    void RegisterWindowEvent() override { RegisterDuelEvents(); }
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    engine::Routine ExitAnimatoion() override;
    int OppArrowId() override;
    const char* OppWindFormat() const override { return " <color=#09FF6E>{0:F1}</color>"; }
    bool ClockTurnsRed() const override { return false; }
    bool CountsX() const override { return false; }

private:
    engine::Routine UploadNextFrame();
    void Upload();
    void OnUploadRes(NetResponse response);
    // The scene and the windows closed, and home through Loading.
    void OnCancel();

    WaitingHold waiting_;
};
