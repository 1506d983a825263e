// Runs every script in tests/app/scripts/, and the main job's scripts in assets/scripts/, through the
// real executable:
//   archery --headless --data-dir <fresh folder> --script <file> --test-hooks --trace --ui-check fail
// (the UI check, UiCheck.h, looks at every window the script shows; a fault it finds fails the run)
// A script states what the run must show in its own comment lines:
//   # exit: N          the exit status (default 0)
//   # output: TEXT     a text the output (stdout and stderr) must contain; any number of these
//   # prefs: JSON      the preference file the data folder starts with
//   # set: KEY=VALUE   a setting passed as --set; any number of these
//   # file: NAME TEXT  a file (a plain name) the data folder starts with, holding TEXT; any number of these
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

fs::path ScriptsDir() {
    return fs::path(ARCHERY_TEST_SOURCE_DIR) / "app" / "scripts";
}

std::vector<std::string> Scripts() {
    std::vector<std::string> paths;
    for (const fs::path& dir : {ScriptsDir(), ScriptsDir().parent_path().parent_path().parent_path() / "assets" /
                                                  "scripts"}) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().extension() == ".txt") paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

struct Expectations {
    int exit = 0;
    std::vector<std::string> outputs;
    std::string prefs;
    std::vector<std::string> settings;
    std::vector<std::pair<std::string, std::string>> files;
};

Expectations ReadExpectations(const fs::path& script) {
    Expectations e;
    std::ifstream in(script);
    for (std::string line; std::getline(in, line);) {
        auto take = [&](const std::string& tag, std::string& into) {
            if (line.rfind(tag, 0) != 0) return false;
            into = line.substr(tag.size());
            return true;
        };
        std::string v;
        if (take("# exit: ", v))
            e.exit = std::stoi(v);
        else if (take("# output: ", v))
            e.outputs.push_back(v);
        else if (take("# prefs: ", v))
            e.prefs = v;
        else if (take("# set: ", v))
            e.settings.push_back(v);
        else if (take("# file: ", v))
            e.files.emplace_back(v.substr(0, v.find(' ')),
                                 v.find(' ') == std::string::npos ? "" : v.substr(v.find(' ') + 1));
    }
    return e;
}

std::string Shell(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class ScriptEndToEnd : public ::testing::TestWithParam<std::string> {};

TEST_P(ScriptEndToEnd, RunsAsItsCommentsSay) {
    // The list holds whole paths (relative ones too, when the build names sources relatively).
    const fs::path script = GetParam();
    const Expectations want = ReadExpectations(script);
    const fs::path data = fs::path(::testing::TempDir()) /
                          ("archery_script_" + std::to_string(getpid()) + "_" + script.stem().string());
    fs::remove_all(data);
    fs::create_directories(data);
    if (!want.prefs.empty()) std::ofstream(data / "prefs.json") << want.prefs;
    for (const auto& [name, text] : want.files) {
        ASSERT_TRUE(!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..")
            << "not a plain file name: " << name;
        std::ofstream(data / name) << text;
    }

    std::string command = std::string(ARCHERY_TEST_BINARY_DIR "/app/archery --headless --data-dir ") +
                          Shell(data.string()) + " --script " + Shell(script.string()) +
                          " --test-hooks --trace --ui-check fail";
    for (const auto& setting : want.settings) command += " --set " + Shell(setting);
    command += " 2>&1";
    const CommandResult run = RunCommand(command);
    fs::remove_all(data);

    const std::string& out = run.output;
    ASSERT_TRUE(WIFEXITED(run.status)) << out;
    EXPECT_EQ(WEXITSTATUS(run.status), want.exit) << out;
    for (const auto& text : want.outputs) EXPECT_NE(out.find(text), std::string::npos) << text << "\n" << out;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptEndToEnd, ::testing::ValuesIn(Scripts()), TestName);

}  // namespace
