/*
 * Supplies the fixture and the message log that the shot tests share. ShotTest resets the
 * application, settings and preferences on both sides of a test and owns the one scene that Scene
 * builds. ProtocolRecorder listens for exactly as long as it lives, so where a test declares it
 * decides which messages are logged.
 */
#pragma once
// A fresh persistent folder per test (the configuration is copied there) and a shot scene on demand.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/ShotScene.h"
#include "support/TempDir.h"

class ShotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("shot_test");
        ASSERT_FALSE(dir_.empty());
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        // Comes after Application::ResetForTests, so that the reset cannot undo the path.
        engine::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        // The scene goes first, while the engine it was built on is still up.
        scene_.reset();
        EngineTest::TearDown();
        GameData::ResetForTests();
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
        test_support::RemoveTempDir(dir_);
    }
    // The new scene is constructed before the assignment destroys the previous one, so both exist
    // for a moment. References to the earlier scene dangle afterwards.
    ShotScene& Scene(const ShotSceneOptions& options = {}) {
        scene_ = std::make_unique<ShotScene>(options);
        return *scene_;
    }

    std::filesystem::path dir_;
    std::unique_ptr<ShotScene> scene_;
};

// Records the messages of the shot protocol in the order they are sent, with bool payloads.
class ProtocolRecorder {
public:
    static const std::vector<std::string>& Ids() {
        static const std::vector<std::string> ids = {
            "Msg_EnablePasue",   "Msg_OnVertical",       "Msg_AimPos", "Msg_DisableAim",
            "Msg_HitPos",        "Msg_EnableTargetMove", "Msg_Shoot",  "Msg_ScreenBlink",
            "Msg_ShowScoreAnim", "Msg_CameraGoBack",     "Msg_Ready"};
        return ids;
    }
    ProtocolRecorder() {
        for (const std::string& id : Ids())
            UnsafeMsgCenter::Instance().Register(id, funmsg(this, id, [this, id](const MsgData& d) {
                                                     std::string entry = id;
                                                     // The pointer form of any_cast yields null for
                                                     // another payload type instead of throwing. A false
                                                     // payload gives "Msg_Shoot(false)", a payload that
                                                     // is no bool just the id.
                                                     if (const bool* b = std::any_cast<bool>(&d))
                                                         entry += *b ? "(true)" : "(false)";
                                                     log.push_back(entry);
                                                 }));
    }
    ~ProtocolRecorder() {
        for (const std::string& id : Ids())
            UnsafeMsgCenter::Instance().Remove(id, funmsg(this, id, [](const MsgData&) {}));
    }
    // The handlers capture this, so a copy would receive no messages of its own.
    ProtocolRecorder(const ProtocolRecorder&) = delete;
    ProtocolRecorder& operator=(const ProtocolRecorder&) = delete;

    std::vector<std::string> log;
};
