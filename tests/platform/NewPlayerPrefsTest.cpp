/*
 * Checks the component that fills in missing preference keys and runs the bonus-time countdown.
 * Adding it writes the defaults at once, and the countdown begins with the first frame, which is
 * why the timed tests run a frame of zero length before counting seconds. The count lives in the
 * preferences in memory and reaches the file less often, so the last test reloads the file to see
 * what a restart would find. Preferences are shared, and rows delete them before starting.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "platform/NewPlayerPrefs.h"
#include "platform/PlatformTestSupport.h"

using engine::PlayerPrefs;

class NewPlayerPrefsTest : public PlatformTest {};

TEST_F(NewPlayerPrefsTest, MissingOlderKeysGetTheirDefaultsAndPresentOnesStay) {
    // Both values differ from the defaults and are stored before the component is added, so
    // overwriting them would be noticed.
    PlayerPrefs::SetInt("SELECTED_HEAD", 7);
    PlayerPrefs::SetString("CURRENT_LEVEL_", "3!1,3;2,2;3,0");
    engine::GameObject::Create("prefs")->AddComponent<NewPlayerPrefs>();
    struct IntKey {
        const char* key;
        int value;
    };
    const IntKey ints[] = {{"SHOOT11", 0},
                           {"M_TOTALWIN", 0},
                           {"M_TOTALPLAY", 0},
                           {"M_TOTAL_TWO_ROUND_VICTORY", 0},
                           {"SELECTED_HEAD_FRAME", 0},
                           {"SELECTED_HEAD", 7},
                           {"CURRENTBOW", 101},
                           {"CURRENTARROW", 201},
                           {"CURRENTSIGHT", 301},
                           {"MULTIPLAYER_WIN_COUNT", 0},
                           {"UPGRADE_COUNTER_MASTER_CHEST_1", 1},
                           {"UPGRADE_COUNTER_MASTER_CHEST_2", 1},
                           {"UPGRADE_COUNTER", 1}};
    for (const IntKey& k : ints) {
        EXPECT_TRUE(PlayerPrefs::HasKey(k.key)) << k.key;
        // The fallback of -99 is no key's default, so a missing key cannot pass as a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(k.key, -99), k.value) << k.key;
    }
    EXPECT_EQ(PlayerPrefs::GetString("SELECTED_FLAG"), "AC");
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_LEVEL_"), "3!1,3;2,2;3,0");
    EXPECT_FALSE(PlayerPrefs::HasKey("BONUS_TIME"));  // not before the first frame
}

TEST_F(NewPlayerPrefsTest, TheBonusTimeCountsDownEverySecondWithoutALowerBound) {
    struct Case {
        const char* name;
        int stored;  // -1: missing
        float seconds;
        int expected;
    };
    // A half second takes nothing off, since only whole seconds count. Starting from 2, five
    // seconds give -3: the countdown goes on past zero.
    const Case cases[] = {
        {"missing starts at 3600", -1, 0.5f, 3600},
        {"one second", -1, 1.0f, 3599},
        {"ten seconds", -1, 10.0f, 3590},
        {"below zero", 2, 5.0f, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) PlayerPrefs::SetInt("BONUS_TIME", c.stored);
        engine::GameObject* go = engine::GameObject::Create("prefs");
        go->AddComponent<NewPlayerPrefs>();
        Frame(0.0f);  // the first frame: the count starts one second from here
        // The small margin keeps rounding from adding a frame: 5 seconds make 20 frames of 0.25.
        for (float t = 0; t < c.seconds - 1e-4f; t += 0.25f) Frame(0.25f);
        EXPECT_EQ(PlayerPrefs::GetInt("BONUS_TIME", 0), c.expected);
        engine::Object::Destroy(go);
        Frame(0.25f);
        // Together with the frame above this is 2.25 seconds, long enough for two more ticks if
        // the countdown had survived its object.
        Frames(8, 0.25f);
        EXPECT_EQ(PlayerPrefs::GetInt("BONUS_TIME", 0), c.expected);  // not after the component is gone
    }
}

TEST_F(NewPlayerPrefsTest, TheCountGoesToTheFileEveryTenSecondsAndWhenTheAppPausesQuitsOrDropsIt) {
    enum class End { Crash, Pause, Quit, Destroyed };
    struct Case {
        const char* name;
        float seconds;
        End end;
        int onDisk;  // what the next start reads
    };
    // After 13 seconds the count in memory is 3587, while the file still has the 3590 saved at ten
    // seconds. A crash therefore loses three seconds, and the other endings save the 3587. The
    // crash after 4 seconds finds 3600, so the starting value is saved as well.
    const Case cases[] = {
        {"a crash before ten seconds sets the count back to its last save", 4.0f, End::Crash, 3600},
        {"every ten seconds it is saved", 13.0f, End::Crash, 3590},
        {"a pause saves it", 13.0f, End::Pause, 3587},
        {"a quit saves it", 13.0f, End::Quit, 3587},
        {"the component going saves it", 13.0f, End::Destroyed, 3587},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        engine::GameObject* go = engine::GameObject::Create("prefs");
        go->AddComponent<NewPlayerPrefs>();
        Frame(0.0f);
        for (float t = 0; t < c.seconds - 1e-4f; t += 0.25f) Frame(0.25f);
        // Confirms the count in memory before the ending, so a wrong value on disk points to the
        // saving and not to the countdown.
        EXPECT_EQ(PlayerPrefs::GetInt("BONUS_TIME", 0), 3600 - static_cast<int>(c.seconds));
        if (c.end == End::Pause) engine::Engine::SendApplicationPause(true);
        if (c.end == End::Quit) engine::Engine::SendApplicationQuit();
        if (c.end == End::Destroyed) {
            engine::Object::Destroy(go);
            // A frame of zero length lets the destruction take effect without adding time to the
            // count.
            Frame(0.0f);
        }
        PlayerPrefs::ReloadForTests();  // what the file holds, as after a restart
        EXPECT_EQ(PlayerPrefs::GetInt("BONUS_TIME", 0), c.onDisk);
        // Resumes the application, so the following row does not start paused.
        if (c.end == End::Pause) engine::Engine::SendApplicationPause(false);
        // The component outlives the other endings. It is removed after the file has been checked,
        // because its removal saves the count and would hide what the crash left behind.
        if (c.end != End::Destroyed) engine::Object::Destroy(go);
        Frame(0.0f);
    }
}
