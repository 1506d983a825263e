/*
 * Checks the driver's window and screenshot options, partly in process through Driver::Parse and
 * partly by running the built executable with no display to reach. Each run takes its script, data
 * folder and picture path from a temporary folder, and is judged by its exit code, its merged
 * output and the PNG read back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "archery/Driver.h"
#include "engine/render/PixelBuffer.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct RunOutput {
    int exitCode = -1;
    std::string output;
};

// The executable with no display to open a window on.
RunOutput Headless(const std::string& args) {
    // Both variables are removed because either one could lead to a real desktop on the machine
    // running the tests, and then a window would open.
    CommandResult run = RunCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY " ARCHERY_TEST_BINARY_DIR "/app/archery " + args + " 2>&1");
    // Braced initialisers are evaluated left to right, so the exit code is read before the output
    // is moved out of `run`.
    return {run.ExitCode(), std::move(run.output)};
}

}  // namespace

TEST(DesktopDriverTest, WindowIsAskedForWithItsOwnFlagAndExcludesHeadless) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool window;
    };
    const Case cases[] = {
        {{"archery"}, true, false},
        {{"archery", "--headless"}, true, false},
        {{"archery", "--window"}, true, true},
        {{"archery", "--headless", "--window"}, false, false},
    };
    for (const Case& c : cases) {
        DriverOptions o;
        std::string error;
        bool ok = Driver::Parse(static_cast<int>(c.args.size()), c.args.data(), o, error);
        EXPECT_EQ(ok, c.ok) << c.args.size() << " " << error;
        // After a refused parse the options are not compared, so the last row's `window` value is
        // never looked at.
        if (ok) {
            EXPECT_EQ(o.window, c.window);
        }
    }
}

TEST(DesktopDriverTest, ScreenshotWritesThePngOfTheFrameAndWindowFallsBackToHeadless) {
    test_support::TempDir dir("desktop_driver");
    fs::path shot = dir.path() / "frame.png";
    fs::path script = dir.path() / "shot.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the executable reads it.
    std::ofstream(script) << "frames 3\nscreenshot " << shot.string() << "\nquit\n";
    RunOutput r =
        Headless("--window --data-dir " + (dir.path() / "data").string() + " --script " + script.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("running headless"), std::string::npos) << r.output;
    engine::PixelBuffer png;
    ASSERT_TRUE(engine::PixelBuffer::LoadPNG(shot.string(), png));
    EXPECT_EQ(png.width(), 1080);
    EXPECT_EQ(png.height(), 1920);
}

TEST(DesktopDriverTest, ScreenshotNeedsAFileAndReportsOneItCannotWrite) {
    test_support::TempDir dir("desktop_driver");
    fs::path script = dir.path() / "bad.txt";
    std::ofstream(script) << "screenshot\n";
    RunOutput r =
        Headless("--headless --data-dir " + (dir.path() / "data").string() + " --script " + script.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("usage: screenshot FILE"), std::string::npos) << r.output;

    // Opening the script again truncates it, which leaves one command. The folders "no/such" are
    // never created, so the picture's file cannot be opened.
    std::ofstream(script) << "screenshot " << (dir.path() / "no" / "such" / "dir.png").string() << "\n";
    r = Headless("--headless --data-dir " + (dir.path() / "data").string() + " --script " + script.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot write the screenshot"), std::string::npos) << r.output;
}
