// The game in a real window on a virtual X display, driven from outside with xdotool: mouse and key
// events reach the game, sound goes to an SDL audio device when there is one, the window shows a picture,
// a player clicks and shoots through the first start, and a terminate signal quits cleanly. Skipped unless
// xvfb-run, xdotool and xwd are installed (Debian xvfb, xdotool, x11-apps).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Polling helpers every session starts with. $1 the executable, $2 a work folder; the game's output (its
// trace) goes to $2/out.txt. `waitfor TEXT SECONDS` polls the trace; `at X Y` is the window pixel of a
// point of the 1080 x 1920 design screen (top-left origin), through the letterbox of the current geometry.
const char* const kPrelude = R"sh(#!/bin/bash
out="$2/out.txt"
fail() { echo "failed: $*"; kill -9 $pid 2>/dev/null; exit 3; }
waitfor() {
  for i in $(seq $(( $2 * 20 ))); do grep -qF -- "$1" "$out" && return 0; sleep 0.05; done
  fail "no '$1' within $2 s"
}
findwindow() {
  for i in $(seq 150); do
    # Only a mapped window: one made and replaced while the window starts up is gone by the time it is used.
    wid=$(xdotool search --onlyvisible --name '^Archery$' 2>/dev/null | tail -1)
    [ -n "$wid" ] && return 0
    sleep 0.1
  done
  fail "no window"
}
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  if [ $((WIDTH * 1920)) -gt $((HEIGHT * 1080)) ]; then
    PH=$HEIGHT; PW=$((HEIGHT * 1080 / 1920)); PX=$(((WIDTH - PW) / 2)); PY=0
  else
    PW=$WIDTH; PH=$((WIDTH * 1920 / 1080)); PX=0; PY=$(((HEIGHT - PH) / 2))
  fi
}
at() { echo $((X + PX + $1 * PW / 1080)) $((Y + PY + $2 * PH / 1920)); }
quit() {
  kill -TERM $pid
  wait $pid
  echo "exit $?"
}
)sh";

const char* const kMouseAndKeys = R"sh(
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2/sound.raw" \
  "$1" --window --data-dir "$2/data" --seconds 30 --trace > "$out" 2>&1 &
pid=$!
findwindow
waitfor "window enter Flag" 15
geometry
xdotool mousemove $(at 540 960)
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mousemove $(at 620 960)
sleep 0.3
xdotool mouseup 1
sleep 0.3
xdotool key --window "$wid" Escape
waitfor "desktop key Escape" 5
sleep 0.3
xwd -root -silent > "$2/screen.xwd"
quit
)sh";

// The first start with the mouse, in a window made wider than the picture so it is letterboxed: the
// flag window's Germany flag and Choose button, then the tutorial's first arrow drawn, aimed, held and
// released.
const char* const kFirstStart = R"sh(
"$1" --window --data-dir "$2/data" --seconds 40 --trace > "$out" 2>&1 &
pid=$!
waitfor "window enter Flag" 15
findwindow
xdotool windowsize "$wid" 700 800
for i in $(seq 100); do
  geometry
  [ "$WIDTH" = 700 ] && [ "$HEIGHT" = 800 ] && break
  sleep 0.05
done
waitfor "desktop picture $PX $PY $PW $PH" 5
echo "picture $PX $PY $PW $PH"
# The flags take clicks once the window's 0.4 s fade-in is over; nothing traces that end.
sleep 1
xdotool mousemove $(at 870 730) click 1
waitfor "desktop release" 5
sleep 0.2
xdotool mousemove $(at 540 1520) click 1
waitfor "window show Guide" 15
waitfor "msg Msg_GameUIEnter" 10
xdotool mousemove $(at 540 960) mousedown 1
sleep 0.5
xdotool mousemove $(at 548 952)
waitfor "msg Msg_AimPos" 8
sleep 0.8
xdotool mouseup 1
waitfor "msg Msg_Shoot" 5
waitfor "msg Msg_ShowScoreAnim" 8
xwd -id "$wid" -silent > "$2/screen.xwd"
quit
)sh";

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Session {
    fs::path dir;
    std::string result;  // what the session script printed
    std::string out;     // the game's output and trace

    ~Session() { test_support::RemoveTempDir(dir); }
};

bool ToolsMissing() {
    return std::system(
               "command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && "
               "command -v xwd >/dev/null") != 0;
}

void RunSession(const char* body, Session& s) {
    s.dir = test_support::MakeTempDir("desktop_xvfb");
    ASSERT_FALSE(s.dir.empty());
    std::ofstream(s.dir / "session.sh") << kPrelude << body;
    std::string command = "timeout 90 xvfb-run -a -s '-screen 0 1280x1024x24' bash " +
                          (s.dir / "session.sh").string() + " " ARCHERY_TEST_BINARY_DIR "/app/archery " +
                          s.dir.string() + " 2>&1";
    CommandResult run = RunCommand(command);
    ASSERT_NE(run.status, -1) << run.output;
    s.result = std::move(run.output);
    s.out = ReadAll(s.dir / "out.txt");
}

