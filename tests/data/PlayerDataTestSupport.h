/*
 * Gives player-data tests a world of their own and the means to play several runs of the program
 * in it. A test writes files or preferences, calls Restart() to load them as the next run would,
 * and can pass a LoginAnswer() text to the user singleton. The singletons are shared by the whole
 * process while the files live in dir_, so setup and teardown both reset the first, and teardown
 * deletes the second.
 */
#pragma once
// A fresh persistent folder, preferences, clock and player singletons per test; helpers for the login
// answer and message recording.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/Grant.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "data/VerifyCodeCache.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SaveCommit.h"
#include "engine/Settings.h"
#include "shell/LoadResJason.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/MessageLog.h"
#include "support/TempDir.h"

// Unix seconds of a local (offset 0) date.
inline int64_t UnixAt(int year, int month, int day, int hour = 12) {
    // The fields are taken as UTC, which is also local time here because SetUp sets the offset to
    // 0.
    return engine::DateTime(year, month, day, hour, 0, 0, engine::DateTimeKind::Utc).ToUnixSeconds();
}

// The helpers that reach singletons are static, since that state belongs to the process; the file
// helpers need the folder of the running test.
class PlayerDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("player_data");
        // A failed ASSERT leaves SetUp here, before the persistent path could be set to an empty
        // one.
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Clock::SetLocalOffsetSeconds(0);
        SetToday(2025, 6, 15);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetAll();
        // The folder goes last, after the objects that read and write in it have been reset.
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        ResetProcessState();
        // Takes out what ProvideCodes() registered, so that a later test does not find these
        // codes.
        engine::Resources::Unregister("json/verificationcode");
    }
    static void SetToday(int year, int month, int day, int hour = 12) {
        // UnixAt() gives seconds and the fake clock takes milliseconds.
        engine::Clock::SetFake(UnixAt(year, month, day, hour) * 1000);
    }
    // A new run on the same device: memory is forgotten, files and preferences stay.
    static UserData* Restart() {
        UserData::ResetForTests();
        DataCache::ResetForTests();
        VerifyCodeCache::ResetForTests();
        GameData::ResetForTests();
        engine::PlayerPrefs::ReloadForTests();
        Grant::ResetForTests();
        // A start finishes a grant the last run left half written.
        engine::SaveCommit::Recover(engine::Application::persistentDataPath());
        // Loaded after the recovery, so the user reads the finished files and not the half-written
        // ones.
        UserData* user = UserData::GetInstance();
        user->LoadData();
        return user;
    }
    static UserData* User() { return UserData::GetInstance(); }
    // The resource answers component with a verification code answer.
    void ProvideCodes(const std::string& code = "code-1") {
        engine::Resources::Register(
            "json/verificationcode",
            std::make_shared<engine::TextAsset>("verificationcode",
                                                R"({"code":"200","data":{"code":")" + code + R"("}})"));
        // The resource is registered first, so it is there whenever the new component looks for
        // it.
        engine::GameObject::Create("loader")->AddComponent<LoadResJason>();
    }
    // A login answer: the given data fields over a minimal valid answer.
    static std::string LoginAnswer(const engine::JsonValue& fields) {
        engine::JsonValue data = {{"user_id", "u42"},
                                  {"country", {{"name", "CN"}, {"count", 1}, {"cost", 100}}},
                                  {"item_id", engine::JsonValue::array()},
                                  {"created_at", "0"}};
        // A given field replaces the default as a whole, without merging: a test that passes
        // "country" must also give the count and cost it relies on.
        for (auto it = fields.begin(); it != fields.end(); ++it) data[it.key()] = it.value();
        engine::JsonValue answer = {{"code", "200"}, {"success", "true"}, {"data", data}};
        return answer.dump();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        // Replaces what the file held; the stream closes with the statement, so the text can be
        // read back at once.
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        // A file that cannot be opened reads as an empty text; Exists() tells the two apart.
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

    // Also the engine's persistent path, so a name given to Write() or Read() is the very file the
    // tested code uses.
    std::filesystem::path dir_;
};
