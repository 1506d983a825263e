/*
 * Compiles a text script into a list of actions and plays them against the game frame by frame.
 * Loading picks a command by the first two words of a line, or else the first, and has its
 * compiler check the arguments, so commands must be added before Load and a bad line is reported
 * before anything runs. Run then calls the actions in order; they inject input, step the engine or
 * inspect its state, and their outcome decides whether the script goes on. Game time moves through
 * StepFrames, which also keeps a fake wall clock in step, while a tap on the trace collects the
 * lines that the expect commands search.
 */
#include "ScriptRunner.h"

// GCC 12 with the sanitizers reports a false "maybe uninitialized" inside std::regex's compiler.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <regex>
#include <sstream>

#include "engine/Application.h"
#include "engine/File.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/SwapToggle.h"
#include "shell/UnsafeMsgCenter.h"

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

constexpr float kDefaultUntilTimeout = 10.0f;
// The injected touches share this one finger id, so Moved and Ended carry on the touch that Began
// opened.
constexpr int kFinger = 0;

// The whole text has to be a number: "1.5s" fails because strtod stops before the s, and "inf" and
// "nan" are turned down by isfinite. errno is cleared first since strtod sets it only on an error.
// On failure `out` is left alone.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Reads base 10 only, so "010" is 10 and "0x10" is refused. A number too large for long long sets
// errno and fails too.
bool ParseInt(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

bool ParseBool(std::string text, bool& out) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text != "true" && text != "1" && text != "false" && text != "0") return false;
    out = text == "true" || text == "1";
    return true;
}

// Escapes line breaks, quotes and backslashes, so a value of several lines stays on one line of a
// report or dump.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

