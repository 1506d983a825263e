/*
 * Checks that adding a deletePrefs component wipes the saved preferences and sets the coins to
 * 5000000 only when the "developer_tools" setting is on; with it off, nothing changes and a
 * warning is logged.
 */
#include "data/deletePrefs.h"

#include <gtest/gtest.h>

#include <any>

#include "data/UserData.h"
#include "engine/Log.h"
#include "shell/MessageDefine.h"
#include "shell/WidgetTestSupport.h"

using engine::PlayerPrefs;
using engine::Settings;

namespace {

class DeletePrefsTest : public WidgetTest {
protected:
    // User data is reset after the base class has finished, so the coins set here don't reach the
    // next test.
    void TearDown() override {
        WidgetTest::TearDown();
        UserData::ResetForTests();
    }
};

TEST_F(DeletePrefsTest, ActsOnlyWhenDeveloperToolsAreOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        engine::Engine::Reset();
        UserData::ResetForTests();
        Settings::Set("developer_tools", on ? "true" : "false");
        PlayerPrefs::SetString("language", "german");
        UserData::GetInstance()->SetCoin(10, true);
        auto& updates = Record(MessageDefine::Msg_CoinUpdate);
        // Only messages sent from here on count, so the setup's own SetCoin can't be taken for the
        // component's update.
        updates.clear();
        engine::LogCapture cap;
        // No frame runs before the checks, so the component has to act while it is being added.
        engine::GameObject::Create("tools")->AddComponent<deletePrefs>();
        if (on) {
            EXPECT_FALSE(PlayerPrefs::HasKey("language"));
            EXPECT_EQ(UserData::GetInstance()->GetCoin(), 5000000);
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_TRUE(std::any_cast<bool>(updates[0]));
        } else {
            EXPECT_EQ(PlayerPrefs::GetString("language"), "german");
            EXPECT_EQ(UserData::GetInstance()->GetCoin(), 10);
            EXPECT_TRUE(updates.empty());
            EXPECT_TRUE(cap.Contains(engine::LogLevel::Warning, "developer_tools is off"));
        }
    }
}

}  // namespace
