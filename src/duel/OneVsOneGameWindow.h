#pragma once
// The in-match HUD of the duel against a recorded opponent (window OneVsOneGame = 46, normal layer): the
// opponent's card, the set label and score, the shot-clock bar and its warning, the turn, wind and score
// banners, the set result with its trophies and flying cups, the shoot-off countdown and the crosshair, a
// pause button that offers to leave. It paces the match: the turn banner's end sends "Msg_TurnAnimOver",
// the wind banner's "Msg_WindAnimOver", every score pop-up (or the set result after a set's last arrow)
// "Msg_CameraGoBack" with the side the camera returns to, and the shoot-off countdown "Msg_Ready". Once the
// match is decided it ends it (OnSHowFinalRes): the pending result, the reward, the counters, and the result
// screen FinalRes over the background.
//
// Messages handled while shown: "Msg_ShowTurnAnim"(seat), "Msg_ShowWindAnim", "Msg_StartCount",
// "Msg_Shoot", "Msg_StopCount", "Msg_ScreenBlink"(bool), "Msg_AimPos", "Msg_DisableAim",
// "Msg_ScoreChange", "Msg_ShowScoreAnim", "Msg_SetChange", "Msg_ShowShootOffAnim", and for the emoji
// exchange "Msg_SendEmoji"(EmojiEnum), "Msg_EmojiPanelCLosed", "Msg_InOpration"(bool). Sent:
// "Msg_GameUIEnter" (fully in), "Msg_TurnAnimOver", "Msg_WindAnimOver", "Msg_CameraGoBack", "Msg_Ready",
// "PLAY_EFFECT", and when leaving "Msg_UploadeLose" and "CLOSE_ONEVSONE".
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SkeletonAnimation.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "duel/ChallengeRecords.h"
#include "duel/EmojiEnum.h"
#include "shell/BaseWindow.h"
#include "shell/funmsg.h"

class Emoji;

class OneVsOneGameWindow : public BaseWindow {
public:
    // Seconds of the turn banner's and the set result's clips (their ends are the clips' events).
    static constexpr float kTurnClip = 1.6f;
    static constexpr float kSetResultClip = 2.0f;

    engine::RectTransform* setBg = nullptr;
    engine::Image* oppHead = nullptr;
    engine::Image* oppframe = nullptr;
    engine::Text* oppName = nullptr;
    engine::GameObject* oppturn = nullptr;
    // A second marker of the opponent's turn on the set panel (not every HUD has one).
    engine::GameObject* set_red = nullptr;
    engine::Text* setNum = nullptr;
    engine::Text* setScoreNum = nullptr;
    // Whose side the left of the panel is, and the countdown's title.
    engine::Text* selfSide = nullptr;
    engine::Text* shootOffTitle = nullptr;
    engine::Image* progress = nullptr;
    engine::GameObject* pause = nullptr;
    engine::GameObject* windAnimObj = nullptr;
    engine::RectTransform* windAnimTrans = nullptr;
    engine::RectTransform* windAnimArrowTrans = nullptr;
    engine::Text* windText = nullptr;
    engine::Text* windLose = nullptr;
    engine::GameObject* scoreAnimObj = nullptr;
    engine::RectTransform* scoreAnimTrans = nullptr;
    engine::Image* scoreImg = nullptr;
    engine::GameObject* scoreBot = nullptr;
    // Under the score pop-up: the own arrow struck the opponent's face and was scored from the own face.
    engine::Text* otherFaceTip = nullptr;
    // The turn banner: who shoots, the set and arrow, and the red marker of the opponent's turn.
    engine::GameObject* turnAnim = nullptr;
    engine::Text* turnTxt = nullptr;
    engine::Text* startSetNum = nullptr;
    engine::GameObject* start_red = nullptr;
    // The set-result banner.
    engine::GameObject* setResult = nullptr;
    engine::Text* setResSetNum = nullptr;
    engine::Text* setResDesc = nullptr;
    engine::Text* setResScoreNumSelf = nullptr;
    engine::Text* setResScoreNumOpp = nullptr;
    engine::GameObject* round_red = nullptr;
    // Per set and side, the won and the not-won trophy slot.
    std::array<engine::GameObject*, 3> selfTrophies{};
    std::array<engine::GameObject*, 3> selfNoTrophies{};
    std::array<engine::GameObject*, 3> oppTrophies{};
    std::array<engine::GameObject*, 3> oppNoTrophies{};
    engine::RectTransform* selfCupTrans = nullptr;
    engine::RectTransform* oppCupTrans = nullptr;
    engine::Image* shootOffBg = nullptr;
    engine::Text* shootOffTime = nullptr;
    engine::Image* warnImg = nullptr;
    engine::RectTransform* zhunxing = nullptr;
    engine::SkeletonAnimation* zhunxingAnim = nullptr;
    engine::Color txtblue{0.25f, 0.65f, 1.0f, 1.0f};
    engine::Color txtred{1.0f, 0.3f, 0.3f, 1.0f};
    engine::Animator* anim = nullptr;
    std::shared_ptr<engine::Sequence> warnSeq;