std::string Point(const Vector2& p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

// Checks the count of arguments: at least `min`, at most `max` (-1: any).
bool Arity(const ScriptLine& line, size_t min, int max, const char* usage, std::string& error) {
    // The sign of `max` is tested before the cast, because -1 as a size_t would be a huge number.
    if (line.args.size() < min || (max >= 0 && line.args.size() > static_cast<size_t>(max))) {
        error = std::string("usage: ") + usage;
        return false;
    }
    return true;
}

// Indexes the arguments without a bounds check, so callers must pass Arity first; that is why they
// chain the two with ||. Drag also reads its seconds through here.
bool Coordinates(const ScriptLine& line, size_t from, size_t count, std::vector<float>& out,
                 std::string& error) {
    out.clear();
    for (size_t i = from; i < from + count; ++i) {
        float v = 0;
        if (!ParseFloat(line.args[i], v)) {
            error = "not a number: " + line.args[i];
            return false;
        }
        out.push_back(v);
    }
    return true;
}

void Touch(TouchPhase phase, const Vector2& at) {
    Input::InjectTouch(kFinger, phase, at);
}

// The screen point a click aims at: the centre of the object's rect (overlay canvases draw in pixels).
bool CentreOf(GameObject* go, Vector2& out) {
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    if (!rt) return false;
    auto c = rt->GetWorldCorners();
    // The middle of two opposite corners: (100, 200) and (300, 260) give (200, 230).
    out = {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    return true;
}

bool IsClickable(GameObject* go) {
    auto* button = go->GetComponent<engine::Button>();
    auto* toggle = go->GetComponent<engine::Toggle>();
    // The settings' on/off switches are toggles of their own kind.
    auto* swap = go->GetComponent<SwapToggle>();
    // A component that is disabled, or sits on an inactive object, does not count. Whether a
    // button is interactable is not asked.
    return (button && button->isActiveAndEnabled()) || (toggle && toggle->isActiveAndEnabled()) ||
           (swap && swap->isActiveAndEnabled());
}

// A preference as the text it holds, with its type; false when unset.
bool ReadPref(const std::string& key, std::string& type, std::string& value) {
    if (!engine::PlayerPrefs::HasKey(key)) return false;
    // A default that no ordinary preference would equal. Getting it back means the key holds no
    // text, which tells that case from a stored empty text.
    const std::string none = "\x1f(no string)";
    std::string s = engine::PlayerPrefs::GetString(key, none);
    if (s != none) {
        type = "text";
        value = s;
        return true;
    }
    int a = engine::PlayerPrefs::GetInt(key, 0);
    // Asks twice with different defaults. A stored 5 comes back as 5 both times, and a stored 0 as
    // 0 both times, while a key without an int gives 0 and then 1.
    if (a == engine::PlayerPrefs::GetInt(key, 1)) {
        type = "int";
        value = std::to_string(a);
        return true;
    }
    // What is neither text nor int is taken for a float. The stream prints about six digits, so
    // this text serves the message; PrefMatches reads the number itself again.
    std::ostringstream f;
    f << engine::PlayerPrefs::GetFloat(key, 0.0f);
    type = "float";
    value = f.str();
    return true;
}

// `type` must come from ReadPref for the same key. Text is compared exactly and an int by value,
// so an expected "007" matches 7; an expected value that does not parse is a mismatch, not an
// error.
bool PrefMatches(const std::string& type, const std::string& key, const std::string& expected) {
    if (type == "text") return engine::PlayerPrefs::GetString(key) == expected;
    if (type == "int") {
        long long want = 0;
        return ParseInt(expected, want) && want == engine::PlayerPrefs::GetInt(key);
    }
    float want = 0;
    if (!ParseFloat(expected, want)) return false;
    float have = engine::PlayerPrefs::GetFloat(key);
    // The tolerance grows with the expected value but does not shrink below 1e-6: about 0.001 for
    // 1000, and 0.000001 for 0.5.
    return std::fabs(have - want) <= 1e-6f * std::max(1.0f, std::fabs(want));
}

// Prints the object's own switch, not its state in the hierarchy, so a child can read [on] below a
// parent that is [off]. Children follow their parent, indented by two more spaces for each level.
void DumpObject(const GameObject* go, int depth, std::ostringstream& out) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << go->name()
        << (go->activeSelf() ? " [on]" : " [off]");
    if (auto* text = go->GetComponent<engine::Text>()) out << " text=" << Quoted(text->text());
    if (auto* button = go->GetComponent<engine::Button>())
        out << (button->interactable() ? " button" : " button(not interactable)");
    if (auto* toggle = go->GetComponent<engine::Toggle>())
        out << (toggle->isOn() ? " toggle=on" : " toggle=off");
    out << "\n";
    for (int i = 0; i < go->childCount(); ++i) DumpObject(go->child(i), depth + 1, out);
}

void Collect(GameObject* go, const std::vector<std::string>& names, std::vector<GameObject*>& found) {
    // An inactive object ends the search of its whole subtree, since nothing below it can be
    // active in the hierarchy.
    if (!go->activeInHierarchy()) return;
    const GameObject* g = go;
    bool match = true;
    // Compares from the last name upwards while climbing the parents, so a path only has to match
    // the end of the full one: "Panel/Ok" finds Canvas/Panel/Ok. A path longer than the chain of
    // parents runs into a null parent and fails. The i-- > 0 form lets an unsigned index stop at
    // 0.
    for (size_t i = names.size(); i-- > 0;) {
        if (!g || g->name() != names[i]) {
            match = false;
            break;
        }
        g = g->parent();
    }
    if (match) found.push_back(go);
    // The search goes on below a match as well, so that FindActive sees each candidate and can
    // tell when a path is ambiguous.
    for (int i = 0; i < go->childCount(); ++i) Collect(go->child(i), names, found);
}

// ------------------------------------------------------------------ the commands

Action Wait(const ScriptLine& line, std::string& error) {
    float seconds = 0;
    if (!Arity(line, 1, 1, "wait SECONDS", error)) return nullptr;
    if (!ParseFloat(line.args[0], seconds) || seconds < 0) {
        error = "bad seconds: " + line.args[0];
        return nullptr;
    }
    return [seconds](ScriptRunner& r) {
        // Seconds become whole frames: with a step of 1/60 s, 0.5 runs 30 frames, and 0.005 runs
        // none because 0.3 rounds to 0.
        r.StepSeconds(seconds);
        return Outcome::Next;
    };
}

Action Frames(const ScriptLine& line, std::string& error) {
    long long n = 0;
    if (!Arity(line, 1, 1, "frames N", error)) return nullptr;
    if (!ParseInt(line.args[0], n) || n < 0) {
        error = "bad frame count: " + line.args[0];
        return nullptr;
    }
    return [n](ScriptRunner& r) {
        r.StepFrames(n);
        return Outcome::Next;
    };
}

Action UntilWindow(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 1, 2, "until window NAME [TIMEOUT]", error)) return nullptr;
    // Stays in force when no timeout is given.
    float timeout = kDefaultUntilTimeout;
    if (line.args.size() == 2 && (!ParseFloat(line.args[1], timeout) || timeout < 0)) {
        error = "bad timeout: " + line.args[1];
        return nullptr;
    }
    std::string name = line.args[0];
    return [name, timeout](ScriptRunner& r) {
        const IWindowQuery* windows = r.windows();
        if (!windows) return r.Error("there is no window manager");
        // A misspelt name stops the script at once instead of using up the timeout.
        if (!windows->IsKnown(name)) return r.Error("no window is named " + name);
        const long long frames = r.TimeoutFrames(timeout);
        // Looks before it steps, so a window that is already showing costs no frame and a timeout
        // of 0 still gets one look.
        for (long long i = 0;; ++i) {
            if (windows->IsShowing(name)) return Outcome::Next;
            // After a quit request StepFrames runs nothing more, so without this test the loop
            // would count down the remaining frames with no chance of a change.
            if (i >= frames || engine::Application::IsQuitRequested()) break;
            r.StepFrames(1);
        }
        // Fail is called for its report only. The return value is Stop, so the lines that rely on
        // the window do not run.
        r.Fail("not showing after " + std::to_string(timeout) + " s; showing: " + windows->Describe());
        return Outcome::Stop;
    };
}

