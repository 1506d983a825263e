#pragma once
// The in-match HUD of the LAN duel (window WifiGame = 77): the recorded-opponent duel's HUD with both
// players' LAN cards sliding in from the sides, the turn decided by the seat this phone holds, the
// opponent's gear from its card, no red clock bar and no X statistics. Emoji go to the other phone through
// the host ("/game/emoji", again after 1 s while the window lives) and come back through the heartbeat
// ("Msg_SendEmojiOpp"); nothing answers by itself. Leaving sends "Msg_QuitRoom", which dismisses the room.
//
// At the end of the match the HUD asks the host once a second whether the result is settled
// ("/game/isFinished", behind Waiting for at most kResultWaitSeconds, then the result comes without the
// settlement), takes the balance the settlement gave and opens the LAN result window (WifiOver = 78).
#include <cstdint>

#include "duel/OneVsOneGameWindow.h"
#include "engine/ui/RectTransform.h"
#include "lan/LanRecords.h"
#include "net/NetResponse.h"
#include "shell/WaitingWindow.h"

class WifiPlayerInfoComponent;

class WifiGameWindow : public OneVsOneGameWindow {
public:
    static constexpr float kResultWaitSeconds = 12.0f;
    static constexpr int kResultFailures = 3;

    WifiPlayerInfoComponent* selfComp = nullptr;
    WifiPlayerInfoComponent* oppComp = nullptr;
    engine::RectTransform* selfBg = nullptr;
    engine::RectTransform* oppBg = nullptr;
    bool isDestroy = false;
    int32_t resultFailNum = 0;

    void OnClickPause() override;
    void OnSHowFinalRes() override;
    void SendEmoji() override {}
    bool CountsX() const override { return false; }
    void Update() override;
    void OnDestroy() override;

    void RequestResult();
    void OnRequestRes(NetResponse r);
    void RequestSendEmoji(EmojiEnum e);
    void OppEmoji(EmojiEnum e);
    // The balance a finished result may set: the own card's, only when the game server settled it and it
    // moved by the stake the way the match went; none otherwise.
    static std::optional<int64_t> SettledBalance(const GameOverData& result, int64_t current, int32_t bet,
                                                 int ownSets, int oppSets);
    bool AskingResult() const { return askingResult_; }

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnSendEmoji(EmojiEnum e) override;
    int OppArrowId() override;

private:
    void ShowFinal();
    bool askingResult_ = false;
    bool shown_ = false;
    WaitingHold waiting_;
};
