/*
 * Supplies the nation change's price to the shared paid confirmation, reading the user data at
 * each call so that the latest cost counts.
 */
#include "home/ChangeNationSureWindow.h"

#include "data/UserData.h"
#include "shell/WindowRegistry.h"

int ChangeNationSureWindow::Price() const {
    return UserData::GetInstance()->ChangeNationCost;
}

namespace {

void BuildChangeNationSure(engine::GameObject* root) {
    PaidSureWindow::Build(WindowFactory::MakeWindow<ChangeNationSureWindow>(root), root, "Change your nation?");
}

}  // namespace

REGISTER_WINDOW(ChangeNationSure, BuildChangeNationSure);
