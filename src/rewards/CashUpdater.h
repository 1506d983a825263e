#pragma once
// Keeps a cash label equal to the player's cash balance ("{0:N0}"), refreshed every frame, and rolls it to
// the balance on "Msg_CashStartChange" (the duration in seconds). While a roll runs the refresh gives way; a
// change sent with its show-now flag off ("Msg_CashUpdate" false) holds the old number for the roll to come.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "shell/NumberChange.h"
#include "shell/WrittenLabel.h"
#include "shell/Subscriptions.h"

class CashUpdater : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Text* cash = nullptr;
    NumberChange* change = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // "Msg_CashUpdate": true shows the new balance at once.
    void OnCashUpdate(bool now);
    void OnCashStartChange(float seconds);

private:
    void Refresh();

    // A balance that changed with its show-now flag off waits for the flying cashs to roll it in; if no
    // flight comes it shows after this long.
    static constexpr float kHoldSeconds = 3.0f;
    float held_ = -1.0f;  // seconds left of the hold; below 0: none
    // The balance the label was last written from.
    WrittenLabel<int64_t> shown_;
};
