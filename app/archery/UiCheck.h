#pragma once
// The UI check of a scripted run (--ui-check report|fail): before every frame it looks for windows that
// have fully entered (and are not faded out, as Waiting is before its delay) since it last looked and
// examines each once per showing, over what the renderer would
// draw of it. It reports, with the window, the object path and the script line running at the time:
//   - a text whose drawn glyphs do not fit its rect (lines cut by its height, glyphs past its sides, or
//     glyphs cut by a mask or the screen edge);
//   - an active picture whose sprite is missing (asked for and not found, or never given with no colour of
//     its own), which draws as a plain panel: a white square;
//   - a shown text that is a term left untranslated, or a term key instead of its text;
//   - an interactable element outside the screen, or covered by another interactable drawn above it;
//   - a Filled image of a method the renderer draws full whatever its amount;
//   - a tip window with no text, and a Waiting window with nothing drawn.
// Each fault is reported once per run (a window shown again with the same fault stays quiet). In "fail"
// mode a reported fault also makes the run end with status 1.
#include <set>
#include <string>
#include <vector>

#include "engine/Handle.h"

class BaseWindow;
class ScriptRunner;

class UiCheck {
public:
    enum class Mode { Off, Report, Fail };
    // "off", "report" or "fail"; false for any other word.
    static bool ParseMode(const std::string& word, Mode& out);

    UiCheck(ScriptRunner& runner, Mode mode);
    // Looks at the windows that entered since the last look (the runner calls it before every frame).
    void Look();

    // One window examined now, whatever its state; the faults as "<path>: <what>" lines (for tests).
    static std::vector<std::string> Examine(BaseWindow& window);

private:
    ScriptRunner& runner_;
    Mode mode_;
    std::vector<engine::Handle<BaseWindow>> examined_;  // in DidEnter (or later) since examined
    std::set<std::string> reported_;
};
