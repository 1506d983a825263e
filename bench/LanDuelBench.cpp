// A whole LAN duel between two game processes on loopback, each stepping 60 frames a second of wall time
// headless: the room is made and joined, both ready up and every set is played to the result window on
// both. Reported: the duel's wall seconds (from the duel scene's start to the end of the match on the
// host), the requests per second both phones sent to the host meanwhile, and the worst frame of either side outside
// loading (target under 1 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The game time (seconds, paced to the wall) of the first trace line holding `text`; -1 when none.
double TimeOf(const std::string& log, const std::string& text) {
    const size_t at = log.find(text);
    if (at == std::string::npos) return -1;
    const size_t line = log.rfind('\n', at);
    return std::atof(log.c_str() + (line == std::string::npos ? 0 : line + 1));
}

long long WorstFrameUs(const std::string& log) {
    std::smatch m;
    static const std::regex played("LAN: played [0-9]+ frames, the worst ([0-9]+) us");
    return std::regex_search(log, m, played) ? std::atoll(m[1].str().c_str()) : -1;
}

int RequestsBetween(const std::string& log, double from, double to) {
    std::istringstream in(log);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        static const std::regex lan("log info Send:http://[^ ]*/(room|game)/");
        if (!std::regex_search(line, lan)) continue;
        const double t = std::atof(line.c_str());
        if (t >= from && t <= to) ++n;
    }
    return n;
}

void BM_LanDuelOnLoopback(benchmark::State& state) {
    const fs::path work = fs::temp_directory_path() / ("lan-duel-bench." + std::to_string(getpid()));
    const std::string source = ARCHERY_SOURCE_DIR;
    const int tag = getpid() % 20000;
    const std::string common = std::string(" --headless --test-hooks --trace --set lan_broadcast_addresses=127.255.255.255") +
                               " --set lan_udp_port=" + std::to_string(20000 + tag) +
                               " --set lan_http_port=" + std::to_string(40000 + tag);
    for (auto _ : state) {
        fs::remove_all(work);
        for (const char* who : {"host", "guest"}) {
            fs::create_directories(work / who);
            std::ofstream(work / who / "prefs.json")
                << R"({"firstinstall": {"int": 0}, "CompleteGuide": {"int": 1}, "nation": {"string": "DE"}})";
        }
        // The demo's host waits, with its room full, until a third phone was refused; no third phone plays
        // here, so that wait is over from the start.
        std::ofstream(work / "host" / "third_done");
        auto run = [&](const char* who) {
            return std::string(ARCHERY_EXE) + " --data-dir " + (work / who).string() + " --script " + source +
                   "/tests/lan/demo/" + who + ".txt" + common + " > " + (work / who).string() + ".log 2>&1";
        };
        const std::string both = "cd " + work.string() + " && (" + run("host") + " &) && sleep 1 && " + run("guest") +
                                 "; sleep 3";
        CommandResult r = RunCommand(both);
        const std::string host = Read(work / "host.log");
        const std::string guest = Read(work / "guest.log");
        const double begin = TimeOf(host, "Mode: WifiGame(Clone) begins");
        const double end = TimeOf(host, "LAN: the match ends");
        if (r.ExitCode() != 0 || begin < 0 || end < begin) {
            state.SkipWithError("the duel did not reach its end on the host");
            break;
        }
        const double seconds = end - begin;
        state.counters["duel_wall_s"] = seconds;
        // Each phone's trace runs on its own clock.
        const double guestBegin = TimeOf(guest, "Mode: WifiGame(Clone) begins");
        const double guestEnd = TimeOf(guest, "LAN: the match ends");
        state.counters["requests_per_s"] =
            (RequestsBetween(host, begin, end) + RequestsBetween(guest, guestBegin, guestEnd)) /
            std::max(seconds, 1.0);
        state.counters["worst_frame_us_host"] = static_cast<double>(WorstFrameUs(host));
        state.counters["worst_frame_us_joiner"] = static_cast<double>(WorstFrameUs(guest));
    }
    fs::remove_all(work);
}

}  // namespace

BENCHMARK(BM_LanDuelOnLoopback)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
