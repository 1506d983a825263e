#pragma once
// An arena card of the home screen's Match page: the arena's fee, prize, name, the card counts its chests
// hold and the ladder bonus, on a picture face and a reward face that all cards flip together. Its buttons:
// the duel (the paid entry: "Msg_ClickEntryCell" with the arena, whose fee the Match page checks), the LAN
// room browser for the arena, and on arenas 1 and 2 a free join after a rewarded video.
//
// Listens from creation to destruction: "Msg_RewardStateChange" (the face flip, every card at once) and the
// language change. Sends "Msg_ClickEntryCell", "Msg_RewardStateChange", "Msg_ReLogin". Writes the
// preference "ONEVSONEPRIZE" (the prize of the arena last entered with the duel button).
#include <memory>
#include <string>
#include <vector>

#include "data/EntryData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Hook.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"
#include "shell/funmsg.h"

class BaseWindow;

class SingleEntry : public engine::MonoBehaviour, public Subscriptions {
public:
    // The reward face is wanted (shared by every card).
    static inline bool showReward = false;
    // A card's rewarded video was asked for; while set the cards ignore clicks. The platform bridge clears
    // it on every video show, hide, failure and end.
    static inline bool clickedVideo = false;
    // The first card that reached its first frame; the advertising wrapper pays it.
    static inline engine::Handle<SingleEntry> me;

    // What the Match page registers: the free entry of arena 1 or 2 after a watched video (with the card's
    // row, for a player without the arena list), and the pager page to restore.
    static inline engine::Hook<void(int arena, const EntryData* card)> FreeEntry;
    static inline engine::Hook<void(int index)> SetPagerPage;
    // What the match screen registers to take FreeMatch from the Show callback of an entry.
    static inline engine::Hook<void(BaseWindow* match, bool free)> SetFreeMatch;

    // Builds an arena card on `card`: its component, the front (the arena, its fee and prize, the duel,
    // video, LAN and rewards buttons) and the rewards face behind it. The Match page lays the cards out.
    static SingleEntry* BuildCard(engine::RectTransform* card, int arena);

    // The arena row the card shows.
    EntryData data;

    engine::Text* Fee = nullptr;
    engine::Text* Prize = nullptr;
    engine::Text* arenaName = nullptr;
    engine::Text* videoTxt = nullptr;
    engine::Text* ladderBuff = nullptr;
    std::vector<engine::Text*> rewardTxt;
    engine::Button* self = nullptr;
    engine::Button* video = nullptr;
    engine::Image* entryImg = nullptr;
    engine::Image* sceneImg = nullptr;
    std::shared_ptr<engine::Sprite> oldTex;
    std::shared_ptr<engine::Sprite> newTex;
    engine::CanvasGroup* imgBg = nullptr;
    engine::CanvasGroup* rewardBg = nullptr;

    bool HasData() const { return hasData_; }

    void Init(const EntryData& entry);
    void OnLocalized();

    void OnClickSelf();
    void OnClickWIFI();
    void OnClickVideo();
    void OnClickBtnReward();
    void OnClickBtnBack();
    void OnClickLogin();

    // A finished video of arena 1 or 2: enter that arena without the fee.
    void OnVideoSuccessSingleEntryOnClickVideo1();
    void OnVideoSuccessSingleEntryOnClickVideo2();

    // "HH:MM:SS" of whole seconds.
    static std::string CoolDownLabel(int seconds);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRewardStateChange(const MsgData&);
    void ShowLadderLine();
    void ShowFreeJoin();
    engine::Routine WaitForVideo();
    engine::Routine FlipFaces();

    bool hasData_ = false;
};
