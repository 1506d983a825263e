#pragma once
// The equipment page built as Home builds it, over the shipped configuration and a fresh player: owned
// items set per test, the window manager for the upgrade windows, and lookups of the page's parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GameData.h"
#include "data/PlayerDataTestSupport.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/Screen.h"
#include "net/HttpNetWork.h"
#include "shell/HomePageContent.h"
#include "shell/UIManager.h"
#include "shell/WindowRegistry.h"
#include "shop/EquipShopItemCell.h"
#include "shop/EquipShopPanel.h"
#include "shop/EquipShopWindow.h"
#include "support/UiTestSupport.h"

class EquipmentTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        engine::LocalizationManager::ResetForTests();
        engine::Screen::SetSize(1080, 1920);
        HttpNetWork::ResetForTests();
        HttpNetWork::isLogin = true;
        GameData::GetInstance()->GetData();
        UserData* u = UserData::GetInstance();
        u->dotRecord = std::make_shared<DotRecord>();
        UIManager::BuildUIRoot();
    }
    void TearDown() override {
        HttpNetWork::ResetForTests();
        PlayerDataTest::TearDown();
    }

    // Owns the category at that level row with that experience.
    static void Own(int rowId, int exp) {
        const int cate = rowId / 100;
        GameData::GetInstance()->OwnItemDic[cate] = OwnItem{rowId, exp, cate};
    }

    // The page, built into a stretched page object of a canvas, past its first frame and the camera's set-up
    // (or after `frames` frames).
    EquipShopWindow* BuildPage(int frames = 10) {
        engine::RectTransform* canvas = MakeCanvas();
        engine::RectTransform* page = WindowFactory::AddStretched("pageEquip", canvas);
        const HomePageContent* content = HomePageContent::Of(HomePageEnum::Equip);
        EXPECT_TRUE(content && content->build);
        {
            engine::Engine::ConstructionScope scope(page->gameObject());
            content->build(page->gameObject());
        }
        Frames(frames);
        return page->gameObject()->GetComponent<EquipShopWindow>();
    }

    static EquipShopPanel* Panel(engine::GameObject* panel) { return panel->GetComponent<EquipShopPanel>(); }

    // The entry of the item in a panel's carousel (all items or owned), or null.
    static EquipShopItemCell* Cell(EquipShopPanel* p, int cateId, bool owned = false) {
        for (EquipShopItemCell* c : owned ? p->ownCells : p->allCells)
            if (c->ItemData().id == cateId) return c;
        return nullptr;
    }

    static bool Shows(engine::GameObject* go) { return go && go->activeInHierarchy(); }
};
