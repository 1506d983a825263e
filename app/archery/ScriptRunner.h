#pragma once
// Scripts for the headless driver: one command a line, run between engine frames that the runner steps
// itself at a fixed frame time (it never waits on the wall clock). A `#` at the start of a word begins a
// comment; blank lines are skipped. The whole script is checked before the first command runs: an unknown
// command or bad arguments are errors with their line number.
//
// Every command of the driver, one line each (the runner's own first, then those the driver adds from the
// file named before them):
//
//   wait SECONDS                 step frames for that much game time
//   frames N                     step N frames
//   until window NAME [TIMEOUT]  step until the window shows (default 10 s); a time-out stops the script
//   click PATH                   press and release at the centre of a button or toggle among active objects
//   tap X Y                      press and release at a screen point (pixels, origin bottom-left)
//   drag X1 Y1 X2 Y2 SECONDS     press, move there over that time, release
//   touch down X Y | touch move X Y | touch up    finger 0 by itself
//   key back                     the device's back key
//   send ID [int|float|bool|text VALUE]   a message through the main message centre
//   expect window NAME | expect no-window NAME    the window shows, or does not
//   expect text PATH REGEX       the text of the object (or its first text below) contains a match
//   expect inactive PATH         no active object is at PATH (a hidden button)
//   expect pref KEY VALUE        the preference holds the value
//   expect file NAME REGEX       the file NAME of the data folder holds a match (queued writes landed)
//   expect trace TEXT            a trace line containing TEXT came since the last expect trace or msg
//   expect msg ID                the message ID was sent since the last expect trace or msg
//   dump                         the UI tree: names, active flags, texts, buttons and toggles
//   quit                         ends the script
// TimeCommands.h:
//   seed N                       seeds the engine's random generator, which every random draw uses
//   clock advance SECONDS        moves the wall clock (from then on it also moves with the frames)
//   clock set ISO-DATE-TIME      sets the wall clock: 2024-12-31T23:59:30 is local time; a trailing Z or
//                                +HH:MM also makes that the local zone
//   app pause                    the app loses the focus and pauses; waits then pass time with no frames
//   app focus                    the app resumes and gets the focus back
//   app background SECONDS       pause, SECONDS of time away (wall and real-time clocks), focus
// PlatformCommands.h:
//   platform METHOD [ARG]        a platform callback on the bridge (or WeChat's); the rest of the line is ARG
//   platform deeplink TEXT       the link the app is launched with
//   ads ready PLACEMENT yes|no   the advertising service has the placement ready, or not
//   ads finish Finished|Skipped|Failed   the ad on screen ends so
// ScriptedServer.h (the game server of the run; started when a script uses one of these):
//   server reply PATH JSON       answer PATH so, every time until replaced
//   server reply-once PATH JSON  one answer, queued before the standing one
//   server fail PATH             drop the connection of every request to PATH
//   server garble PATH           answer PATH with a body that does not decode
//   server delay PATH SECONDS    answers to PATH wait that long (real-time clock); 0 removes the delay
//   expect server PATH FIELD VALUE   the last request to PATH carried FIELD with that VALUE
// ShotCommands.h:
//   range DISTANCE               a practice range with a target DISTANCE metres away
//   expect grade N               the range's last booked grade
// DuelCommands.h:
//   duel ARENA RECORDING SEAT    a duel in that arena against that recording, SEAT 1 or 2 opening
//   match ARENA [free]           the arena card's way in: Home closes and the matchmaking window shows
//   choose                       the arena chooser over the game's arena list
//   career                       the challenge career, as the profile page's button opens it
//   balloon                      the balloon game, as the Match page's AR button enters it
//   balloon aim                  the balloon game's view turned to the nearest balloon in play
// WindowCommands.h:
//   show WINDOW                  shows the window by its id name, as a button would
//   notice TEXT                  the server notice with that text, shown as on the way into Home
//   type PATH TEXT               types TEXT into the text field at PATH and ends the editing
//   resource NAME FIELD JSON     the shipped resource answer NAME with FIELD (dotted path) set to JSON
//   login off                    the player is no longer logged in, as playing offline leaves it
// ChestCommands.h:
//   quickopen BOX_ID QUALITY COST   the offer to open a won chest at once (all chest slots taken)
//   wonchest POSITION QUALITY    a chest won in the last duel for that slot, and the way back to Home
// LanCommands.h:
//   realtime                     from here on each frame waits for the wall clock (a peer process runs too);
//                                with --game-speed N the game clock runs up to N times the wall clock
//   until active PATH [TIMEOUT]  step until the object at PATH is active (default 10 s)
//   until file NAME [TIMEOUT]    step until the file NAME of the data folder exists (default 10 s)
//   lan play WINDOW TIMEOUT      plays the own arrows of the duel under way until the window shows
// Desktop.h:
//   screenshot FILE              the current frame as a PNG
//   render threads N             how many threads draw the frames from here on (0 = the cores less one)
//
// PATH of the object commands is an object name or a name path "a/b/c" (c under b under a, anywhere in the
// scene); it must name exactly one active object. PATH of the server commands is an endpoint path under the
// server's base address ("login", "reward/freeCoin"), or a whole path beginning with "/". Input commands
// step the frames they need (a press and a release are one frame apart) so the event system delivers them.
// A failed `expect` prints what it saw and the script goes on; the run then ends with status 1. Errors (a
// missing object, a time-out) print and stop the script.
//
// The trace lines the game prints with --trace (the runner's own "script" lines aside) are kept for the
// expect trace and expect msg commands, with or without --trace.
#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}