Action Click(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 1, -1, "click PATH", error)) return nullptr;
    std::string path = line.Rest(0);
    return [path](ScriptRunner& r) {
        std::string why;
        GameObject* target = ScriptRunner::FindActive(path, why);
        if (!target) return r.Error(why);
        if (!IsClickable(target))
            return r.Error(ScriptRunner::PathOf(target) + " is no active button or toggle");
        Vector2 at;
        if (!CentreOf(target, at)) return r.Error(ScriptRunner::PathOf(target) + " is not a UI object");
        // Finds out what a real touch would hit. The click handler is looked up from the front
        // hit, so a label inside a button still leads to the button, while a window lying over it
        // makes the receiver differ and is reported as an error.
        auto hits = engine::EventSystem::current()->RaycastAll(at);
        GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
        GameObject* receiver = engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(hit);
        if (receiver != target)
            return r.Error("a touch at " + Point(at) + " reaches " +
                           (hit ? ScriptRunner::PathOf(hit) : std::string("nothing")) + ", not " +
                           ScriptRunner::PathOf(target));
        // Press and release are both injected before the next frame. Two frames then pass, so the
        // game can react before the next script line.
        Touch(TouchPhase::Began, at);
        Touch(TouchPhase::Ended, at);
        r.StepFrames(2);
        return Outcome::Next;
    };
}

Action Tap(const ScriptLine& line, std::string& error) {
    std::vector<float> v;
    if (!Arity(line, 2, 2, "tap X Y", error) || !Coordinates(line, 0, 2, v, error)) return nullptr;
    Vector2 at{v[0], v[1]};
    // Unlike click, this does not check what lies at the point, so it also works on places without
    // a button.
    return [at](ScriptRunner& r) {
        Touch(TouchPhase::Began, at);
        Touch(TouchPhase::Ended, at);
        r.StepFrames(2);
        return Outcome::Next;
    };
}

Action Drag(const ScriptLine& line, std::string& error) {
    std::vector<float> v;
    if (!Arity(line, 5, 5, "drag X1 Y1 X2 Y2 SECONDS", error) || !Coordinates(line, 0, 5, v, error))
        return nullptr;
    if (v[4] < 0) {
        error = "bad seconds: " + line.args[4];
        return nullptr;
    }
    Vector2 from{v[0], v[1]}, to{v[2], v[3]};
    float seconds = v[4];
    return [from, to, seconds](ScriptRunner& r) {
        // The press gets a frame of its own, so the game sees the start point before the finger
        // moves.
        Touch(TouchPhase::Began, from);
        r.StepFrames(1);
        // At least one step, so a drag of 0 seconds still reaches its end and the division below
        // is not by zero.
        const long long steps = std::max(1LL, r.FramesFor(seconds));
        for (long long i = 1; i <= steps; ++i) {
            // Runs from 1/steps to 1. Over 30 steps, a drag from (0, 0) to (300, 0) moves 10
            // pixels each frame, and the last move lands on the end point.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Touch(TouchPhase::Moved, from + (to - from) * t);
            r.StepFrames(1);
        }
        Touch(TouchPhase::Ended, to);
        r.StepFrames(1);
        return Outcome::Next;
    };
}

Action TouchDown(const ScriptLine& line, std::string& error) {
    std::vector<float> v;
    if (!Arity(line, 2, 2, "touch down X Y", error) || !Coordinates(line, 0, 2, v, error)) return nullptr;
    Vector2 at{v[0], v[1]};
    return [at](ScriptRunner& r) {
        // The held touch is kept on the runner, not in the closure, because down, move and up are
        // separate script lines that share it. Other lines can run while the finger is down.
        if (r.touchDown) return r.Error("a touch is down already");
        Touch(TouchPhase::Began, at);
        r.touchDown = true;
        r.touchAt = at;
        r.StepFrames(1);
        return Outcome::Next;
    };
}

