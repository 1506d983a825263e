// The lobby's top bar never lies over the buttons and texts of the campaign's level map beneath it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "campaign/MapWindow.h"
#include "engine/ui/EventSystem.h"
#include "home/HomeTestSupport.h"
#include "shell/ProjectConst.h"

namespace {

// Encloses the four world corners in an upright box by taking the extremes, so the order of the
// corners does not matter. Starting from the first corner keeps the origin out of the box.
engine::Rect ScreenBox(const engine::RectTransform* rt) {
    auto c = rt->GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

// Depth first, with the root included; the first match wins, and null means that no match was
// found.
engine::RectTransform* Find(engine::Transform* root, const std::string& name) {
    if (root->name() == name) return dynamic_cast<engine::RectTransform*>(root);
    for (int i = 0; i < root->childCount(); ++i)
        if (engine::RectTransform* found = Find(root->GetChild(i), name)) return found;
    return nullptr;
}

// Climbs from the hit towards the root, so a hit on the target itself or on any of its descendants
// counts. A null hit gives false.
bool Within(engine::GameObject* hit, engine::Transform* target) {
    for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t == target) return true;
    return false;
}

TEST_F(HomeTest, TheTopBarLiesOverNoneOfTheLevelMapsButtonsAndTexts) {
    GameData::GetInstance()->ConvertStringToLevels("6!1,3;2,2;3,1;4,0;5,3;6,0");
    ui()->Show(UIWindowName::Top, true);
    ASSERT_TRUE(Entered(UIWindowName::Top));
    ui()->Show(UIWindowName::Map, true);
    // The map is measured only after it is fully created and its opening has ended.
    ASSERT_TRUE(RunUntil([&] {
        auto* map = Win<MapWindow>(UIWindowName::Map);
        return map && map->createComplete && map->CurState() == UIWindowState::DidEnter;
    }));
    Frames(5);
    auto* top = Win<LobbyWindow>(UIWindowName::Top);
    auto* map = Win<MapWindow>(UIWindowName::Map);
    engine::RectTransform* bar = Find(top->transform(), "bar");
    ASSERT_NE(bar, nullptr);
    const engine::Rect barBox = ScreenBox(bar);
    EXPECT_NEAR(barBox.height, ProjectConst::LobbyBarHeight, 0.5f);

    for (const char* name : {"btnBack", "starNum", "box1", "box2", "box3", "scroll", "level_6"}) {
        SCOPED_TRACE(name);
        engine::RectTransform* part = Find(map->transform(), name);
        ASSERT_NE(part, nullptr);
        const engine::Rect box = ScreenBox(part);
        // Y grows upwards, so a part's top edge may reach the bar's lower edge, with half a pixel
        // for rounding.
        EXPECT_LE(box.yMax(), barBox.yMin() + 0.5f) << "reaches into the bar";
        // These two are checked for overlap only.
        if (std::string(name) == "starNum" || std::string(name) == "scroll") continue;
        // The first hit is the topmost one and must belong to the part, which also catches
        // anything else covering its centre.
        auto hits = engine::EventSystem::current()->RaycastAll(box.center());
        ASSERT_FALSE(hits.empty());
        EXPECT_TRUE(Within(hits.front().gameObject.Get(), part)) << hits.front().gameObject.Get()->name();
    }
}

}  // namespace