// What scripts ask of the window manager.
class IWindowQuery {
public:
    virtual ~IWindowQuery() = default;
    // A name of a window id ("Login", "TipsSingleButton").
    virtual bool IsKnown(const std::string& name) const = 0;
    virtual bool IsShowing(const std::string& name) const = 0;
    // The windows showing now, for failure reports.
    virtual std::string Describe() const = 0;
};

struct ScriptLine {
    int number = 0;                 // 1-based line of the script
    std::string text;               // the command as written, without its comment
    std::string command;            // the table entry it matched ("touch down")
    std::vector<std::string> args;  // the words after the command
    // The text from argument `index` to the end of the line, as written (for texts with spaces).
    std::string Rest(size_t index) const;

private:
    friend class ScriptRunner;
    std::vector<size_t> offsets;  // where each argument begins in `text`
};

class ScriptRunner {
public:
    enum class Outcome { Next, Failed, Stop, Quit };
    using Action = std::function<Outcome(ScriptRunner&)>;
    // Checks the line's arguments and binds them into an action; on a bad line, an empty action and a
    // reason in `error`.
    using Compiler = std::function<Action(const ScriptLine& line, std::string& error)>;

    struct Options {
        float frameStep = 1.0f / 60.0f;
        const IWindowQuery* windows = nullptr;  // not owned; null: window commands fail
        std::ostream* out = nullptr;            // dump; null: std::cout
        std::ostream* err = nullptr;            // failures and errors; null: std::cerr
        std::string name = "script";            // prefix of reported lines ("<name>:<line>: ...")
        // --game-speed: once `realtime` paces the frames, the game clock runs up to this many times the
        // wall clock (the real-time clocks stay on the wall clock); 1 plays at the wall clock's pace.
        float gameSpeed = 1.0f;
    };

    explicit ScriptRunner(Options options);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Adds or replaces a command. A name of two words ("touch down") is matched before one of one word.
    void AddCommand(const std::string& name, Compiler compile);

    // Parses and checks the whole script; false with "<name>:<line>: <reason>" in `error`.
    bool Load(const std::string& script, std::string& error);
    // Runs the loaded commands. 0 when every one succeeded, 1 after a failed expect or an error.
    int Run();

    // For commands.
    float frameStep() const { return options_.frameStep; }
    const IWindowQuery* windows() const { return options_.windows; }
    std::ostream& out() const;
    // Steps frames; stops early once the application asked to quit. While the app is paused the frames'
    // time passes on the wall and real-time clocks with no frame run.
    void StepFrames(long long frames);
    void StepSeconds(float seconds);
    long long FramesFor(float seconds) const;
    // Frames of a time-out on something the game clock does not drive (a peer process, the network):
    // FramesFor the seconds times the game speed once frames are paced, so a faster game clock never
    // makes such a time-out shorter on the wall clock.
    long long TimeoutFrames(float seconds) const;
    float gameSpeed() const { return options_.gameSpeed; }
    // The real-time clocks' share of each following frame, asked before each frame (the realtime pacer
    // sets it); the game clock always moves by the frame step. Null: the frame step.
    void SetRealStep(std::function<float()> realStep) { realStep_ = std::move(realStep); }
    bool realStepSet() const { return static_cast<bool>(realStep_); }
    // Runs before every frame and before the expectations that look outside the game (a scripted server
    // settling its exchanges); also callable by commands.
    void AddSync(std::function<void()> sync);
    void Sync();
    bool paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    // Moves the wall clock; `takeOver` freezes the system clock first, else a clock still on the system
    // time is left alone. Fractions of a millisecond add up across calls.
    void MoveWallClock(double seconds, bool takeOver);
    // The trace lines since the last expect trace or msg; `Consume` moves that mark past line `index`
    // (an index into the whole capture).
    std::vector<std::string> TraceSinceMark(size_t& firstIndex) const;
    void ConsumeTrace(size_t index);

    // Whole-text number parsing for commands.
    static bool ParseNumber(const std::string& text, double& out);
    static bool ParseInteger(const std::string& text, long long& out);
    // Reports against the running line.
    Outcome Fail(const std::string& what);
    Outcome Error(const std::string& what);
    // "<name>:<line>: <command>: <kind>: <what>" on the error stream, against the running line (a check
    // running beside the script, like the UI check).
    void Report(const std::string& kind, const std::string& what);
    // The run ends with status 1 whatever its commands did.
    void MarkFailed() { markedFailed_ = true; }
    bool markedFailed() const { return markedFailed_; }

    // The one active object at a name or name path; null with a reason.
    static engine::GameObject* FindActive(const std::string& path, std::string& error);
    // Names from the scene root down, joined by "/".
    static std::string PathOf(const engine::GameObject* go);
    // The UI tree, one object a line.
    static std::string DumpUI();

    // Finger 0 of the script's touch commands.
    bool touchDown = false;
    engine::Vector2 touchAt;

private:

    struct Loaded {
        ScriptLine line;
        Action action;
    };

    Options options_;
    std::map<std::string, Compiler> commands_;
    std::vector<Loaded> script_;
    const ScriptLine* current_ = nullptr;
    std::vector<std::function<void()>> syncs_;
    std::function<float()> realStep_;
    bool paused_ = false;
    bool markedFailed_ = false;
    double wallClockRemainder_ = 0;  // ms not yet moved
    // Every trace line heard, from any thread.
    mutable std::mutex traceMutex_;
    std::vector<std::string> trace_;
    size_t traceMark_ = 0;
    bool ownLine_ = false;  // the runner's "script" line is being traced
    int traceTap_ = 0;
};
