/*
 * Exercises the process-wide Application state: the device id kept in the data folder, path
 * defaults and overrides, settable platform values, the quit flag and the values that come through
 * Settings. Because that state is static, the fixture resets it around the tests and gives them a
 * fresh temporary folder. A restart is imitated by resetting Application and then setting the same
 * data path again, so the id that comes back must have been read from disk.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test_support::MakeTempDir("engine_app");
        ASSERT_FALSE(dir_.empty());
        Application::ResetForTests();
    }
    // Settings is reset as well, because one test below stores an override in it that could
    // otherwise reach later tests.
    void TearDown() override {
        Application::ResetForTests();
        Settings::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }
    fs::path dir_;
};

// The length check is needed because an empty string would pass the character search. Uppercase
// digits are rejected.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST_F(ApplicationTest, DeviceIdIsStablePerDataFolder) {
    Application::SetPersistentDataPath((dir_ / "one").string());
    std::string first = Application::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(first)) << first;
    EXPECT_EQ(Application::deviceUniqueIdentifier(), first);

    // The id cached for the first folder must be dropped when the path changes, or second would
    // equal first.
    Application::SetPersistentDataPath((dir_ / "two").string());
    std::string second = Application::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(second));
    EXPECT_NE(second, first);

    // A fresh process (no cached id) reads the stored one.
    Application::ResetForTests();
    Application::SetPersistentDataPath((dir_ / "one").string());
    EXPECT_EQ(Application::deviceUniqueIdentifier(), first);
}

TEST_F(ApplicationTest, DamagedDeviceIdFileIsReplacedOnce) {
    fs::create_directories(dir_);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the id is read.
    std::ofstream(dir_ / "device_id.txt") << "not-an-id";
    Application::SetPersistentDataPath(dir_.string());
    LogCapture cap;
    std::string id = Application::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(id));
    EXPECT_EQ(cap.Count(LogLevel::Warning), 1u);
    // Getting the same id after a reset shows that the replacement was saved, not just cached.
    Application::ResetForTests();
    Application::SetPersistentDataPath(dir_.string());
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
}

TEST_F(ApplicationTest, PathsHaveDefaultsAndStreamingFollowsAssetsUntilSet) {
    EXPECT_EQ(Application::persistentDataPath(), "./data");
    EXPECT_EQ(Application::assetsPath(), ARCHERY_ASSETS_DIR);
    // By default the build's streaming folder (where the build writes the shipped database).
    EXPECT_EQ(Application::streamingAssetsPath(), ARCHERY_STREAMING_DIR);
    // Once the assets path is set, the streaming folder is derived from it by appending
    // /StreamingAssets.
    Application::SetAssetsPath("/opt/game");
    EXPECT_EQ(Application::streamingAssetsPath(), "/opt/game/StreamingAssets");
    Application::SetStreamingAssetsPath("/mnt/stream");
    // A later assets path must not overwrite the explicit streaming path.
    Application::SetAssetsPath("/elsewhere");
    EXPECT_EQ(Application::streamingAssetsPath(), "/mnt/stream");
}

TEST_F(ApplicationTest, PlatformLanguageAndReachabilityAreSettable) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::Android);
    EXPECT_TRUE(Application::isMobilePlatform());
    Application::SetPlatform(RuntimePlatform::IPhonePlayer);
    EXPECT_TRUE(Application::isMobilePlatform());

    Application::SetSystemLanguage(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::English), "English");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
    EXPECT_STREQ(SystemLanguageName(SystemLanguage::Vietnamese), "Vietnamese");

    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(ApplicationTest, OpenUrlIsRecordedAndLoggedAndQuitOnlyRaisesAFlag) {
    LogCapture cap;
    Application::OpenURL("https://store.example/app?id=1");
    EXPECT_EQ(Application::LastOpenedURL(), "https://store.example/app?id=1");
    EXPECT_TRUE(cap.Contains(LogLevel::Info, "https://store.example/app?id=1"));

    EXPECT_FALSE(Application::IsQuitRequested());
    // Quit has to return to its caller; ending the process here would end the test run too.
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ClearQuit();
    EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(ApplicationTest, IdentifierAndVersionComeFromSettings) {
    Application::SetAssetsPath(dir_.string());
    std::ofstream(dir_ / "settings.json") << R"({"application_identifier": "com.test.bow"})";
    // The reset makes the next lookup load the file just written under the assets path, while Set
    // supplies the version that the file lacks.
    Settings::ResetForTests();
    Settings::Set("application_version", "2.3.4");
    EXPECT_EQ(Application::identifier(), "com.test.bow");
    EXPECT_EQ(Application::version(), "2.3.4");
    EXPECT_FALSE(Application::operatingSystem().empty());
}

}  // namespace
