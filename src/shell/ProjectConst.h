#pragma once
// Build constants. The latency-probe host and the expected configuration digest are settings of the build
// ("ping_host", "db_md5"); everything else is fixed.
#include <string>

#include "engine/Settings.h"

class ProjectConst {
public:
    static constexpr const char* PackageName_Android = "vantoril.shooting.free.game.android";
    static constexpr const char* PackageName_IOS = "vantoril.shooting.free.game.ios";

    static constexpr bool IsTest = false;
    static constexpr bool IsDebug = false;
    static constexpr bool IsRudor = false;
    static constexpr bool AutoRun = false;
    static constexpr bool BugTargetTest = false;
    static constexpr bool CompaTest = false;
    static constexpr bool UpLoadErr = false;

    static constexpr int DesignWidth = 1080;
    static constexpr int DesignHeight = 1920;
    // The lobby's top bar covers this much of the screen's top; lobby windows keep their buttons below it.
    static constexpr float LobbyBarHeight = 160.0f;
    static constexpr int NetRetryLimite = 2;
    static constexpr bool QuickUnlockLevel = false;
    static constexpr int MaxLevels = 240;
    static constexpr int ResetCost = 100;
    static constexpr int FirstRateLevel = 10;
    static constexpr int RateDiff = 3;
    static constexpr int PvpRateDiff = 5;

    static std::string PingIP() { return engine::Settings::GetString("ping_host", "www.example.com"); }
    // 32 lower-case hex digits, or empty when no digest is configured.
    static std::string DBMd5() { return engine::Settings::GetString("db_md5", ""); }

    static constexpr int LanguageConfigVersion = 1;
    static constexpr int GeneralBoxFrame = 0;
    static constexpr int FestivalBoxFrame = 1;
    static constexpr int TotalBow = 28;
    static constexpr int TotalArrow = 19;
    static constexpr int TotalSight = 19;

    static constexpr float MaxDefend = 155, MinDefend = 0;
    static constexpr float MaxControl = 330, MinControl = 0;
    static constexpr float MaxPullSpeed = 290, MinPullSpeed = 0;
    static constexpr float MaxAimSpeed = 150, MinAimSpeed = 0;
    static constexpr float MaxZoom = 110, MinZoom = 0;

    static constexpr int NormalReclaim = 10;
    static constexpr int RareReclaim = 100;
    static constexpr int EpicReclaim = 2000;
    static constexpr float FastUnlockFactor = 600;

    static constexpr const char* FestivalString = "easter";
    static constexpr const char* NormalString = "value";
    static constexpr const char* EpicBow = "vantoril.shooting.free.game.android.bow.epic.1999";
    static constexpr const char* EpicArrow = "vantoril.shooting.free.game.android.arrow.epic.999";
    static constexpr const char* EpicSight = "vantoril.shooting.free.game.android.sight.epic.999";
};
