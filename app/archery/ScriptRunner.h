#pragma once
// Scripts for the headless driver: one command a line, run between engine frames that the runner steps
// itself at a fixed frame time (it never waits on the wall clock). A `#` at the start of a word begins a
// comment; blank lines are skipped. The whole script is checked before the first command runs: an unknown
// command or bad arguments are errors with their line number.
//
//   wait SECONDS                 step frames for that much game time
//   frames N                     step N frames
//   until window NAME [TIMEOUT]  step until the window shows (default 10 s); a time-out stops the script
//   click PATH                   press and release at the centre of a button or toggle among active objects
//   tap X Y                      press and release at a screen point (pixels, origin bottom-left)
//   drag X1 Y1 X2 Y2 SECONDS     press, move there over that time, release
//   touch down X Y | touch move X Y | touch up
//   key back                     the device's back key
//   send ID [int|float|bool|text VALUE]   a message through the main message centre
//   expect window NAME | expect no-window NAME
//   expect text PATH REGEX       the text of the object (or its first text below) contains a match
//   expect pref KEY VALUE        the preference holds the value
//   dump                         the UI tree: names, active flags, texts, buttons and toggles
//   quit
//
// PATH is an object name or a name path "a/b/c" (c under b under a, anywhere in the scene); it must name
// exactly one active object. Input commands step the frames they need (a press and a release are one frame
// apart) so the event system delivers them. A failed `expect` prints what it saw and the script goes on;
// the run then ends with status 1. Errors (a missing object, a time-out) print and stop the script.
#include <functional>
#include <iosfwd>
#include <map>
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
    };

    explicit ScriptRunner(Options options);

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
    // Steps frames; stops early once the application asked to quit.
    void StepFrames(long long frames);
    void StepSeconds(float seconds);
    long long FramesFor(float seconds) const;
    // Reports against the running line.
    Outcome Fail(const std::string& what);
    Outcome Error(const std::string& what);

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
    void Report(const std::string& kind, const std::string& what);

    struct Loaded {
        ScriptLine line;
        Action action;
    };

    Options options_;
    std::map<std::string, Compiler> commands_;
    std::vector<Loaded> script_;
    const ScriptLine* current_ = nullptr;
};
