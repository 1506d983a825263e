/*
 * Opens the item window with one reward set on it, if the window can be loaded.
 */
#include "shop/ShopPopUps.h"

#include "engine/Resources.h"
#include "rewards/GetItemWindow.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"

bool ShowItemPopUp(int item_id, int count) {
    UIManager* ui = UIManager::Instance();
    // Checked before showing, so that false means no window was asked for.
    if (!ui || !engine::Resources::Load(WindowRegistry::DefaultPath(UIWindowName::GetItem))) return false;
    ui->Show(UIWindowName::GetItem, true, [item_id, count](BaseWindow* w) {
        if (auto* pop = dynamic_cast<GetItemWindow*>(w)) pop->reward = RewardData(item_id, count);
    });
    return true;
}
