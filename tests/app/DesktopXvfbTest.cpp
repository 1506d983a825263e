// The game in a real window on a virtual X display: mouse and key events from outside reach the game,
// the window shows a picture, and a terminate signal quits cleanly. Skipped unless xvfb-run, xdotool and
// xwd are installed (Debian xvfb, xdotool, x11-apps).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kSession = R"sh(#!/bin/bash
# $1 the executable, $2 a work folder. Prints the game's exit status last.
"$1" --window --data-dir "$2/data" --seconds 30 --trace > "$2/out.txt" 2>&1 &
pid=$!
wid=
for i in $(seq 100); do
  wid=$(xdotool search --name '^Archery$' 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.1
done
if [ -z "$wid" ]; then kill -9 $pid; echo "no window"; exit 3; fi
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
cx=$((X + WIDTH / 2)); cy=$((Y + HEIGHT / 2))
xdotool mousemove $cx $cy
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mousemove $((cx + 40)) $cy
sleep 0.3
xdotool mouseup 1
sleep 0.3
xdotool key --window "$wid" Escape
sleep 0.5
xwd -root -silent > "$2/screen.xwd"
kill -TERM $pid
wait $pid
echo "exit $?"
)sh";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(DesktopXvfbTest, MouseAndEscapeReachTheGameInAWindowThatDrawsAndQuitsOnTerminate) {
#ifdef __SANITIZE_ADDRESS__
    // The display, sound and font libraries the window loads keep allocations to exit,
    // which the leak checker reports as the game's; the normal build runs this test.
    GTEST_SKIP() << "not run under the address sanitizer";
#endif
    if (std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && "
                    "command -v xwd >/dev/null") != 0)
        GTEST_SKIP() << "needs xvfb-run, xdotool and xwd";
    std::string tmpl = (fs::temp_directory_path() / "desktop_xvfb_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    fs::path dir = tmpl;
    std::ofstream(dir / "session.sh") << kSession;
    std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash " + (dir / "session.sh").string() +
                          " " ARCHERY_TEST_BINARY_DIR "/app/archery " + dir.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string result;
    char buffer[1024];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.append(buffer, n);
    pclose(pipe);
    std::string out = ReadAll(dir / "out.txt");

    EXPECT_NE(result.find("exit 0"), std::string::npos) << result << out;
    EXPECT_NE(out.find("Desktop window: "), std::string::npos) << out;
    // The press in the middle of the window is the middle of the game's 1080 x 1920 screen.
    for (const char* line : {"desktop press 54", "desktop release ", "desktop key Escape", "desktop quit"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // The screen holds the window's picture: not all black.
    std::string screen = ReadAll(dir / "screen.xwd");
    ASSERT_GT(screen.size(), 1280u * 1024u * 3u);
    size_t lit = 0;
    for (size_t i = screen.size() / 4; i < screen.size() * 3 / 4; ++i) lit += screen[i] != 0;
    EXPECT_GT(lit, screen.size() / 20);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
