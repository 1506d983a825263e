// What a grant's commit costs with its disk syncs, against the separate saves it replaced: counters
// "before_us" (each file written crash-safely on its own, as the grants did) and "after_us" (one commit),
// medians of runs taken in turn on the same disk, and "ratio" their quotient.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/StringEncrypt.h"
#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Log.h"
#include "engine/SaveCommit.h"
#include "engine/SaveFile.h"

namespace {

// A folder of the player's saves as a grant finds them.
struct Saves {
    std::string folder;
    std::vector<std::pair<std::string, std::string>> files;  // path, new content

    explicit Saves(const char* kind) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "grant_bench_XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        folder = tmpl;
        std::string prefs = "{";
        for (int i = 0; i < 40; ++i)
            prefs += "\n\t\"key" + std::to_string(i) + "\": {\"int\": " + std::to_string(i) + "},";
        prefs += "\n\t\"new_coin\": {\"string\": \"125000\"},\n\t\"new_cash\": {\"string\": \"830\"}\n}";
        std::string settled = "{\"ids\":[";
        for (int i = 0; i < 200; ++i)
            settled += "\"purchase:vantoril.cash.1:GPA.33" + std::to_string(i) + "\",";
        settled.back() = ']';
        settled += "}";
        files.emplace_back(folder + "/prefs.json", prefs);
        files.emplace_back(folder + "/settledGrants.txt", settled);
        const std::string kindName = kind;
        if (kindName == "purchase") {
            std::string pending = "{\"list\":[";
            for (int i = 0; i < 2; ++i)
                pending +=
                    "{\"user_id\":\"u1\",\"channel\":0,\"identifier\":\"vantoril.cash.1\",\"signature\":\"" +
                    std::string(300, 's') + "\",\"oder\":\"GPA." + std::to_string(i) + "\",\"json\":\"" +
                    std::string(600, 'r') +
                    "\",\"item_id\":0,\"purchase_id\":\"\",\"cashNum\":120,"
                    "\"coinNum\":0,\"local_oder\":\"u1\"},";
            pending.back() = ']';
            pending += "}";
            files.emplace_back(folder + "/purchase_u1.txt", pending);
        } else if (kindName == "chest") {
            std::string own = "{\"items\":[";
            for (int i = 0; i < 40; ++i)
                own += "{\"id\":" + std::to_string(10101 + i * 100) + ",\"exp\":" + std::to_string(i) +
                       ",\"cate_id\":" + std::to_string(101 + i) + "},";
            own.back() = ']';
            own += "}";
            files.emplace_back(folder + "/ownData.txt", own);
            std::string chest =
                "{\"saved_at\":1700000000,\"data\":{\"free_box\":{\"count\":0,\"reset_time\":3600,"
                "\"progress\":0},\"major_box_box\":{\"count\":1,\"reset_time\":0,\"progress\":4},"
                "\"box\":[";
            for (int i = 1; i <= 3; ++i)
                chest += "{\"position\":" + std::to_string(i) +
                         ",\"coolDown\":10800,\"quality\":2,\"start_at\":\"\",\"name\":\"Silver Chest\"},";
            chest.back() = ']';
            chest += "}}";
            files.emplace_back(folder + "/chest_u1.txt", chest);
        } else {
            std::string progress = "31!";
            for (int level = 1; level <= 31; ++level) progress += std::to_string(level) + ",3;";
            progress.pop_back();
            files.erase(files.begin() + 1);  // a win settles no id
            files.emplace_back(folder + "/UnlockLevelEncrypt.txt",
                               StringEncrypt::GetEncryptString(progress, ""));
        }
        // Every file there already, with a last good copy, as on a device that has played.
        for (int round = 0; round < 2; ++round)
            for (const auto& [path, text] : files)
                engine::File::WriteAllText(path, text, engine::File::Replace::KeepLastGood);
    }
    ~Saves() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    bool Separately() const {
        bool ok = true;
        for (const auto& [path, text] : files)
            ok = engine::File::WriteAllText(path, text, engine::File::Replace::KeepLastGood) && ok;
        return ok;
    }
    bool Committed() const {
        engine::Application::SetPersistentDataPath(folder);
        engine::SaveCommit commit("bench");
        for (const auto& [path, text] : files) commit.Put(path, text);
        return commit.Commit();
    }
};

void BeforeAfter(benchmark::State& state, const char* kind) {
    engine::Debug::SetEcho(false);
    Saves before(kind), after(kind);
    if (before.folder.empty() || after.folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<double> separate, committed;
    auto timed = [](auto&& write) {
        auto start = std::chrono::steady_clock::now();
        bool ok = write();
        double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        return ok ? us : -1.0;
    };
    for (auto _ : state) {
        separate.push_back(timed([&] { return before.Separately(); }));
        committed.push_back(timed([&] { return after.Committed(); }));
        if (separate.back() < 0 || committed.back() < 0) state.SkipWithError("a write failed");
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double b = median(separate), a = median(committed);
    state.counters["before_us"] = b;
    state.counters["after_us"] = a;
    state.counters["ratio"] = b > 0 ? a / b : 0;
    engine::Application::ResetForTests();
}

// A paid cash pack: the balances, the pending record dropped, the settled payment.
void BM_GrantCommitPurchase(benchmark::State& state) {
    BeforeAfter(state, "purchase");
}
BENCHMARK(BM_GrantCommitPurchase)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A chest with 10 cards: the balances, the owned items, the chest record, the settled chest.
void BM_GrantCommitChest(benchmark::State& state) {
    BeforeAfter(state, "chest");
}
BENCHMARK(BM_GrantCommitChest)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The level-end save: the progress and the preferences (with the level text), as the writer does it.
void BM_GrantCommitLevelEnd(benchmark::State& state) {
    BeforeAfter(state, "win");
}
BENCHMARK(BM_GrantCommitLevelEnd)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
