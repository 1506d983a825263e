/*
 * Keeps a copy of the Category it is given, so that the name can be written again from it on a
 * language change, for which the cell listens between Awake and OnDestroy.
 */
#include "home/HomeItemCell.h"

#include <string>

#include "engine/Handle.h"
#include "engine/Localization.h"

void HomeItemCell::Awake() {
    ListenLanguage(&HomeItemCell::ShowName);
}

void HomeItemCell::OnDestroy() {
    StopListening();
}

void HomeItemCell::SetItemData(const Category& item) {
    item_ = item;
    if (icon) icon->SetSprite(engine::Resources::Load<engine::Sprite>("icon/" + std::to_string(item_.id)));
    if (bg) bg->SetSprite(item_.quality == EquipQuality::Normal ? green : item_.quality == EquipQuality::Rare ? blue : yellow);
    ShowName();
}

void HomeItemCell::ShowName() {
    if (nameTxt) nameTxt->SetText(engine::LocalizationManager::GetTranslation(item_.name));
}
