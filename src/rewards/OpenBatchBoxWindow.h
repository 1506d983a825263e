#pragma once
// The five-chest reveal (window OpenBatchBox = 47): the chests of one purchase opened one after the other,
// each dropping in, opening (the first on a tap, the later ones by themselves 2 s after landing) and showing
// its cards as big cards (a coin card before each item that brings coins), then one summary of every card,
// equal items merged into one small card with the summed count.
//
// It grants nothing: the caller has granted the purchase and passes, in the Show callback, the chest kind
// `box`, the answer `rewardList`, the coin balance before the purchase `UserCoin` and `itemOrigin` (each
// item's experience before the purchase); both run up as the cards show, so every big card counts from the
// right value. An answer of more than five chests reveals them all; fewer still drop five chests, the
// missing ones empty; an answer without a card shows the summary's OK at once.
//
//   OpenBatchBoxWindow::Reveal(BoxLevel::Theam, answer.data, coinsBefore, origin);
#include <cstdint>
#include <map>
#include <vector>

#include "engine/ui/Text.h"
#include "rewards/OpenBoxWindow.h"

class OpenBatchBoxWindow : public OpenBoxWindow {
public:
    static inline int boxnum = 5;

    BatchBoxList rewardList;
    int64_t UserCoin = 0;
    std::map<int, int> itemOrigin;

    std::vector<int> singleBoxReward;
    std::vector<std::vector<OpenBoxOneCard>> batchDatas;
    std::map<int, OpenBoxCard*> merged;
    int curBox = 0;
    int curCard = 0;
    engine::Text* boxNumtxt = nullptr;

    static void Reveal(BoxLevel kind, const BatchBoxList& answer, int64_t coinsBefore, std::map<int, int> origin);

    // The chests presented: five, or every chest of a longer answer.
    int Chests() const;

    void OnClickBox() override;
    void EnterEvent() override;

    static constexpr float kAfterLastCard = 2.0f;
    static constexpr float kAutoOpen = 2.0f;
    static constexpr float kDrop = 0.4f;

protected:
    void OnEnter() override;
    void OnDidEnter() override;

private:
    void OpenChest();
    void ShowNextCard();
    void NextChest();
    void StartSummary();
    void Landed();
    engine::Routine AutoOpen();
    engine::Routine Advance(float seconds);
    engine::Routine DropIn();
};
