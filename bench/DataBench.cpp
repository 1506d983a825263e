#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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
struct LevelEndSave {
    std::string folder, progressPath, prefsPath, scrambled, prefs;

    LevelEndSave() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "save_bench_XXXXXX").string();
        if (mkdtemp(tmpl.data())) folder = tmpl;
        std::string progress = "31!";
        for (int level = 1; level <= 31; ++level) progress += std::to_string(level) + ",3;";
        progress.pop_back();
        scrambled = StringEncrypt::GetEncryptString(progress, "");
        prefs = "{";
        for (int i = 0; i < 40; ++i)
            prefs += "\n\t\"key" + std::to_string(i) + "\": {\"int\": " + std::to_string(i) + "},";
        prefs += "\n\t\"CURRENT_LEVEL_\": {\"string\": \"" + progress + "\"}\n}";
        progressPath = folder + "/UnlockLevelEncrypt.txt";
        prefsPath = folder + "/prefs.json";
    }
    ~LevelEndSave() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    bool Write(engine::File::Replace how) const {
        return engine::File::WriteAllText(progressPath, scrambled, how) &&
               engine::File::WriteAllText(prefsPath, prefs, how);
    }
};

void BM_LevelEndSave(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    LevelEndSave save;
    if (save.folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const auto how = state.range(0) ? engine::File::Replace::KeepLastGood : engine::File::Replace::Drop;
    for (auto _ : state)
        if (!save.Write(how)) state.SkipWithError("a write failed");
}
BENCHMARK(BM_LevelEndSave)->Arg(0)->Arg(1)->ArgName("last_good")->Unit(benchmark::kMicrosecond);

// The two ways in turn, so that both meet the same disk: counters "before_us" and "after_us" are the
// median save times, "ratio" their quotient.
void BM_LevelEndSaveBeforeAfter(benchmark::State& state) {
    engine::Debug::SetEcho(false);
    LevelEndSave before, after;
    if (before.folder.empty() || after.folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<double> plain, kept;
    auto timed = [](const LevelEndSave& save, engine::File::Replace how) {
        auto start = std::chrono::steady_clock::now();
        bool ok = save.Write(how);
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return ok ? us : -1.0;
    };
    for (auto _ : state) {
        plain.push_back(timed(before, engine::File::Replace::Drop));
        kept.push_back(timed(after, engine::File::Replace::KeepLastGood));
        if (plain.back() < 0 || kept.back() < 0) state.SkipWithError("a write failed");
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double b = median(plain), a = median(kept);
    state.counters["before_us"] = b;
    state.counters["after_us"] = a;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}
BENCHMARK(BM_LevelEndSaveBeforeAfter)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
