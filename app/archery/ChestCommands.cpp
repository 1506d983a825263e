/*
 * Gives scripts two ways to reach the chest screens without playing a duel. Each command has two
 * stages: the outer lambda checks the words of the line and returns either null with a reason in
 * `error` or an action that holds the parsed values by copy. The action looks up the window
 * manager when it runs, because the game need not exist while the line is being parsed.
 */
#include "ChestCommands.h"

#include <string>

#include "ScriptRunner.h"
#include "data/DataCache.h"
#include "data/UserData.h"
#include "net/BackgroundDownload.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "rewards/QuickOpenWindow.h"
#include "shell/UIManager.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

// The limit of nine digits keeps std::stoi within int, since 999999999 is below 2147483647. A sign
// is not a digit, so "-1" and "+5" fail, while "007" reads as 7. `out` is written before the range
// check: "5" against 1 to 4 returns false yet leaves 5 in it.
bool ParseWhole(const std::string& text, int min, int max, int& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    out = std::stoi(text);
    return out >= min && out <= max;
}

}  // namespace

void AddChestCommands(ScriptRunner& runner) {
    runner.AddCommand("quickopen", [](const ScriptLine& line, std::string& error) -> Action {
        QuickOpenChest chest;
        if (line.args.size() != 3) {
            error = "usage: quickopen BOX_ID QUALITY COST";
            return nullptr;
        }
        if (!ParseWhole(line.args[0], 0, 999999999, chest.box_id)) {
            error = "bad chest id: " + line.args[0];
            return nullptr;
        }
        if (!ParseWhole(line.args[1], 1, 4, chest.box_quality)) {
            error = "bad quality (1 to 4): " + line.args[1];
            return nullptr;
        }
        if (!ParseWhole(line.args[2], 0, 999999, chest.cost_cash)) {
            error = "bad price: " + line.args[2];
            return nullptr;
        }
        return [chest](ScriptRunner& r) {
            if (!UIManager::Instance()) return r.Error("the game has no window manager yet");
            QuickOpenWindow::Open(chest);
            return Outcome::Next;
        };
    });
    runner.AddCommand("wonchest", [](const ScriptLine& line, std::string& error) -> Action {
        RewardBox box;
        if (line.args.size() != 2 || !ParseWhole(line.args[0], 1, 4, box.box_position) ||
            !ParseWhole(line.args[1], 1, 4, box.box_quality)) {
            error = "usage: wonchest POSITION QUALITY (1 to 4 each)";
            return nullptr;
        }
        return [box](ScriptRunner& r) {
            UIManager* ui = UIManager::Instance();
            if (!ui) return r.Error("the game has no window manager yet");
            // What the result screen of a won duel leaves behind, then the way back to Home.
            DataCache::Instance()->newBoxes.push_back(box);
            UserData::GetInstance()->NewUser = false;
            BackgroundDownload::justGotBoxInfo = false;
            UnsafeMsgCenter::Send(MessageDefine::Msg_RequestBoxInfo);
            ui->Close(UIWindowName::Home, false, false);
            // These frames run inside the action, between the close and the show, and one more
            // follows the show, so the next script line finds Home already a frame old.
            r.StepFrames(2);
            ui->Show(UIWindowName::Home, true);
            r.StepFrames(1);
            return Outcome::Next;
        };
    });
}
