#pragma once
// The pop-ups of other features that the duel screens open by window id, and the page Home opens at when
// the lobby comes back: what the duel knows of windows it cannot name.
#include "duel/ChallengeRecords.h"
#include "engine/Hook.h"
#include "shell/HomePageEnum.h"
#include "shop/ShopRecords.h"

struct DuelPopUps {
    // The "+N" pop-up of coins (or cash) just granted; the balance is stored already.
    static void ShowCurrency(bool cash, int amount);
    // The offer to open the chest of the duel just won at once (every chest slot is taken).
    static void ShowQuickOpen(const PvpRewardData& reward);
    // The offer after a lost duel.
    static void ShowLoseGift(const LoseGiftData& offer);
    // The page the Home window opens at once the lobby is rebuilt; Home registers how it takes it.
    static inline engine::Hook<void(HomePageEnum page)> SetHomeNextPage;
    static void OpenHomeAt(HomePageEnum page) {
        if (SetHomeNextPage) SetHomeNextPage(page);
    }
};
