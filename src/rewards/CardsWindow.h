#pragma once
// The chest panel of Home's Match page (a component, no window id): the free chest, the master chest and the
// four chest slots (SingleSlot). Home builds it with CardsWindow::Build under its Match page.
//
// The free chest is ready when its count is above 0 (its card-clock countdown sets the count back to 1) and
// the device's own 6-hour timer (FreeChestTimer) allows it; the master chest opens after ten duel wins
// ("MULTIPLAYER_WIN_COUNT") while one is ready. Both open on the device from the resource answers
// "chestbox" and "masterchestbox": some cards are rewritten from the owned equipment (the free chest's
// first card is a bow the player owns; the master chest's first card is an owned item and the other two the
// next items of the other two kinds), everything is granted through ChestGrant and the reveal shows it.
// After an opening the next chest is ready at the card clock now plus the answer's reset_time, and the
// device's chest record is kept. A tap that opens nothing leaves the 6-hour timer alone.
//
// The panel asks for the chest data ("Msg_RequestBoxInfo", only while logged in) before its first frame and
// draws on "Msg_RequestBoxInfoComplete" true; false asks again 2 s later. It draws again whenever it is
// enabled after its first drawing.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "rewards/OpenBoxReward.h"
#include "rewards/RewardRecords.h"
#include "rewards/SingleSlot.h"
#include "shell/Subscriptions.h"
#include "shell/WaitingWindow.h"
#include "shell/WrittenLabel.h"

class CardsWindow : public engine::MonoBehaviour, public Subscriptions {
public:
    std::array<SingleSlot*, 4> slots{};
    engine::Image* freeBg = nullptr;
    engine::Image* masterBg = nullptr;
    engine::Image* freePack1 = nullptr;
    engine::Image* freePack2 = nullptr;
    engine::Image* masterPack1 = nullptr;
    engine::Image* masterPack2 = nullptr;
    engine::Text* freeTimeTxt = nullptr;
    engine::Text* masterTimeTxt = nullptr;
    engine::Text* masterProgressTxt = nullptr;
    engine::GameObject* masterProgressObj = nullptr;
    engine::Image* masterProgress = nullptr;
    engine::Button* freeBtn = nullptr;
    engine::Button* masterBtn = nullptr;
    engine::Animator* freeAnim = nullptr;
    engine::Animator* masterAnim = nullptr;
    // Shared with the reward cache: a new login replaces the cache's records while the panel still shows
    // (and ticks) the ones it took in, until it takes the new ones in.
    std::shared_ptr<FreeBoxData> freeData;
    std::shared_ptr<FreeBoxData> masterData;
    int tryTime = 0;
    bool inited = false;
    engine::CanvasGroup* canvas = nullptr;
    engine::Text* new_rem_timetext = nullptr;

    static constexpr int kMasterWins = 10;

    // The panel and its slots under `parent` (Home's Match page).
    static CardsWindow* Build(engine::Transform* parent);

    // The live panel, or null.
    static CardsWindow* Live() { return live_.Get(); }

    // The first slot record at the position, or null.
    static PvpBoxData* GetDataPosition(int position);
    static bool IsAnyCardCounting(int position);

    // The free chest's cards rewritten from the owned equipment: the first card becomes an owned bow other
    // than the starter bow (drawn at random), else 102, with 2 cards.
    static void FreeChestCards(OpenBoxReward& reward);
    // The master chest's: the first card an owned item (drawn at random, 5 cards), else 102; the second and
    // third the next items of the other two kinds.
    static void MasterChestCards(OpenBoxReward& reward);

    // Entry points a template may bind: the next upgrade-counter card id (c1 then c2 in two digits, both
    // counters wrapping), a shake of the rectangle, and a close that does nothing.
    static int getCardId();
    static void Shake(engine::RectTransform* rect);
    void OnClickClose() {}

    void Init();
    void RequestInfo();
    void OnGetBoxInfo(bool ok);
    void OnLocalized();
    void OnTapFreeBox();
    void OnTapMasterBox();
    void OnOpenFreeSuccess();
    void OnOpenMasterSuccess();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The Waiting window while one of this object's requests is under way.
    WaitingHold waiting_;
    static inline engine::Handle<CardsWindow> live_;
    void TickChest(FreeBoxData* chest, engine::Text* label);
    void ShowFreeChestTime();
    // What the free chest's two labels were last written from: ready, the seconds shown, the term table's version.
    WrittenLabel<bool, int, uint64_t> remainingLabel_, timeLabel_;
};
