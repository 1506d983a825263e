#include "WindowCommands.h"

#include <string>

#include "ScriptRunner.h"
#include "net/HttpNetWork.h"
#include "shell/UIManager.h"
#include "shell/UIWindowName.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

void AddWindowCommands(ScriptRunner& runner) {
    runner.AddCommand("show", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.size() != 1) {
            error = "usage: show WINDOW";
            return nullptr;
        }
        const auto id = UIWindowNameFromString(line.args[0]);
        if (!id) {
            error = "unknown window: " + line.args[0];
            return nullptr;
        }
        return [window = *id](ScriptRunner& r) {
            UIManager* ui = UIManager::Instance();
            if (!ui) {
                r.out() << "show: no window manager\n";
                return Outcome::Failed;
            }
            ui->Show(window, true);
            r.StepFrames(1);
            return Outcome::Next;
        };
    });
    runner.AddCommand("login off", [](const ScriptLine& line, std::string& error) -> Action {
        if (!line.args.empty()) {
            error = "usage: login off";
            return nullptr;
        }
        return [](ScriptRunner&) {
            HttpNetWork::isLogin = false;
            return Outcome::Next;
        };
    });
}
