/*
 * Adds script commands that reach past the touch screen: they open a window, post a notice, fill a
 * text field, replace a value in a resource answer and clear the login flag. Arguments are checked
 * when the line is turned into an action, while whatever depends on the live game is looked up
 * when the action runs, since an earlier command may have changed it. Commands that change the UI
 * run one frame before they hand back, so the next script line meets a UI that has had a frame to
 * react.
 */
#include "WindowCommands.h"

#include <memory>
#include <string>

#include "ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Resources.h"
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
        // The name is resolved here, so a misspelt window is refused before its action can run;
        // the action carries only the id.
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
        // The arguments are joined again with single spaces, so a notice of several words needs no
        // quoting.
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
            // The cache must hold the new notice before the panel's announcement logic is called
            // on the next line. It replaces the notice held there, and the cache shares ownership
            // of it.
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
            // A path that finds no object and an object without an input field end in the same
            // failure; the lookup's reason is added when it gave one.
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
    runner.AddCommand("resource", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.size() < 3) {
            error = "usage: resource NAME FIELD JSON";
            return nullptr;
        }
        std::string text = line.args[2];
        for (size_t i = 3; i < line.args.size(); ++i) text += " " + line.args[i];
        // Parsed once while the line is read, so malformed JSON is refused early and the action
        // captures the finished value.
        engine::JsonValue value;
        if (!engine::TryParseJson(text, value)) {
            error = "resource: the value is not JSON: " + text;
            return nullptr;
        }
        return [name = line.args[0], field = line.args[1], value](ScriptRunner& r) {
            const std::string path = "json/" + name;
            auto asset = engine::Resources::Load<engine::TextAsset>(path);
            engine::JsonValue answer;
            // The edit is made on this freshly parsed tree, so a path that fails halfway leaves
            // the registered resource as it was.
            if (!asset || !engine::TryParseJson(asset->text(), answer)) {
                r.out() << "resource: no resource answer " << name << "\n";
                return Outcome::Failed;
            }
            // FIELD is a dotted path; a number steps into a list.
            engine::JsonValue* at = &answer;
            // Each round takes the key up to the next dot and moves `at` one level down. For
            // "list.2.name" the keys are "list", "2" and "name"; the last one has no dot after it,
            // which ends the loop with `at` on the value to replace.
            size_t from = 0;
            while (true) {
                const size_t dot = field.find('.', from);
                const std::string key = field.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
                // Digits are an index only in a list; in an object they are an ordinary key. A
                // word used on a list, or a further step below a plain value, ends in the "has no"
                // failure.
                if (at->is_array() && !key.empty() && key.find_first_not_of("0123456789") == std::string::npos) {
                    const size_t index = std::stoul(key);
                    // Only entries that exist can be replaced: a list of 3 takes 0 to 2, and 3
                    // fails instead of appending.
                    if (index >= at->size()) {
                        r.out() << "resource: " << name << " has no " << field << "\n";
                        return Outcome::Failed;
                    }
                    at = &(*at)[index];
                } else if (at->is_object()) {
                    at = &(*at)[key];
                } else {
                    r.out() << "resource: " << name << " has no " << field << "\n";
                    return Outcome::Failed;
                }
                if (dot == std::string::npos) break;
                from = dot + 1;
            }
            *at = value;
            // `at` points into `answer`, so the value set through it is part of this dump. The
            // complete answer is registered under the same path, not just the changed field.
            engine::Resources::Register(path, std::make_shared<engine::TextAsset>(path, answer.dump()));
            return Outcome::Next;
        };
    });
    runner.AddCommand("login off", [](const ScriptLine& line, std::string& error) -> Action {
        if (!line.args.empty()) {
            error = "usage: login off";
            return nullptr;
        }
        return [](ScriptRunner&) {
            // Clears the flag and does nothing more: no window is changed here and no frame is
            // run.
            HttpNetWork::isLogin = false;
            return Outcome::Next;
        };
    });
}