    // The emoji exchange: both bubbles, the button that opens the picker, what each side showed last and
    // when (real seconds since start-up), and whether the opponent archer is drawing or has just shot.
    static constexpr float kAnswerGate = 20.0f;
    Emoji* selfEmoji = nullptr;
    Emoji* oppEmoji = nullptr;
    engine::GameObject* BtnEmoji = nullptr;
    EmojiEnum selfLastEmoji = EmojiEnum::Angry;
    EmojiEnum oppLastEmoji = EmojiEnum::Angry;
    float selfEmojiTime = 0.0f;
    float OppEmojiTime = 0.0f;
    bool inOp = false;
    // The exchange's draws: whole numbers from [min, max) and seconds from [min, max]; the engine's generator
    // unless a test injects them.
    std::function<int(int min, int maxExclusive)> emojiWhole;
    std::function<float(float min, float max)> emojiSeconds;
    // The opponent's answer and spontaneous emoji started so far (for tests and the trace).
    int answersStarted = 0;
    int spontaneousStarted = 0;

    // The pause button: the tip that offers to leave.
    virtual void OnClickPause();
    // The emoji button: the picker.
    void OnClickEmoji();
    // The opponent's spontaneous emoji (after any release or a clock that ran out): 30 in 100.
    virtual void SendEmoji();
    // X hits of the local player count in the player's statistics.
    virtual bool CountsX() const { return true; }
    // Animation events of the turn banner's and the set result's clips.
    void OnTurnAnimOver();
    void OnSetResAnimOver();
    // The pause tip's leave button: the match is given up and the lobby opens on Home.
    void Quit();

    // The end of a decided match: the pending result, then its handling.
    virtual void OnSHowFinalRes();
    void OnUploadRes();
    void OnUploadFail();
    // What the result settles, saved as one grant before the result screen shows it: the pending result
    // cleared and, for a win, the arena's prize, the master chest's win count and the won chest in its slot.
    static void GrantResult(bool won, const PvpRewardData& reward);

    // The clip controller of the window's animator: "showTurn" and "showSetResult" each play their clip.
    static std::shared_ptr<engine::RuntimeAnimatorController> BannerController();
    // The HUD's layout into `w` on `root`; `withOpponent` adds the opponent's card on the top panel and the
    // emoji button and bubbles (the recorded-opponent duel's own).
    static void BuildHud(OneVsOneGameWindow* w, engine::GameObject* root, bool withOpponent);

    void Start() override;
    void Update() override;
    bool OnAnimationEvent(const std::string& functionName, const engine::AnimationEvent& event) override;

protected:
    // Sound effects and the end's sound.
    static void PlayEffect(const std::string& clip);
    // The listeners every duel HUD has (all but the emoji exchange's).
    void RegisterDuelEvents();
    // The opponent's arrow (category id) whose resistance the wind banner shows on the opponent's turn, and
    // the banner's wind format for that turn.
    virtual int OppArrowId();
    virtual const char* OppWindFormat() const { return "  <color=#09FF6E>{0:F1}</color>"; }
    // The clock bar turns red in the last seconds.
    virtual bool ClockTurnsRed() const { return true; }

    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    engine::Routine ExitAnimatoion() override;
    void OnBack() override;

    // The player's emoji from the picker; the recorded opponent may answer it.
    virtual void OnSendEmoji(EmojiEnum e);
    void ShowOppEmoji(EmojiEnum e, const char* how);
    // Which side the camera goes back to after this shot.
    void SendCameraBack();

private:
    void ShowTurnAnim(int seat);
    void OnEmojiPanelClosed(const MsgData& data);
    void OnInOpration(bool on);
    engine::Routine AnswerRoutine();
    engine::Routine SpontaneousRoutine();
    int Whole(int min, int maxExclusive) const;
    float Seconds(float min, float max) const;
    void ShowWindAnim(const MsgData& data);
    void OnStartCount(const MsgData& data);
    void OnShoot(const MsgData& data);
    void WarnAnim(bool on);
    void OnAimPos(const MsgData& data);
    void OnDisableAim(const MsgData& data);
    void OnScoreChange(const MsgData& data);
    void ShowScoreAnim(const MsgData& data);
    void OnSetChange(const MsgData& data);
    void ShowShootOffAnim(const MsgData& data);
    void ShowSetResult();
    void FlyCups();
    void StopWarning();
    // The last arrow of a set (or of the shoot-off) has just been shown.
    bool LastArrowOfSet() const;
};
