#pragma once
// What a ladder chest holds: the panel inside the ladder check-out (LadderPackPanel, with the division's
// bonus added per amount) and the window a ladder row's chest opens (LadderPackWindow, window LadderPack =
// 36; its opener sets `slot` in the Show callback). A chest id above 1000 is drawn with the shop layout.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"
#include "shop/ShopRecords.h"

// The layout both views share.
struct LadderPackView {
    engine::GameObject* mormalBoxPanl = nullptr;
    engine::GameObject* shopBoxPanl = nullptr;
    engine::Text* coinNum = nullptr;
    engine::Text* cardsNum = nullptr;
    engine::Text* coinNumShop = nullptr;
    engine::Text* cardsNumShop = nullptr;
    engine::Text* rareNum = nullptr;
    engine::Text* epicNum = nullptr;
    engine::Image* pack = nullptr;

    void Draw(const ShopCardsData& slot) const;
};

class LadderPackPanel : public engine::MonoBehaviour, public LadderPackView {
public:
    engine::Text* ladder_rareNum = nullptr;
    engine::Text* ladder_epicNum = nullptr;
    engine::Text* ladder_normalTotalNum = nullptr;
    engine::Text* ladder_totalNum = nullptr;
    ShopCardsData slot;

    void Init();
    static int GetLevelByQuality(int quality);

    void Start() override;
};

class LadderPackWindow : public BaseWindow, public LadderPackView {
public:
    engine::RectTransform* Bg = nullptr;
    engine::Animator* boxAnim = nullptr;
    ShopCardsData slot;

    static void Open(const ShopCardsData& chest);

    void Init();
    void OnClickClose();
    static int GetLevelByQuality(int quality) { return LadderPackPanel::GetLevelByQuality(quality); }

protected:
    void OnEnter() override;
    engine::Routine EnterAnimatoion() override;
    void OnDidEnter() override;
    void OnBack() override;
};
