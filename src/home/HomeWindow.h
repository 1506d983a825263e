#pragma once
// The home screen (window Home = 34): five pages behind five tab toggles of one group (Inbox 0, Equip 1,
// Match 2, Shop 3, Rank 4); every page but Match needs a login. The opener sets `page` in the Show callback
// (HomePage::Set); "Msg_HomeShowPage" switches the page while the window shows. The Match page is Home's own
// (HomeGamePanel); the feature that owns another page fills its page object through HomePageContent.
//
// The template makes the five page objects empty; a page's content is built when it is first needed: the page
// Home enters at in the frames before it enters (one part of its content a frame, the window still invisible),
// a page asked for (its tab, "Msg_HomeShowPage") at once, and the rest one part a frame after the entry, so
// that no frame builds much.
//
// Entering: alpha 1 at once and a wait before the window takes input, 1 s after the frame the entry could
// first have come (before its page was made); then "Msg_HomeResume" (also on every resume). Exit deactivates
// every page, so the shown page's component is enabled again next time.
// Listens while shown: "Msg_HomeShowPage", "Msg_UpdateEquipDot", "Msg_UpdateInboxDot". Sends
// "Msg_StopHeartBeat" and "Msg_StopServer" on entering.
#include <array>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Hook.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/BaseWindow.h"
#include "shell/HomePageEnum.h"
#include "shell/funmsg.h"

class HomeWindow : public BaseWindow {
public:
    static constexpr int kPages = 5;

    // The page the lobby controller gives Home after a game mode; set back to Match on every entry.
    static inline HomePageEnum willGoto = HomePageEnum::Match;
    // Home has seen a logged-in player (each time it enters); the login flow registers what that ends.
    static inline engine::Hook<void()> SawLoggedInPlayer;

    HomePageEnum page = HomePageEnum::Match;
    // A "Msg_HomeShowPage" for the Shop page came: the Shop tab keeps the section its sender chose.
    bool outMsg = false;

    // Template parts, index = HomePageEnum.
    std::array<engine::GameObject*, kPages> pages{};
    std::array<engine::Toggle*, kPages> toggles{};
    engine::GameObject* EquipDot = nullptr;
    engine::Text* EquipDotTxt = nullptr;
    engine::GameObject* InboxDot = nullptr;
    engine::Text* InboxDotTxt = nullptr;
    // Greyed while the player is not logged in.
    std::vector<engine::Image*> imgs;
    // What the fly-to-equipment animation moves; a template or its caller fills it.
    std::vector<engine::RectTransform*> list;

    // Builds what is left of the page's content (the page object stays as it is, inactive after a build).
    void EnsurePageBuilt(HomePageEnum target);
    bool IsPageBuilt(HomePageEnum target) const;
    // The page the next entry shows: the one asked for, Match for a login-only page while logged out.
    HomePageEnum EntryPage() const;

    // The page whose object is active; Match when none is.
    HomePageEnum CurrentPage() const;
    bool IsPageActive(HomePageEnum target) const;
    // The handler of "Msg_HomeShowPage".
    void ShowPage(HomePageEnum target);
    // The tab handler of one toggle.
    void OnTab(HomePageEnum target, bool on);

    void UpdateEquipDot();
    void UpdateInboxDot();

    // The fly-to-equipment animation: each rect of `list` in turn, 0.2 s apart, flies to the Equip tab in
    // 0.8 s and is gone on arrival.
    void DoMoveAnim();

    void OnClickSetting();
    void OnClickLogin();
    void OnClickExit();

protected:
    void RegisterWindowEvent() override;
    // Makes one part of the entry page a frame; enters once it is made.
    bool ReadyToEnter() override;
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnResume() override;
    void OnExit() override;
    void OnBack() override;

private:
    void OnShowPage(HomePageEnum target);
    void OnEquipDot(const MsgData&);
    void OnInboxDot(const MsgData&);
    void SetPageActive(HomePageEnum target, bool on);
    void SwitchTo(HomePageEnum target);
    void AskExit();
    // Makes the page's next part; false when it was complete.
    bool BuildNextPart(HomePageEnum target);
    // The pages not built yet, one part a frame.
    engine::Routine BuildRemainingPages();

    std::array<bool, kPages> built_{};
    // The steps of each page's content made so far: its `build`, then its parts.
    std::array<size_t, kPages> made_{};
    // When the entry first asked whether Home was ready (the entry's wait for input counts from there).
    bool preparing_ = false;
    float askedToEnterAt_ = 0.0f;
};