// An xwd dump (ZPixmap, true colour) as 0xRRGGBB pixels.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadXwd(const std::string& data, Picture& p) {
    if (data.size() < 100) return false;
    auto field = [&](int i) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
        return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
               static_cast<uint32_t>(b[2]) << 8 | b[3];
    };
    const uint32_t header = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0,
                   bits = field(11), line = field(12), ncolors = field(19);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    if (field(2) != 2 || (bits != 24 && bits != 32) || width == 0 || height == 0) return false;
    const size_t start = header + static_cast<size_t>(ncolors) * 12, bytes = bits / 8;
    if (data.size() < start + static_cast<size_t>(line) * height) return false;
    p.width = static_cast<int>(width);
    p.height = static_cast<int>(height);
    p.pixels.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + start +
                            static_cast<size_t>(y) * line + x * bytes;
            uint32_t v = 0;
            for (size_t i = 0; i < bytes; ++i)
                v |= static_cast<uint32_t>(b[i]) << (8 * (lsbFirst ? i : bytes - 1 - i));
            uint32_t rgb = 0;
            for (uint32_t mask : masks) {
                const int shift = mask ? __builtin_ctz(mask) : 0;
                rgb = rgb << 8 | ((v & mask) >> shift & 0xFF);
            }
            p.pixels[static_cast<size_t>(y) * width + x] = rgb;
        }
    return true;
}

// The traced "desktop press X Y" points, in the game's screen pixels.
std::vector<std::pair<int, int>> Presses(const std::string& out) {
    std::vector<std::pair<int, int>> points;
    std::regex press(R"(desktop press (-?\d+) (-?\d+))");
    for (std::sregex_iterator it(out.begin(), out.end(), press), end; it != end; ++it)
        points.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return points;
}

}  // namespace

TEST(DesktopXvfbTest, MouseAndEscapeReachTheGameInAWindowThatDrawsPlaysSoundAndQuitsOnTerminate) {
#ifdef __SANITIZE_ADDRESS__
    // The display, sound and font libraries the window loads keep allocations to exit,
    // which the leak checker reports as the game's; the normal build runs this test.
    GTEST_SKIP() << "not run under the address sanitizer";
#endif
    if (ToolsMissing()) GTEST_SKIP() << "needs xvfb-run, xdotool and xwd";
    Session s;
    RunSession(kMouseAndKeys, s);
    const std::string& out = s.out;

    EXPECT_NE(s.result.find("exit 0"), std::string::npos) << s.result << out;
    EXPECT_NE(out.find("Desktop window: "), std::string::npos) << out;
    // The press in the middle of the window is the middle of the game's 1080 x 1920 screen.
    for (const char* line : {"desktop press 54", "desktop release ", "desktop key Escape", "desktop quit"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    // SDL's file device stands in for a sound card: the start-up music reaches it.
    EXPECT_NE(out.find(", with sound"), std::string::npos) << out;
    std::string sound = ReadAll(s.dir / "sound.raw");
    size_t audible = 0;
    for (size_t i = 0; i + sizeof(float) <= sound.size(); i += sizeof(float)) {
        float v;
        std::memcpy(&v, sound.data() + i, sizeof v);
        audible += v > 0.01f || v < -0.01f;
    }
    EXPECT_GT(audible, 1000u) << sound.size() << " bytes of sound";

    // The screen holds the window's picture: not all black.
    std::string screen = ReadAll(s.dir / "screen.xwd");
    ASSERT_GT(screen.size(), 1280u * 1024u * 3u);
    size_t lit = 0;
    for (size_t i = screen.size() / 4; i < screen.size() * 3 / 4; ++i) lit += screen[i] != 0;
    EXPECT_GT(lit, screen.size() / 20);
}

TEST(DesktopXvfbTest, AMouseClicksThroughTheFlagWindowAndShootsTheTutorialsFirstArrowInALetterboxedWindow) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "not run under the address sanitizer";
#endif
    if (ToolsMissing()) GTEST_SKIP() << "needs xvfb-run, xdotool and xwd";
    Session s;
    RunSession(kFirstStart, s);
    const std::string& out = s.out;
    const std::string all = s.result + out;

    EXPECT_NE(s.result.find("exit 0"), std::string::npos) << all;
    // 700 x 800 holds a 450 x 800 picture between two bars of 125.
    EXPECT_NE(s.result.find("picture 125 0 450 800"), std::string::npos) << all;
    for (const char* line : {"window show Guide", "msg Msg_Shoot", "msg Msg_ShowScoreAnim", "desktop quit"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << all;
    // The Germany flag was the one clicked, and Choose confirmed it.
    const std::string prefs = ReadAll(s.dir / "data" / "prefs.json");
    EXPECT_TRUE(std::regex_search(prefs, std::regex(R"("nation"\s*:\s*\{\s*"string"\s*:\s*"DE")"))) << prefs;

    // Flag, Choose and the draw landed where their design places are (y grows upwards in the game).
    const auto presses = Presses(out);
    const std::pair<int, int> want[] = {{870, 1190}, {540, 400}, {540, 960}};
    ASSERT_GE(presses.size(), 3u) << all;
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(presses[i].first, want[i].first, 4) << i;
        EXPECT_NEAR(presses[i].second, want[i].second, 4) << i;
    }
    // No sound device under Xvfb: the game plays on without one and without the sound library's noise.
    if (out.find(", without sound") != std::string::npos) {
        EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
        EXPECT_EQ(out.find("log warning Desktop audio"), std::string::npos) << out;
    }

    // The window's picture: the range and the tutorial drawn in the middle, black bars at the sides.
    Picture shot;
    ASSERT_TRUE(ReadXwd(ReadAll(s.dir / "screen.xwd"), shot));
    ASSERT_EQ(shot.width, 700);
    ASSERT_EQ(shot.height, 800);
    std::set<uint32_t> colours;
    for (int y = 0; y < 800; y += 4)
        for (int x = 130; x < 570; x += 4) colours.insert(shot.At(x, y));
    EXPECT_GT(colours.size(), 20u);
    for (int y = 0; y < 800; y += 40) {
        EXPECT_EQ(shot.At(20, y), 0u) << y;
        EXPECT_EQ(shot.At(680, y), 0u) << y;
    }
}
