#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "data/GameData.h"
#include "engine/Application.h"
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
