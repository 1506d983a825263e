#pragma once
// Script commands that play the phone platform's part:
//
//   platform METHOD [ARG]        calls the bridge's callback METHOD with the rest of the line as its one
//                                text argument, as the platform would ("OnPaySuccess com.example.coins",
//                                "OnComplete Rewarded-01"); WeChat callbacks go to the WeChat manager
class ScriptRunner;

void AddPlatformCommands(ScriptRunner& runner);
