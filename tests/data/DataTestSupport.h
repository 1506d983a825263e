/*
 * Gives data tests a folder of their own as the game's persistent path, with helpers to write,
 * read and look for files there and to load GameData from it. Restart separates what was saved
 * from what was only in memory.
 */
#pragma once
// A fresh persistent folder per test, default settings and preferences, and no GameData instance.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Settings.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

class DataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir_ = test_support::MakeTempDir("data_test");
        ASSERT_FALSE(dir_.empty());
        ResetAll();
        // Set after ResetAll, which resets Application and with it the place where this path is
        // kept.
        engine::Application::SetPersistentDataPath(dir_.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetAll();
        // Removed last, once the fixture and the engine's settings no longer need the folder.
        test_support::RemoveTempDir(dir_);
    }
    static void ResetAll() {
        engine::Application::ResetForTests();
        engine::Settings::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
    }
    // A restart of the game on the same device: memory is forgotten, files stay.
    void Restart() {
        GameData::ResetForTests();
        engine::PlayerPrefs::ReloadForTests();
    }
    GameData& Load() {
        GameData* d = GameData::GetInstance();
        d->GetData();
        return *d;
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        // A name may contain subfolders; the stream does not create them itself.
        std::filesystem::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        // Copies the bytes unchanged, spaces and line ends included. A file that does not exist
        // gives an empty string, so Exists is needed to tell it from an empty file.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

    std::filesystem::path dir_;
};
