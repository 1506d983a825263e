#pragma once
// Script commands that play the phone platform's and the advertising service's part (listed in
// ScriptRunner.h): `platform METHOD [ARG]` calls the bridge's callback METHOD with the rest of the line as
// its one text argument, as the platform would ("OnPaySuccess com.example.coins", "OnComplete Rewarded-01";
// WeChat callbacks go to the WeChat manager); `platform deeplink TEXT` sets the launch link; `ads ready`
// and `ads finish` are the advertising service's listener calls.
class ScriptRunner;

void AddPlatformCommands(ScriptRunner& runner);
