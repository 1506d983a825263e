/*
 * Maps window ids to their names and back through one table indexed by the enum's numeric value.
 */
#include "shell/UIWindowName.h"

namespace {

// The order must follow the enum's values: entry 0 is "None", 1 is "AR", 2 is "About". An entry
// too many does not compile, but a missing one leaves a null pointer at the end, which the
// comparison in UIWindowNameFromString must not meet.
constexpr std::array<const char*, kUIWindowNameCount> kNames = {
    "None",
    "AR",
    "About",
    "AddCurrency",
    "AllBonus",
    "Announcement",
    "Bg",
    "BuyAim",
    "CDKey",
    "CashNotEnough",
    "ChallengeGame",
    "ChallengeOver",
    "ChallengeRecord",
    "ChangeNationSure",
    "Contact",
    "Credits",
    "DailyVideo",
    "DeeplinkReward",
    "DownloadWait",
    "Emoji",
    "FinalRes",
    "Flag",
    "FloatCash",
    "FlyBox",
    "GeneralGift",
    "GetItem",
    "GetReward",
    "GotoCashShop",
    "GotoCoinShop",
    "Guide",
    "HalloweenGift",
    "HalloweenPackInfo",
    "Health",
    "HomeSearch",
    "Home",
    "LadderCheckOut",
    "LadderPack",
    "Language",
    "LevelInfo",
    "License",
    "Loading",
    "Login",
    "LoseGift",
    "LuckyWheel",
    "Map",
    "Match",
    "OneVsOneGame",
    "OpenBatchBox",
    "OpenBox",
    "PackInfo",
    "Profile",
    "PurchaseRestore",
    "QuickOpen",
    "RandomGift",
    "Rate",
    "ResetSure",
    "SelectHead",
    "SelectService",
    "Setting",
    "SingleEmail",
    "SingleGame",
    "SingleLose",
    "SingleMoreArrow",
    "SingleWinMoreArrow",
    "SingleWin",
    "SlotsInfo",
    "SpecialGift",
    "SpecialThanks",
    "SuperWheel",
    "TipsDoubleButton",
    "TipsSingleButton",
    "Top",
    "UpgradeArrow",
    "UpgradeBow",
    "UpgradeSight",
    "VideoTask",
    "Waiting",
    "WifiGame",
    "WifiOver",
};

}  // namespace

const char* ToString(UIWindowName id) {
    // An id outside the table gives an empty string, not null, so the result can be joined to
    // other strings directly.
    int i = static_cast<int>(id);
    return i >= 0 && i < kUIWindowNameCount ? kNames[i] : "";
}

std::optional<UIWindowName> UIWindowNameFromString(std::string_view name) {
    // Exact, case-sensitive match. "None" is found like the others, so nullopt means an unknown
    // name.
    for (int i = 0; i < kUIWindowNameCount; ++i)
        if (name == kNames[i]) return static_cast<UIWindowName>(i);
    return std::nullopt;
}
