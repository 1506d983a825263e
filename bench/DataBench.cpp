#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "data/StringEncrypt.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace {

// A start on a device that has played before: copy of the database, every table, 240 level files, the
// owned equipment and the level progress.
void BM_GameDataColdLoad(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "data_bench_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Application::SetPersistentDataPath(tmpl);
    engine::PlayerPrefs::ResetForTests();
    {
        GameData::ResetForTests();
        GameData& d = *GameData::GetInstance();
        d.GetData();
        d.UnlockLevel(2);
        d.RefreshAndUpdateItemTable();
    }
    size_t levels = 0;
    for (auto _ : state) {
        GameData::ResetForTests();
        engine::PlayerPrefs::ReloadForTests();
        GameData& d = *GameData::GetInstance();
        d.GetData();
        levels = d.LevelDic.size();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["levels"] = static_cast<double>(levels);
    GameData::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::Application::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
BENCHMARK(BM_GameDataColdLoad)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The save at the end of a won level: the scrambled level progress and the preferences (the level-star
// text, the newest level), each written crash-safely as the background writer does it. Argument 0 writes
// as before the last good copy was kept (Replace::Drop), 1 keeps it (Replace::KeepLastGood).
void BM_LevelEndSave(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "save_bench_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto how = state.range(0) ? engine::File::Replace::KeepLastGood : engine::File::Replace::Drop;
    std::string progress = "31!";
    for (int level = 1; level <= 31; ++level) progress += std::to_string(level) + ",3;";
    progress.pop_back();
    const std::string scrambled = StringEncrypt::GetEncryptString(progress, "");
    std::string prefs = "{";
    for (int i = 0; i < 40; ++i)
        prefs += "\n\t\"key" + std::to_string(i) + "\": {\"int\": " + std::to_string(i) + "},";
    prefs += "\n\t\"CURRENT_LEVEL_\": {\"string\": \"" + progress + "\"}\n}";
    const std::string progressPath = tmpl + "/UnlockLevelEncrypt.txt";
    const std::string prefsPath = tmpl + "/prefs.json";
    for (auto _ : state) {
        bool ok = engine::File::WriteAllText(progressPath, scrambled, how) &&
                  engine::File::WriteAllText(prefsPath, prefs, how);
        if (!ok) state.SkipWithError("a write failed");
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}
BENCHMARK(BM_LevelEndSave)->Arg(0)->Arg(1)->ArgName("last_good")->Unit(benchmark::kMicrosecond);

}  // namespace