Action TouchMove(const ScriptLine& line, std::string& error) {
    std::vector<float> v;
    if (!Arity(line, 2, 2, "touch move X Y", error) || !Coordinates(line, 0, 2, v, error)) return nullptr;
    Vector2 at{v[0], v[1]};
    return [at](ScriptRunner& r) {
        if (!r.touchDown) return r.Error("no touch is down");
        Touch(TouchPhase::Moved, at);
        r.touchAt = at;
        r.StepFrames(1);
        return Outcome::Next;
    };
}

Action TouchUp(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 0, 0, "touch up", error)) return nullptr;
    return [](ScriptRunner& r) {
        if (!r.touchDown) return r.Error("no touch is down");
        // The command takes no position, so the finger lifts where the last down or move left it.
        Touch(TouchPhase::Ended, r.touchAt);
        r.touchDown = false;
        r.StepFrames(1);
        return Outcome::Next;
    };
}

Action Key(const ScriptLine& line, std::string& error) {
    static const std::map<std::string, engine::KeyCode> keys = {{"back", engine::KeyCode::Escape}};
    if (!Arity(line, 1, 1, "key back", error)) return nullptr;
    auto it = keys.find(line.args[0]);
    if (it == keys.end()) {
        error = "unknown key: " + line.args[0];
        return nullptr;
    }
    engine::KeyCode key = it->second;
    return [key](ScriptRunner& r) {
        // Down and up each get their own frame, so code that polls the key can see both changes.
        Input::InjectKey(key, true);
        r.StepFrames(1);
        Input::InjectKey(key, false);
        r.StepFrames(1);
        return Outcome::Next;
    };
}

Action Send(const ScriptLine& line, std::string& error) {
    const char* usage = "send ID [int|float|bool|text VALUE]";
    // One argument is an ID with an empty payload. Exactly two would be a type without its value,
    // so that is refused.
    if (line.args.empty() || line.args.size() == 2) {
        error = std::string("usage: ") + usage;
        return nullptr;
    }
    std::string id = line.args[0];
    MsgData payload;
    if (line.args.size() > 1) {
        const std::string& type = line.args[1];
        const std::string value = line.Rest(2);
        long long i = 0;
        float f = 0;
        bool b = false;
        // Text is handled first because it may hold spaces and so span several arguments; the
        // other types need exactly one word.
        if (type == "text") {
            payload = value;
        } else if (line.args.size() != 3) {
            error = std::string("usage: ") + usage;
            return nullptr;
        } else if (type == "int" && ParseInt(value, i) && i >= INT32_MIN && i <= INT32_MAX) {
            // The cast loses nothing: the branch lets through only what fits 32 bits, so
            // 2147483648 ends up as a bad payload.
            payload = static_cast<int>(i);
        } else if (type == "float" && ParseFloat(value, f)) {
            payload = f;
        } else if (type == "bool" && ParseBool(value, b)) {
            payload = b;
        } else {
            error = "bad payload: " + type + " " + value;
            return nullptr;
        }
    }
    // No frame is stepped afterwards, so effects that need one call for a wait or frames line
    // next. A listener's exception becomes an error that stops the script.
    return [id, payload](ScriptRunner& r) {
        try {
            UnsafeMsgCenter::Instance().RunListener(id, payload);
        } catch (const std::exception& e) {
            return r.Error(std::string("a listener failed: ") + e.what());
        }
        return Outcome::Next;
    };
}

// Serves both window commands; `showing` is the state that passes. An unknown name is an error and
// not a mere failure, since a misspelt name would otherwise pass as not showing.
Action ExpectWindow(const ScriptLine& line, std::string& error, bool showing) {
    if (!Arity(line, 1, 1, showing ? "expect window NAME" : "expect no-window NAME", error)) return nullptr;
    std::string name = line.args[0];
    return [name, showing](ScriptRunner& r) {
        const IWindowQuery* windows = r.windows();
        if (!windows) return r.Error("there is no window manager");
        if (!windows->IsKnown(name)) return r.Error("no window is named " + name);
        if (windows->IsShowing(name) == showing) return Outcome::Next;
        return r.Fail(std::string(showing ? "not showing" : "showing") + "; showing: " + windows->Describe());
    };
}

