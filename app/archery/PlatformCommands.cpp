/*
 * Lets a script play the phone platform and the ad service. Each compiler checks its arguments
 * while the script loads and gives back a null action with a message when they are wrong;
 * otherwise it returns a closure holding copies of the parsed values. The call into the service is
 * made only when that closure runs, and a call that is turned down stops the script through the
 * runner's Error.
 */
#include "PlatformCommands.h"

#include <string>

#include "ScriptRunner.h"
#include "platform/AdsService.h"
#include "platform/SDKManager.h"
#include "platform/WechatManager.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

namespace {

Action AdsReady(const ScriptLine& line, std::string& error) {
    if (line.args.size() != 2 || (line.args[1] != "yes" && line.args[1] != "no")) {
        error = "usage: ads ready PLACEMENT yes|no";
        return nullptr;
    }
    const std::string placement = line.args[0];
    const bool ready = line.args[1] == "yes";
    return [placement, ready](ScriptRunner&) {
        AdsService::MakeReady(placement, ready);
        return Outcome::Next;
    };
}

Action AdsFinish(const ScriptLine& line, std::string& error) {
    static const ShowResult kResults[] = {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed};
    // Null means that nothing matched. The count of arguments is tested inside the loop, so a
    // wrong count ends in the same usage message.
    const ShowResult* result = nullptr;
    for (const ShowResult& r : kResults)
        if (line.args.size() == 1 && line.args[0] == ShowResultName(r)) result = &r;
    if (!result) {
        error = "usage: ads finish Finished|Skipped|Failed";
        return nullptr;
    }
    const ShowResult chosen = *result;
    return [chosen](ScriptRunner& r) {
        if (!AdsService::Finish(chosen)) return r.Error("no ad is on screen");
        return Outcome::Next;
    };
}

Action Deeplink(const ScriptLine& line, std::string& error) {
    if (line.args.empty()) {
        error = "usage: platform deeplink TEXT";
        return nullptr;
    }
    // The link is taken as the raw rest of the line, so spaces inside it survive.
    const std::string link = line.Rest(0);
    return [link](ScriptRunner&) {
        SDKManager::SetLaunchLink(link);
        return Outcome::Next;
    };
}

}  // namespace

void AddPlatformCommands(ScriptRunner& runner) {
    runner.AddCommand("ads ready", AdsReady);
    runner.AddCommand("ads finish", AdsFinish);
    runner.AddCommand("platform deeplink", Deeplink);
    // Load tries two-word names first, so "platform deeplink" does not land here, whatever the
    // order of registration.
    runner.AddCommand("platform", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.empty()) {
            error = "usage: platform METHOD [ARG]";
            return nullptr;
        }
        const std::string method = line.args[0];
        // The bridge wins when both managers know the name. The choice is captured, so the run
        // calls the manager that was checked at load.
        const bool bridge = SDKManager::HasCallback(method);
        if (!bridge && !WechatManager::HasCallback(method)) {
            error = "unknown platform callback: " + method;
            return nullptr;
        }
        const std::string arg = line.args.size() > 1 ? line.Rest(1) : std::string();
        return [method, arg, bridge](ScriptRunner& r) {
            bool called = bridge ? SDKManager::GetInstance()->CallByName(method, arg)
                                 : WechatManager::GetInstance()->CallByName(method, arg);
            if (!called) return r.Error("the platform callback " + method + " was not taken");
            return Outcome::Next;
        };
    });
}
