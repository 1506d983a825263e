/*
 * Wipes the preferences before setting the coins, once DeveloperTools has allowed it by name.
 */
#include "data/deletePrefs.h"

#include "data/UserData.h"
#include "engine/PlayerPrefs.h"
#include "shell/DeveloperTools.h"

void deletePrefs::Awake() {
    if (!DeveloperTools::Allow("deletePrefs")) return;
    engine::PlayerPrefs::DeleteAll();
    UserData::GetInstance()->SetCoin(kCoins, true);
}
