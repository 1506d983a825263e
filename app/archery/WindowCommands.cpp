#include "WindowCommands.h"

#include <string>

#include "ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/ui/InputField.h"
#include "home/HomeGamePanel.h"
#include "net/HttpNetWork.h"
#include "rewards/RewardCache.h"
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
    runner.AddCommand("notice", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.empty()) {
            error = "usage: notice TEXT";
            return nullptr;
        }
        std::string text = line.args[0];
        for (size_t i = 1; i < line.args.size(); ++i) text += " " + line.args[i];
        return [text](ScriptRunner& r) {
            HomeGamePanel* panel = HomeGamePanel::Live();
            if (!panel) {
                r.out() << "notice: Home's Match page is not there\n";
                return Outcome::Failed;
            }
            auto notice = std::make_shared<AnnouncementData>();
            notice->show_announcement = true;
            notice->content = text;
            RewardCache::Instance()->announcementData = notice;
            panel->AnnouncementLogic();
            r.StepFrames(1);
            return Outcome::Next;
        };
    });
    runner.AddCommand("type", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.size() < 2) {
            error = "usage: type PATH TEXT";
            return nullptr;
        }
        std::string text = line.args[1];
        for (size_t i = 2; i < line.args.size(); ++i) text += " " + line.args[i];
        return [path = line.args[0], text](ScriptRunner& r) {
            std::string why;
            engine::GameObject* go = ScriptRunner::FindActive(path, why);
            auto* field = go ? go->GetComponent<engine::InputField>() : nullptr;
            if (!field) {
                r.out() << "type: no text field at " << path << (why.empty() ? "" : ": " + why) << "\n";
                return Outcome::Failed;
            }
            field->SetTextAndEndEdit(text);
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
