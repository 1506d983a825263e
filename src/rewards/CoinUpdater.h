#pragma once
// Keeps a coin label equal to the player's coin balance ("{0:N0}"), refreshed every frame, and rolls it to
// the balance when the flying coins arrive ("Msg_CoinStartChange" with the duration in seconds). While a
// roll runs the refresh gives way to it; a change sent with its show-now flag off ("Msg_CoinUpdate" false)
// holds the old number for the roll to come.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "shell/NumberChange.h"
#include "shell/WrittenLabel.h"
#include "shell/Subscriptions.h"

class CoinUpdater : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Text* coin = nullptr;
    NumberChange* change = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    // "Msg_CoinUpdate": true shows the new balance at once.
    void OnCoinUpdate(bool now);
    void OnCoinStartChange(float seconds);

private:
    void Refresh();

    // A balance that changed with its show-now flag off waits for the flying coins to roll it in; if no
    // flight comes it shows after this long.
    static constexpr float kHoldSeconds = 3.0f;
    float held_ = -1.0f;  // seconds left of the hold; below 0: none
    // The balance the label was last written from.
    WrittenLabel<int64_t> shown_;
};
