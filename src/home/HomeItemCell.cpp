#include "home/HomeItemCell.h"

#include <string>

#include "engine/Handle.h"
#include "engine/Localization.h"

void HomeItemCell::Awake() {
    engine::Handle<HomeItemCell> self(this);
    localizeListener_ = engine::LocalizationManager::OnLocalizeEvent.AddListener([self] {
        if (HomeItemCell* cell = self.Get()) cell->ShowName();
    });
}

void HomeItemCell::OnDestroy() {
    engine::LocalizationManager::OnLocalizeEvent.RemoveListener(localizeListener_);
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
