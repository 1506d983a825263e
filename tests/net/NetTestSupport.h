#pragma once
// A fresh persistent folder, settings, preferences and player singletons per test, the fake game server as
// the server base address, the resource answers component, and a recorder of messages.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/DataCache.h"
#include "data/GameData.h"
#include "data/PurchaseDataCache.h"
#include "data/UserData.h"
#include "data/VerifyCodeCache.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/WebRequest.h"
#include "net/HttpNetWork.h"
#include "net/SelectServiceWindow.h"
#include "net/TextureDownloader.h"
#include "shell/LoadResJason.h"
#include "shell/TimeManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServer.h"
#include "support/MessageLog.h"
#include "support/TempDir.h"

class NetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("net_test");
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        engine::Application::SetPersistentDataPath(dir_.string());
        engine::Settings::Set("server_base_url", server.baseUrl());
        engine::WebRequest::SetLoopbackOnly(true);
        TextureDownloader::AllowLoopbackHttpForTests(true);
        loader = engine::GameObject::Create("loader")->AddComponent<LoadResJason>();
    }
    void TearDown() override {
        for (const std::string& path : registered_) engine::Resources::Unregister(path);
        UnsafeMsgCenter::Instance().Dispose();
        EngineTest::TearDown();
        ResetAll();
        engine::WebRequest::SetLoopbackOnly(false);
        TextureDownloader::AllowLoopbackHttpForTests(false);
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        SelectServiceWindow::ResetForTests();
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
    }

    // Replaces the resource answer of that name for this test.
    void Answer(const std::string& name, const std::string& json) {
        std::string path = "json/" + name;
        engine::Resources::UnloadUnusedAssets();  // a cached copy of the shipped answer would win
        engine::Resources::Register(path, std::make_shared<engine::TextAsset>(name, json));
        registered_.push_back(path);
    }

    // Frames until `done`, waiting on the sockets between frames; bounded.
    template <class P>
    static bool RunUntil(P done, int maxFrames = 4000, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::WebRequest::WaitForActivity(5);
            Frame(dt);
        }
        return done();
    }
    // Frames covering `seconds` of game time, waiting on the sockets between frames.
    static void RunFor(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt) {
            engine::WebRequest::WaitForActivity(2);
            Frame(dt);
        }
    }
    size_t Requests(const std::string& path) const {
        size_t n = 0;
        std::string full = !path.empty() && path.front() == '/' ? path : "/Vantoril/" + path;
        for (const auto& r : server.Received()) n += r.path == full ? 1 : 0;
        return n;
    }

    std::filesystem::path dir_;
    FakeGameServer server;
    LoadResJason* loader = nullptr;
    MessageLog messages;

private:
    std::vector<std::string> registered_;
};
