#pragma once
// An item cell of the Match page's family: the item's picture ("icon/" followed by its id), its localised
// name (rewritten when the language changes) and a background by quality (green 1, blue 2, yellow above).
// No window of this build places one; a template may.
#include <memory>

#include "data/ConfigRecords.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Subscriptions.h"

class HomeItemCell : public engine::MonoBehaviour, public Subscriptions {
public:
    engine::Image* icon = nullptr;
    engine::Text* nameTxt = nullptr;
    engine::Image* bg = nullptr;
    std::shared_ptr<engine::Sprite> green;
    std::shared_ptr<engine::Sprite> blue;
    std::shared_ptr<engine::Sprite> yellow;

    const Category& ItemData() const { return item_; }
    void SetItemData(const Category& item);

    void Awake() override;
    void OnDestroy() override;

private:
    void ShowName();

    Category item_;
};
