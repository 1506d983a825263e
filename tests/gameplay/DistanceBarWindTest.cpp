/*
 * Checks the two signs of the range that show a number: the distance bar and the wind indicator.
 * Both take their value over in their first frame and do not follow later changes by themselves;
 * the bar offers SetMeter to rewrite its text at once. The wind comes from the shot rules in use,
 * so those are set before the indicator's first frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/DistanceBar.h"
#include "gameplay/PracticeShotRules.h"
#include "gameplay/Wind.h"
#include "support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

class DistanceBarWindTest : public EngineTest {};

TEST_F(DistanceBarWindTest, SignShowsTheMeterAtItsFirstFrameAndSetMeterAtOnce) {
    GameObject* sign = engine::Instantiate(engine::Resources::Load("prefab/Target/DistanceBar"));
    ASSERT_NE(sign, nullptr);
    auto* bar = sign->GetComponent<DistanceBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->_dis, nullptr);
    EXPECT_EQ(bar->Meter(), 10);
    bar->Meter(18);
    // Setting the meter stores the number only; the text stays empty until the first frame writes
    // it.
    EXPECT_EQ(bar->_dis->text(), "");
    Frame();
    EXPECT_EQ(bar->_dis->text(), "18m");
    bar->Meter(30);
    Frame();
    // The stored value is 30 by now, but the text was written once, in the first frame, and no
    // later frame refreshes it.
    EXPECT_EQ(bar->_dis->text(), "18m");
    bar->SetMeter(25);
    EXPECT_EQ(bar->Meter(), 25);
    EXPECT_EQ(bar->_dis->text(), "25m");
}

TEST_F(DistanceBarWindTest, WindIndicatorShowsTheWindCurrentWhenItAppeared) {
    auto rules = std::make_shared<PracticeShotRules>();
    ShotRules::Use(rules);
    const struct {
        float wind;
        int dir;
        const char* text;
        float arrowZ;
    } cases[] = {
        {2.5f, 1, "2.5", 0}, {0.04f, 0, "0.0", 180}, {1234.56f, 1, "1,234.6", 0}, {3.0f, 0, "3.0", 180}};
    for (const auto& k : cases) {
        rules->wind = k.wind;
        rules->windDir = k.dir;
        GameObject* go = GameObject::Create("wind");
        auto* indicator = go->AddComponent<Wind>();
        indicator->wind = GameObject::Create("arrow", go->transform());
        // Starts at an angle that neither direction gives, so the check shows that the indicator
        // sets the rotation itself.
        indicator->wind->transform()->SetLocalEulerAngles(Vector3(0, 0, 90));
        indicator->num = GameObject::CreateWith<engine::RectTransform>("num", go->transform())
                             ->AddComponent<engine::Text>();
        Frame();
        EXPECT_EQ(indicator->num->text(), k.text);
        EXPECT_NEAR(indicator->wind->transform()->localEulerAngles().z, k.arrowZ, 1e-3f);

        // A new strength and the opposite direction after the first frame must leave the text as
        // it was.
        rules->wind = 4.5f;
        rules->windDir = 1 - k.dir;
        Frame();
        EXPECT_EQ(indicator->num->text(), k.text);
        engine::Object::Destroy(go);
        Frame();
    }
}

TEST_F(DistanceBarWindTest, WindIndicatorWithoutTextLeavesTheArrowAlone) {
    auto rules = std::make_shared<PracticeShotRules>();
    rules->windDir = 0;
    ShotRules::Use(rules);
    GameObject* go = GameObject::Create("wind");
    auto* indicator = go->AddComponent<Wind>();
    indicator->wind = GameObject::Create("arrow", go->transform());
    // Direction 0 would turn the arrow to 180 degrees, but with num unset the indicator leaves it
    // at zero.
    Frame();
    EXPECT_EQ(indicator->wind->transform()->localEulerAngles(), Vector3::zero());
}