Action ExpectText(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 2, -1, "expect text PATH REGEX", error)) return nullptr;
    // PATH is a single word here, because the rest of the line is the pattern. The click command
    // takes the whole rest as its path, so names with spaces work there.
    std::string path = line.args[0];
    std::string pattern = line.Rest(1);
    // Compiled once at load, so a bad pattern is reported before the run. The shared pointer lets
    // copies of the closure use the same regex.
    std::shared_ptr<const std::regex> re;
    try {
        re = std::make_shared<const std::regex>(pattern);
    } catch (const std::regex_error& e) {
        error = "bad regular expression: " + pattern;
        return nullptr;
    }
    return [path, re](ScriptRunner& r) {
        std::string why;
        GameObject* go = ScriptRunner::FindActive(path, why);
        if (!go) return r.Fail(why);
        auto* text = go->GetComponent<engine::Text>();
        // Falls back to a text below the object, so the path of a button can be used to check its
        // label.
        if (!text) text = go->GetComponentInChildren<engine::Text>();
        if (!text) return r.Fail("no text on " + ScriptRunner::PathOf(go));
        // The search accepts a match anywhere in the text; a pattern needs ^ and $ to cover all of
        // it.
        if (std::regex_search(text->text(), *re)) return Outcome::Next;
        return r.Fail(ScriptRunner::PathOf(text->gameObject()) + " says " + Quoted(text->text()));
    };
}

Action ExpectInactive(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 1, 1, "expect inactive PATH", error)) return nullptr;
    std::string path = line.args[0];
    return [path](ScriptRunner& r) {
        std::string why;
        if (GameObject* go = ScriptRunner::FindActive(path, why)) return r.Fail(ScriptRunner::PathOf(go) + " is active");
        return Outcome::Next;
    };
}

Action ExpectFile(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 2, -1, "expect file NAME REGEX", error)) return nullptr;
    std::string name = line.args[0];
    // Only a file of the data folder itself: a plain name.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == "..") {
        error = "not a plain file name: " + name;
        return nullptr;
    }
    std::string pattern = line.Rest(1);
    std::shared_ptr<const std::regex> re;
    try {
        re = std::make_shared<const std::regex>(pattern);
    } catch (const std::regex_error& e) {
        error = "bad regular expression: " + pattern;
        return nullptr;
    }
    return [name, re](ScriptRunner& r) {
        // What the disk holds once the writes queued so far (a grant's background commit) have landed.
        engine::File::FlushBackgroundWrites();
        std::ifstream in(engine::Application::persistentDataPath() + "/" + name, std::ios::binary);
        if (!in) return r.Fail("there is no file " + name);
        std::ostringstream text;
        // An empty file puts the string stream in a failed state here, but str() still gives an
        // empty text for the pattern to be tried on.
        text << in.rdbuf();
        if (std::regex_search(text.str(), *re)) return Outcome::Next;
        return r.Fail(name + " holds " + Quoted(text.str()));
    };
}

Action ExpectPref(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 2, -1, "expect pref KEY VALUE", error)) return nullptr;
    std::string key = line.args[0];
    std::string expected = line.Rest(1);
    return [key, expected](ScriptRunner& r) {
        std::string type, value;
        if (!ReadPref(key, type, value)) return r.Fail("the preference is not set");
        if (PrefMatches(type, key, expected)) return Outcome::Next;
        return r.Fail("the preference holds " + type + " " + Quoted(value));
    };
}

// A trace line since the mark that `matches`; the mark moves past it.
Outcome ExpectTraceLine(ScriptRunner& r, const std::function<bool(const std::string&)>& matches,
                        const std::string& what) {
    // The registered sync functions run before the trace is read, so lines they cause are part of
    // the search.
    r.Sync();
    size_t first = 0;
    std::vector<std::string> lines = r.TraceSinceMark(first);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!matches(lines[i])) continue;
        r.ConsumeTrace(first + i);
        return Outcome::Next;
    }
    std::string seen = lines.empty() ? " none" : "";
    // Shows at most the last eight lines. The mark stays where it was on a failure, so a later
    // expectation searches the same lines again.
    const size_t shown = std::min<size_t>(lines.size(), 8);
    for (size_t i = lines.size() - shown; i < lines.size(); ++i) seen += "\n  " + lines[i];
    return r.Fail("no " + what + " since the last expect trace or msg; the last lines:" + seen);
}

Action ExpectTrace(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 1, -1, "expect trace TEXT", error)) return nullptr;
    std::string text = line.Rest(0);
    return [text](ScriptRunner& r) {
        return ExpectTraceLine(
            r, [&](const std::string& l) { return l.find(text) != std::string::npos; },
            "trace line containing " + Quoted(text));
    };
}

