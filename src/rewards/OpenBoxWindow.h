#pragma once
// The chest opening (window OpenBox = 48): reveals an opened chest's coins (as a card of id 800), cash (as a
// card of id 900) and equipment cards, one per tap. It grants nothing: the caller has already added what
// the chest holds. The caller sets `box` and `rewardData` in the Show callback.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxReward.h"
#include "shell/BaseWindow.h"

class OpenBoxWindow : public BaseWindow {
public:
    // A BoxLevel value: the chest kind.
    int box = static_cast<int>(BoxLevel::Green);
    OpenBoxReward rewardData;

    // Chest pictures, index = box - 1.
    std::vector<std::shared_ptr<engine::Sprite>> boxSps;
    engine::Image* boxImg = nullptr;
    engine::GameObject* highlight = nullptr;
    engine::Text* cardTxt = nullptr;
    engine::Button* okBtn = nullptr;

    // The cards of this showing in reveal order, and how many are shown.
    const std::vector<OpenBoxOneCard>& Cards() const { return cards; }
    int Revealed() const { return revealed; }

    // Shows the next card.
    void OnClickTap();
    void OnClickOk();

protected:
    void OnEnter() override;
    void OnDidEnter() override;
    void OnExit() override;

private:
    void ShowCard();

    std::vector<OpenBoxOneCard> cards;
    int revealed = 0;
};
