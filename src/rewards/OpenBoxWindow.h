#pragma once
// The chest opening (window OpenBox = 48): lands one opened chest and reveals what it held card by card —
// the coins (a card of id 800), then the cash (id 900), then each equipment card — each as a big card in the
// middle, and ends by dealing every card's small copy into a summary grid with an OK button.
//
// It grants nothing: the caller has already added what the chest holds (ChestGrant), and the big cards work
// out the balances from before by subtracting their amount. The caller sets `box` (a BoxLevel) and
// `rewardData` in the Show callback; the window reads both before its first frame.
//
// A tap (the chest, its shadow or anywhere on the backdrop) first cancels the pending 4 s auto-advance, then
// sends "Msg_CardFlyAway" and shows the next card; after the last card it starts the summary; during the
// summary it does nothing. The back key taps until the summary has started, then works as OK once OK shows.
// Sends "PLAY_EFFECT" at landing ("box_down_high" for box 5 and above 6, else "box_out") and "PLAY_LobbyBGM"
// after closing. An empty reward shows the summary's OK at once; a `box` outside 1..11 shows as Green; a
// card of an id the item table lacks is shown as it is (the grant helper keeps such cards out).
#include <deque>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxCard.h"
#include "rewards/OpenBoxReward.h"
#include "shell/BaseWindow.h"

class OpenBoxWindow : public BaseWindow {
public:
    // A BoxLevel value: the chest kind.
    int box = static_cast<int>(BoxLevel::Green);
    OpenBoxReward rewardData;

    std::deque<OpenBoxOneCard> datas;
    std::vector<OpenBoxCard*> cards;
    std::vector<engine::GameObject*> posTemp;
    OpenBoxOneCard currentData;
    engine::GameObject* currentShowObj = nullptr;
    int totalReward = 0;
    bool firstTouch = true;
    bool allOver = false;
    bool isShowing = false;

    float shadowPos3 = 239.0f;
    float getPos3 = 61.0f;
    float addPos = 140.0f;

    engine::GameObject* lowLight = nullptr;
    engine::GameObject* highLight = nullptr;
    // The anchor of the chest, its lights and the counter (a next chest drops in on it).
    engine::RectTransform* chestRoot = nullptr;
    engine::RectTransform* showRoot = nullptr;
    engine::RectTransform* cardRoot = nullptr;
    engine::GameObject* Bg = nullptr;
    engine::Image* boxImg = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::GameObject* cardNumObj = nullptr;
    engine::Text* cardNum = nullptr;
    engine::GameObject* parOpen = nullptr;
    engine::GameObject* parSmoke = nullptr;
    engine::Button* shadow = nullptr;
    engine::RectTransform* Gettxt = nullptr;
    engine::GameObject* Ok = nullptr;
    engine::GameObject* openTxt = nullptr;
    engine::Button* bgTrigger = nullptr;
    // Chest pictures closed and open, index = box - 1.
    std::vector<std::shared_ptr<engine::Sprite>> boxSps;
    std::vector<std::shared_ptr<engine::Sprite>> boxSpOpen;

    // How many cards have been taken from the queue.
    int Revealed() const { return totalReward - static_cast<int>(datas.size()); }

    virtual void OnClickBox();
    void OnClickOK();
    void ShowAll();
    virtual void EnterEvent();
    // For a template that forwards its coin burst: the counters of the card on show start counting.
    void OnFirstArrive(const MsgData& payload);
    void OnAllArrive(const MsgData&) {}

    // The summary always on the raised positions (the five-chest reveal), else only above three cards.
    bool raisedSummary = false;

    // The layout both chest reveals share.
    static void BuildTemplate(OpenBoxWindow* w, engine::GameObject* root);

    // Seconds a card stays before the next one comes by itself.
    static constexpr float kAutoAdvance = 4.0f;
    // Seconds between two cards dealt into the summary.
    static constexpr float kDeal = 0.4f;

protected:
    void OnEnter() override;
    void OnDidEnter() override;
    void OnPause() override;
    void OnResume() override;
    void OnExit() override;
    void OnDidExit() override;
    void OnBack() override;

protected:
    engine::Routine Summary();
    int Kind() const;

private:
    void ShowNext();
    engine::Routine AutoAdvance();
};