Action ExpectMsg(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 1, 1, "expect msg ID", error)) return nullptr;
    // The whole line must be equal, so "expect msg Open" is not met by "msg OpenShop", whereas
    // expect trace accepts a part of a line.
    std::string wanted = "msg " + line.args[0];
    return [wanted](ScriptRunner& r) {
        return ExpectTraceLine(
            r, [&](const std::string& l) { return l == wanted; }, Quoted(wanted));
    };
}

Action Dump(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 0, 0, "dump", error)) return nullptr;
    return [](ScriptRunner& r) {
        r.out() << ScriptRunner::DumpUI() << std::flush;
        return Outcome::Next;
    };
}

Action Quit(const ScriptLine& line, std::string& error) {
    if (!Arity(line, 0, 0, "quit", error)) return nullptr;
    // Ends the run without touching the status, so an earlier failure still gives 1.
    return [](ScriptRunner&) { return Outcome::Quit; };
}

}  // namespace

// ------------------------------------------------------------------ ScriptLine

std::string ScriptLine::Rest(size_t index) const {
    // An index past the last argument gives an empty text. Otherwise the result is cut from the
    // line as written, so for "send ID text a  b" Rest(2) keeps both spaces between a and b.
    if (index >= offsets.size()) return "";
    return text.substr(offsets[index]);
}

// ------------------------------------------------------------------ ScriptRunner

ScriptRunner::ScriptRunner(Options options) : options_(std::move(options)) {
    // Written as a negation so that NaN is replaced along with zero and negative steps; FramesFor
    // divides by this value.
    if (!(options_.frameStep > 0)) options_.frameStep = 1.0f / 60.0f;
    AddCommand("wait", Wait);
    AddCommand("frames", Frames);
    AddCommand("until window", UntilWindow);
    AddCommand("click", Click);
    AddCommand("tap", Tap);
    AddCommand("drag", Drag);
    AddCommand("touch down", TouchDown);
    AddCommand("touch move", TouchMove);
    AddCommand("touch up", TouchUp);
    AddCommand("key", Key);
    AddCommand("send", Send);
    AddCommand("expect window", [](const ScriptLine& l, std::string& e) { return ExpectWindow(l, e, true); });
    AddCommand("expect no-window",
               [](const ScriptLine& l, std::string& e) { return ExpectWindow(l, e, false); });
    AddCommand("expect text", ExpectText);
    AddCommand("expect inactive", ExpectInactive);
    AddCommand("expect pref", ExpectPref);
    AddCommand("expect file", ExpectFile);
    AddCommand("expect trace", ExpectTrace);
    AddCommand("expect msg", ExpectMsg);
    AddCommand("dump", Dump);
    AddCommand("quit", Quit);
    // The tap holds `this`, so the destructor has to remove it before the members go.
    traceTap_ = engine::Trace::AddTap([this](const std::string& line) {
        std::lock_guard lock(traceMutex_);
        // Skips the line Run writes about the script itself. It contains the command's text, so
        // "expect trace X" would otherwise find its own X.
        if (!ownLine_) trace_.push_back(line);
    });
}

ScriptRunner::~ScriptRunner() {
    engine::Trace::RemoveTap(traceTap_);
}

void ScriptRunner::AddCommand(const std::string& name, Compiler compile) {
    // A second command of the same name replaces the first, but lines already loaded keep the
    // action they were compiled to.
    commands_[name] = std::move(compile);
}

std::ostream& ScriptRunner::out() const {
    return options_.out ? *options_.out : std::cout;
}

