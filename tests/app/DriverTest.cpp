/*
 * Runs the built executable through the shell and judges it by exit code and printed lines,
 * chiefly the timed trace that --trace adds. RunArchery splits the merged output into lines,
 * ParseTrace takes one line apart, and HasTrace searches for a kind and a text prefix. The fixture
 * gives each test its own folder, which the runs use for data, settings and scripts. Tests that
 * need an environment variable or separate output streams build their command themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;  // stdout and stderr together
};

// `args` is pasted into a shell command unquoted, so spaces separate arguments and shell
// characters would take effect. Standard error is merged in, which lets callers look for usage
// messages and trace lines in one list.
RunResult RunArchery(const std::string& args) {
    RunResult result;
    const CommandResult run =
        RunCommand(std::string(ARCHERY_TEST_BINARY_DIR "/app/archery ") + args + " 2>&1");
    result.exitCode = run.ExitCode();
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
    return result;
}

// A trace line: "<seconds with 3 decimals> <kind> <text>".
struct TraceLine {
    std::string time, kind, text;
};

std::optional<TraceLine> ParseTrace(const std::string& line) {
    size_t dot = line.find('.');
    size_t space = line.find(' ');
    // A missing dot has to be ruled out before the sum: npos + 4 wraps round to 3, so a line with
    // a space at index 3 would pass the last test. A missing space fails that comparison by
    // itself.
    if (dot == std::string::npos || dot == 0 || space != dot + 4) return std::nullopt;
    // The cast is needed because isdigit is undefined for negative char values, which bytes
    // outside ASCII can be.
    for (size_t i = 0; i < space; ++i)
        if (i != dot && !std::isdigit(static_cast<unsigned char>(line[i]))) return std::nullopt;
    size_t second = line.find(' ', space + 1);
    if (second == std::string::npos || second + 1 >= line.size()) return std::nullopt;
    return TraceLine{line.substr(0, space), line.substr(space + 1, second - space - 1),
                     line.substr(second + 1)};
}

// A trace line of this kind whose text begins with `text` (and, when given, at this time).
bool HasTrace(const RunResult& r, const std::string& kind, const std::string& text,
              const std::string& time = "") {
    // rfind with start position 0 can match only at the beginning, so it is a prefix test. Times
    // are compared as printed text, which means "0.1" would not match "0.100".
    for (const auto& line : r.lines) {
        auto t = ParseTrace(line);
        if (t && t->kind == kind && t->text.rfind(text, 0) == 0 && (time.empty() || t->time == time))
            return true;
    }
    return false;
}

bool HasLineStartingWith(const RunResult& r, const std::string& prefix) {
    for (const auto& line : r.lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string Joined(const RunResult& r) {
    std::string all;
    for (const auto& l : r.lines) all += l + "\n";
    return all;
}

class ArcheryDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders. Anything left under the same name is deleted before the test starts.
        root = fs::path(::testing::TempDir()) /
               ("archery_driver_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // Two levels that SetUp does not create, so a run must make the parent folder as well as the
    // data folder.
    std::string DataDir() const { return (root / "data" / "nested").string(); }
    fs::path root;
};

}  // namespace

TEST_F(ArcheryDriver, HeadlessTraceRunShowsMessagesAndLogLinesAndExitsCleanly) {
    RunResult r = RunArchery("--headless --data-dir " + DataDir() + " --seconds 1 --trace");
    EXPECT_EQ(r.exitCode, 0) << Joined(r);
    EXPECT_TRUE(HasTrace(r, "log", "info UI: PushWindow : Login", "0.017")) << Joined(r);
    EXPECT_TRUE(HasTrace(r, "log", "info ")) << Joined(r);
    EXPECT_TRUE(fs::is_directory(DataDir())) << "the data folder is created";
    // Standard error is in these lines too, so a warning printed by a library, or even an empty
    // line, fails the test.
    for (const auto& line : r.lines) EXPECT_TRUE(ParseTrace(line).has_value()) << "stray output: " << line;
}

// A headless start that sends nothing and opens no window loads neither the transfer library nor SDL (nor
// what they pull in): the dynamic loader's own list of the files it mapped tells.
TEST_F(ArcheryDriver, AHeadlessStartLoadsNoTransferOrWindowLibrary) {
    // LD_DEBUG=files makes the glibc loader report its work on standard error, hence the
    // redirection. The variable has to stand before the executable, where RunArchery takes no
    // text.
    const CommandResult run = RunCommand("env LD_DEBUG=files " ARCHERY_TEST_BINARY_DIR "/app/archery --headless "
                                         "--data-dir " + DataDir() + " --seconds 0 2>&1");
    RunResult traced;
    traced.exitCode = run.ExitCode();
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) traced.lines.push_back(line);
    EXPECT_EQ(traced.exitCode, 0) << Joined(traced);
    // Guards against an empty pass: if the loader printed no list, no library name would be found
    // either. Seeing libc, which the executable needs, proves that the list was there.
    bool listed = false;
    for (const auto& line : traced.lines) {
        if (line.find("file=") == std::string::npos) continue;
        listed = listed || line.find("file=libc.so") != std::string::npos;
        for (const char* lib : {"libcurl", "libSDL2", "libnghttp2", "libssh2"})
            EXPECT_EQ(line.find(std::string("file=") + lib), std::string::npos) << line;
    }
    EXPECT_TRUE(listed) << "the loader listed no file: " << Joined(traced);
}

TEST_F(ArcheryDriver, FrameStepComesFromDtElseTheSettingElseTheDefault) {
    fs::create_directories(root / "assets");
    std::ofstream(root / "assets" / "settings.json") << R"({"frame_step": 0.1})";
    const std::string assets = " --assets-dir " + (root / "assets").string();
    struct Case {
        std::string args;
        std::string firstFrameTime;
    };
    // Each row adds a source that must win over those before it: the settings file's 0.1 replaces
    // the default, --set replaces the file's value with 0.5, and --dt 0.25 beats both. The first
    // frame's time stamp equals the step, so it shows which source won.
    const std::vector<Case> cases = {
        {"", "0.017"},
        {assets, "0.100"},
        {assets + " --set frame_step=0.5", "0.500"},
        {assets + " --set frame_step=0.5 --dt 0.25", "0.250"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.args);
        RunResult r = RunArchery("--headless --data-dir " + DataDir() + " --seconds 1 --trace" + tc.args);
        EXPECT_EQ(r.exitCode, 0) << Joined(r);
        EXPECT_TRUE(HasTrace(r, "log", "info UI: PushWindow : Login", tc.firstFrameTime)) << Joined(r);
    }
}

TEST_F(ArcheryDriver, BadArgumentsExitWithOneAndAUsageLine) {
    // Covers missing values, text where a number belongs, numbers out of range, malformed settings
    // and an unknown option. Both 0.5 and 17 are well-formed game speeds, refused for their size.
    for (const std::string args : {"--seconds", "--seconds abc", "--seconds -1", "--dt 0", "--set novalue",
                                   "--set =x", "--bogus", "--data-dir", "--game-speed 0.5", "--game-speed 17",
                                   "--game-speed fast"}) {
        SCOPED_TRACE(args);
        RunResult r = RunArchery("--headless " + args);
        EXPECT_EQ(r.exitCode, 1) << Joined(r);
        EXPECT_TRUE(HasLineStartingWith(r, "usage: archery ")) << Joined(r);
    }
}

TEST_F(ArcheryDriver, WithoutTraceNothingIsPrintedOnStandardOutput) {
    // Standard error is thrown away instead of merged, so the captured output is standard output
    // alone.
    std::string command = std::string(ARCHERY_TEST_BINARY_DIR "/app/archery --headless --data-dir ") +
                          DataDir() + " --seconds 0.1 2>/dev/null";
    const CommandResult run = RunCommand(command);
    ASSERT_NE(run.status, -1);
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_EQ(run.output, "");
}

TEST_F(ArcheryDriver, TwoRunsOfOneSeededScriptGiveTheSameTrace) {
    // The login draws the player's name; a duel result left unsent goes to the scripted server, which ends
    // the login; the player logs in again, plays on and the same name is read back.
    const fs::path script = root / "seeded.txt";
    // Performs one complete run from a fresh start and returns its trace with the parts that may
    // differ between equal runs taken out.
    auto run = [&](int seed) {
        std::ofstream(script) << "seed " << seed << "\n"
                              << "server reply-once battle/result/upload {\"code\":\"20\"}\n"
                                 "until window TipsDoubleButton 5\n"
                                 "wait 0.5\n"
                                 "click btnLeft\n"
                                 "until window Home 10\n"
                                 "wait 2\n";
        // Without this wipe a second run would find the files saved by the first and could take
        // another path. The folder is made again at once because ofstream does not create folders
        // and would silently write nothing.
        fs::remove_all(DataDir());
        fs::create_directories(DataDir());
        std::ofstream(fs::path(DataDir()) / "prefs.json")
            << R"({"firstinstall": {"int": 0}, "CompleteGuide": {"int": 1}, "nation": {"string": "DE"}})";
        std::ofstream(fs::path(DataDir()) / "pvp_100042.txt")
            << R"({"user_id":"100042","vertificationCode":"5d8b02e6f1a4","field":2,"round":3,"win":true})";
        // The same device both times.
        std::ofstream(fs::path(DataDir()) / "device_id.txt") << "0123456789abcdef0123456789abcdef";
        RunResult r = RunArchery("--headless --data-dir " + DataDir() + " --script " + script.string() +
                                 " --test-hooks --trace");
        EXPECT_EQ(r.exitCode, 0) << Joined(r);
        // The server's port is the one thing a run may pick anew.
        static const std::regex kPort("127\\.0\\.0\\.1:[0-9]+");
        std::string trace;
        // The trace echoes the script's seed line. It is dropped because the number in it would
        // make runs with different seeds differ even if the seed reached no draw, and the last
        // check would then prove nothing.
        for (const auto& line : r.lines)
            if (line.find(" script 1 seed ") == std::string::npos)
                trace += std::regex_replace(line, kPort, "127.0.0.1:PORT") + "\n";
        return trace;
    };
    const std::string first = run(3);
    // Two runs that stopped early in the same way would also compare equal, so the first trace
    // must show that the upload and the name draw took place.
    EXPECT_NE(first.find("server got battle/result/upload"), std::string::npos) << first;
    EXPECT_NE(first.find("log info Login: New_username "), std::string::npos) << first;
    EXPECT_EQ(run(3), first);
    // The seed reaches the draws: other seeds give other runs.
    std::set<std::string> others;
    for (int seed : {1, 2}) others.insert(run(seed));
    others.insert(first);
    // The set holds the traces of seeds 1, 2 and 3 and merges equal ones. Two seeds may happen to
    // agree; the test fails only if all three do.
    EXPECT_GT(others.size(), 1u);
}
