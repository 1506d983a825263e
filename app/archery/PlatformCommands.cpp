#include "PlatformCommands.h"

#include <string>

#include "ScriptRunner.h"
#include "platform/SDKManager.h"
#include "platform/WechatManager.h"

using Outcome = ScriptRunner::Outcome;
using Action = ScriptRunner::Action;

void AddPlatformCommands(ScriptRunner& runner) {
    runner.AddCommand("platform", [](const ScriptLine& line, std::string& error) -> Action {
        if (line.args.empty()) {
            error = "usage: platform METHOD [ARG]";
            return nullptr;
        }
        const std::string method = line.args[0];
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