bool ScriptRunner::Load(const std::string& script, std::string& error) {
    script_.clear();
    std::istringstream in(script);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // getline leaves the carriage return of a file with Windows line ends.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Words and where they begin; a word starting with '#' ends the line.
        std::vector<std::string> words;
        std::vector<size_t> starts;
        size_t end = raw.size();
        for (size_t i = 0; i < raw.size();) {
            if (std::isspace(static_cast<unsigned char>(raw[i]))) {
                ++i;
                continue;
            }
            // Looked at only where a word begins, so "a#b" stays one word with its hash.
            if (raw[i] == '#') {
                end = i;
                break;
            }
            size_t j = i;
            while (j < raw.size() && !std::isspace(static_cast<unsigned char>(raw[j]))) ++j;
            words.push_back(raw.substr(i, j - i));
            starts.push_back(i);
            i = j;
        }
        // Blank lines and pure comments are dropped, but they were counted above, so reported
        // numbers match the script file.
        if (words.empty()) continue;
        while (end > 0 && std::isspace(static_cast<unsigned char>(raw[end - 1]))) --end;

        ScriptLine line;
        line.number = number;
        // Starts at the first word and leaves out a trailing comment and the spaces before it, so
        // Rest returns neither.
        line.text = raw.substr(starts[0], end - starts[0]);
        size_t used = 1;
        // The longer name is tried first; otherwise a one-word command such as "platform" would
        // swallow "platform deeplink".
        if (words.size() >= 2 && commands_.count(words[0] + " " + words[1])) {
            line.command = words[0] + " " + words[1];
            used = 2;
        } else if (commands_.count(words[0])) {
            line.command = words[0];
        } else {
            error = options_.name + ":" + std::to_string(number) + ": unknown command: " + line.text;
            return false;
        }
        for (size_t w = used; w < words.size(); ++w) {
            line.args.push_back(words[w]);
            // Offsets count from the start of `text`, not of the raw line: "  tap 10 20" has its
            // words at 2, 6 and 9, which makes the offsets 4 and 7.
            line.offsets.push_back(starts[w] - starts[0]);
        }
        std::string why;
        Action action = commands_[line.command](line, why);
        // A null action is the sign of refused arguments. Loading ends at the first such line.
        if (!action) {
            error = options_.name + ":" + std::to_string(number) + ": " + line.text + ": " + why;
            return false;
        }
        script_.push_back({std::move(line), std::move(action)});
    }
    return true;
}

int ScriptRunner::Run() {
    int status = 0;
    for (const Loaded& step : script_) {
        if (engine::Application::IsQuitRequested()) break;
        // Points into script_, which must therefore not change during the run. Report uses it to
        // name the line, and it is cleared when the run ends.
        current_ = &step.line;
        if (engine::Trace::Enabled()) {
            {
                std::lock_guard lock(traceMutex_);
                // The flag is set in a scope of its own, so the mutex is free again when Event is
                // called: the tap locks the same mutex.
                ownLine_ = true;
            }
            engine::Trace::Event("script " + std::to_string(step.line.number) + " " + step.line.text);
            std::lock_guard lock(traceMutex_);
            ownLine_ = false;
        }
        Outcome outcome = Outcome::Next;
        try {
            outcome = step.action(*this);
        } catch (const std::exception& e) {
            outcome = Error(std::string("exception: ") + e.what());
        }
        // A failed check is remembered but the script goes on, so one run can report several
        // failures. Stop below ends it at once.
        if (outcome == Outcome::Failed) status = 1;
        if (outcome == Outcome::Stop) {
            status = 1;
            break;
        }
        if (outcome == Outcome::Quit) break;
    }
    current_ = nullptr;
    // A run marked as failed gives 1 even when each of its lines passed.
    return markedFailed_ ? 1 : status;
}

// A quit request is checked before each frame, so fewer frames than asked may run. Paused frames
// count towards the number as well.
void ScriptRunner::StepFrames(long long frames) {
    for (long long i = 0; i < frames && !engine::Application::IsQuitRequested(); ++i) {
        if (paused_) {
            // Away in the background: time passes, nothing runs.
            engine::Time::PassRealtime(options_.frameStep);
            // Passing true moves the clock even when it is not a fake one yet.
            MoveWallClock(options_.frameStep, true);
            continue;
        }
        // Runs before each live frame; paused frames skip it.
        Sync();
        // A paced run with a game speed gives the real-time clocks less than the frame step; the game
        // clock gets the whole step.
        const float real = realStep_ ? realStep_() : options_.frameStep;
        // The ratio makes up for the shorter real step: a step of 1/60 s with a real share of
        // 1/240 s gives a speed of 4, so the game clock still gains 1/60 s. Without a pacing
        // function the ratio is 1. The share is a divisor and must not be zero.
        engine::Time::SetGameSpeed(options_.frameStep / real);
        engine::Engine::Step(real);
        MoveWallClock(real, false);
    }
}

void ScriptRunner::AddSync(std::function<void()> sync) {
    syncs_.push_back(std::move(sync));
}

void ScriptRunner::Sync() {
    for (const auto& sync : syncs_) sync();
}

