#pragma once
// An arena chooser for the duel against a recorded opponent (window SelectEntry; nothing in the game opens
// it, the home screen's Match page chooses arenas): a carousel of arena cards, filled from the arena list
// set before it shows (or asked for with "match/info"). A card's "Msg_ClickEntryCell" (boxed 1-based arena
// number) picks the arena: the match state takes it and, when the coins cover its fee, the matchmaking
// window opens; short of the fee the player is sent to the coin shop as the Match page does. A pick outside
// the list is ignored, and after a pick further picks wait until the window resumes.
//
// Messages handled while shown: "Msg_ClickEntryCell"(int). Sent: "Msg_ReLogin" (OnClickLogin).
#include <memory>

#include "duel/DuelRecords.h"
#include "duel/EntryView.h"
#include "engine/ui/RectTransform.h"
#include "net/NetResponse.h"
#include "shell/BaseWindow.h"
#include "shell/WaitingWindow.h"

class SelectEntryWindow : public BaseWindow {
public:
    static constexpr int kSilentRetries = 2;

    engine::RectTransform* BtnBack = nullptr;
    EntryView* view = nullptr;
    int tryTime = 0;
    bool enter = false;
    EntryCondom entryData;

    void OnClickBack();
    void OnClickEntryCell(int arena);
    void RequestEntryInfo();
    void OnEntryInfo(NetResponse response);
    void OnClickLogin();

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnResume() override;
    engine::Routine ExitAnimatoion() override;
    void OnBack() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
};