void ScriptRunner::MoveWallClock(double seconds, bool takeOver) {
    // A real clock moves on its own, so it is left alone unless the caller takes it over.
    if (!takeOver && !engine::Clock::IsFake()) return;
    // The clock moves in whole milliseconds, so the fraction is carried over: three frames of 1/60
    // s move it by 16, 17 and 17 ms, 50 in all. Dropping the fraction would lose 2 ms in those
    // three frames.
    wallClockRemainder_ += seconds * 1000.0;
    const auto whole = static_cast<int64_t>(std::trunc(wallClockRemainder_));
    wallClockRemainder_ -= static_cast<double>(whole);
    // A takeover calls Advance even for 0 ms, so it happens on the first call and not only once a
    // whole millisecond has built up.
    if (whole != 0 || takeOver) engine::Clock::Advance(whole);
}

std::vector<std::string> ScriptRunner::TraceSinceMark(size_t& firstIndex) const {
    std::lock_guard lock(traceMutex_);
    firstIndex = traceMark_;
    // Returns a copy made under the lock, so the caller can search it while the tap goes on adding
    // lines.
    return {trace_.begin() + static_cast<std::ptrdiff_t>(traceMark_), trace_.end()};
}

void ScriptRunner::ConsumeTrace(size_t index) {
    std::lock_guard lock(traceMutex_);
    // Capped at the size so that the mark cannot pass the end, which would make the range in
    // TraceSinceMark invalid.
    traceMark_ = std::min(index + 1, trace_.size());
}

// Follows the rules of ParseFloat but keeps the precision of a double.
bool ScriptRunner::ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ScriptRunner::ParseInteger(const std::string& text, long long& out) {
    return ParseInt(text, out);
}

long long ScriptRunner::FramesFor(float seconds) const {
    // Rounds to the nearest frame. The float nearest to 1/60 is slightly too large, so 2 s come
    // out just under 120 and cutting off the fraction would lose a frame.
    return std::llround(static_cast<double>(seconds) / options_.frameStep);
}

long long ScriptRunner::TimeoutFrames(float seconds) const {
    // A paced run at speed 4 with a step of 1/60 s turns a timeout of 10 s into 2400 frames
    // instead of 600.
    return FramesFor(realStep_ ? seconds * options_.gameSpeed : seconds);
}

void ScriptRunner::StepSeconds(float seconds) {
    StepFrames(FramesFor(seconds));
}

void ScriptRunner::Report(const std::string& kind, const std::string& what) {
    std::ostream& err = options_.err ? *options_.err : std::cerr;
    std::string where = options_.name;
    // Outside Run there is no current line, so the message carries only the script's name.
    if (current_) where += ":" + std::to_string(current_->number) + ": " + current_->text;
    err << where << ": " << kind << ": " << what << std::endl;
}

// For a check that did not hold: the script goes on and Run returns 1 at the end.
Outcome ScriptRunner::Fail(const std::string& what) {
    Report("failed", what);
    return Outcome::Failed;
}

// For a line that could not be carried out: returning its result ends the script, since later
// lines may build on it.
Outcome ScriptRunner::Error(const std::string& what) {
    Report("error", what);
    return Outcome::Stop;
}

GameObject* ScriptRunner::FindActive(const std::string& path, std::string& error) {
    std::vector<std::string> names;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '/')) names.push_back(part);
    // An empty name, as in "/A" or "A//B", could not point at a sensible object, so the path is
    // refused before the search.
    if (names.empty() || std::any_of(names.begin(), names.end(), [](const auto& n) { return n.empty(); })) {
        error = "bad object path: " + Quoted(path);
        return nullptr;
    }
    std::vector<GameObject*> found;
    for (GameObject* root : engine::Engine::Roots()) Collect(root, names, found);
    // Only a single match counts. Picking the first of several would make a script depend on the
    // order of the objects.
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        error = "no active object at " + Quoted(path);
    } else {
        // Lists the full paths, from which the script's author can take a longer path that names
        // just one object.
        error = Quoted(path) + " names " + std::to_string(found.size()) + " active objects:";
        for (GameObject* go : found) error += " " + PathOf(go);
    }
    return nullptr;
}

std::string ScriptRunner::PathOf(const GameObject* go) {
    std::string path;
    // Climbs from the object to its root and puts each parent in front. A null object gives an
    // empty path.
    for (const GameObject* g = go; g; g = g->parent()) path = g->name() + (path.empty() ? "" : "/" + path);
    return path;
}

std::string ScriptRunner::DumpUI() {
    std::ostringstream out;
    // Roots without a RectTransform are left out. Activity is not asked, so hidden windows appear
    // in the dump too.
    for (GameObject* root : engine::Engine::Roots())
        if (dynamic_cast<engine::RectTransform*>(root->transform())) DumpObject(root, 0, out);
    return out.str();
}
